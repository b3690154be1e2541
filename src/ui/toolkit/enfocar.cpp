/*
 * Walks the focus round a ring of fields in the order they were added, highlights the current one
 * and lifts their container when the on-screen keyboard would cover it. The methods share
 * m_posicion, where -1 means no field. A move restores the normal colours, lets ColoresYFoco
 * paint, focus and select the new field and place the container, and then emits Cambio if the
 * position changed. Controls are read and changed through m_access, whose optional results are
 * empty when a control lacks the property.
 */
#include "ui/toolkit/enfocar.h"

#include "compat/trebuc/utilidades.h"
#include "ui/toolkit/fieldaccess.h"
#include "ui/toolkit/qtfieldaccess.h"

namespace {

// Margin kept between the focused field and the keyboard, and the allowance for a caption.
constexpr int kMargenTecladoPx = 16;
constexpr int kTituloPx = 32;

// Movements of the walk.
enum Movimiento { Quieto = 0, Siguiente = 1, Arriba = 2, Abajo = 3, Izquierda = 4, Derecha = 5 };

} // namespace

Enfocar::Enfocar(QObject* parent)
    : Enfocar(QtFieldAccess::shared(), QtFieldAccess::screenSettings(), parent) {}

// Until CargaParams gives a keyboard height, the lower limit is the bottom of the screen.
Enfocar::Enfocar(FieldAccess& access, const FocusSettings& settings, QObject* parent)
    : QObject(parent), m_access(access), m_settings(settings), m_limiteInferior(settings.screenHeight) {}

// The index is not checked here, so callers pass a valid one. A field without a control counts as
// invisible, which makes the walks skip it.
bool Enfocar::Visible(int16_t i) {
    QObject* c = m_campos[static_cast<size_t>(i)].enf;
    return c && m_access.visible(c);
}

// Resets the whole ring, not just the last field, so callers need not know which one was
// highlighted.
void Enfocar::ColoresNormales() {
    for (const Campo& f : m_campos) {
        if (f.rot) m_access.setForeColour(f.rot, m_settings.labelNormal);
        if (f.enf) m_access.setBackColour(f.enf, m_settings.backNormal);
        if (f.Des) m_access.setBackColour(f.Des, m_settings.backNormal);
    }
}

// Does nothing without a valid position. Callers run ColoresNormales first, or the previous field
// would stay highlighted.
void Enfocar::ColoresYFoco() {
    if (!PosicionValida()) return;
    const Campo& f = m_campos[static_cast<size_t>(m_posicion)];
    if (f.rot) m_access.setForeColour(f.rot, m_settings.labelFocused);
    if (f.enf) {
        const uint32_t fondo =
            m_access.locked(f.enf).value_or(false) ? m_settings.backLocked : m_settings.backFocused;
        m_access.setBackColour(f.enf, fondo);
        if (f.Des) m_access.setBackColour(f.Des, fondo);
        m_access.setFocus(f.enf);
        // Selecting from 0 over the whole length lets typing replace the content; it also leaves
        // both cursor tests true, so a left or right arrow can leave the field at once.
        m_access.setSelStart(f.enf, 0);
        if (const auto texto = m_access.text(f.enf))
            m_access.setSelLength(f.enf, static_cast<int>(texto->size()));
    }
    ColocarContenedor();
}

// Bottom edge of the current field measured from the container's top, in twips. A container with a
// caption adds 32 pixels for its title. Needs a valid position.
float Enfocar::FondoCampo() {
    QObject* c = m_campos[static_cast<size_t>(m_posicion)].enf;
    if (!c) return 0;
    const float titulo =
        m_access.containerCaption(m_contenedor).isEmpty() ? 0.0f : kTituloPx * Utilidades::TwipsPixelY();
    return titulo + m_access.top(c, m_contenedor).value_or(0) + m_access.height(c).value_or(0);
}

// Works from m_topInicial and not from the present top, so repeated calls do not add up.
void Enfocar::ColocarContenedor() {
    if (!m_contenedor) return;
    const float margen = kMargenTecladoPx * Utilidades::TwipsPixelY();
    // Without a focused field there is nothing to keep above the keyboard: the container
    // goes back to where it was given, never stays lifted for a field that lost the focus.
    if (m_teclado && PosicionValida()) {
        const float fondo = FondoCampo();
        // With a margin of 240 twips, a limit of 6000, an initial top of 1000 and a field bottom
        // of 5500, the sum 6740 passes the limit. The top becomes 260, which puts the field's
        // bottom at 5760, just the margin above the limit.
        if (fondo + m_topInicial + margen > m_limiteInferior) {
            m_access.setContainerTop(m_contenedor, m_limiteInferior - fondo - margen);
            return;
        }
    }
    m_access.setContainerTop(m_contenedor, m_topInicial);
}

// Makes one move without looking at visibility. With five fields, Siguiente from 4 gives 5 and
// lands on 0; an upward step of 3 from field 1 gives -2 and lands on 4.
void Enfocar::DesplazarPosicion(int movimiento) {
    const PasosCampo& p = m_campos[static_cast<size_t>(m_posicion)].pasos;
    int nueva = m_posicion;
    switch (movimiento) {
    case Siguiente:
        nueva += 1;
        break;
    case Arriba:
        nueva -= p.PasoArriba;
        break;
    case Abajo:
        nueva += p.PasoAbajo;
        break;
    case Izquierda:
        nueva -= p.PasoIzquierda;
        break;
    case Derecha:
        nueva += p.PasoDerecha;
        break;
    default:
        break;
    }
    // Past either end lands on the other end, whatever the size of the step.
    if (nueva > UltimoCampo())
        nueva = 0;
    else if (nueva < 0)
        nueva = UltimoCampo();
    m_posicion = static_cast<int16_t>(nueva);
}

void Enfocar::Envolver() {
    m_posicion = m_posicion >= UltimoCampo() ? 0 : static_cast<int16_t>(m_posicion + 1);
}

// Tells whether a right arrow may leave the field: the end of the selection must have reached the
// end of the text. In a 4-letter text, a cursor at 2 with nothing selected gives false, so the
// arrow stays with the field.
bool Enfocar::CursorAlFinal() {
    QObject* c = m_campos[static_cast<size_t>(m_posicion)].enf;
    if (!c) return true;
    const auto inicio = m_access.selStart(c);
    const auto largo = m_access.selLength(c);
    const auto texto = m_access.text(c);
    // A control without a readable cursor has nowhere to move it, so the arrow may leave.
    if (!inicio || !largo || !texto) return true;
    return *inicio + *largo >= texto->size();
}

bool Enfocar::CursorAlInicio() {
    QObject* c = m_campos[static_cast<size_t>(m_posicion)].enf;
    if (!c) return true;
    return m_access.selStart(c).value_or(0) == 0;
}

void Enfocar::CargaParams(QObject* Gall, float Lim) {
    m_contenedor = Gall;
    // The top read here is the one the container returns to, so call this while it stands at its
    // resting place.
    m_topInicial = Gall ? m_access.containerTop(Gall) : 0;
    m_limiteInferior = m_settings.screenHeight - Lim;
    m_teclado = false;
    ColocarContenedor();
}

// The array holds the steps in the order up, down, left, right; entries past the fourth are
// ignored, and a value that is no array leaves the default steps.
void Enfocar::CargaCampo(QObject* rot, QObject* enf, QObject* Des, const trebuc::Variant& Arr) {
    PasosCampo pasos;
    if (Arr.isArray()) {
        // A short array keeps the defaults of the steps it does not give.
        const trebuc::VariantList& l = Arr.list();
        int16_t* destino[] = {&pasos.PasoArriba, &pasos.PasoAbajo, &pasos.PasoIzquierda, &pasos.PasoDerecha};
        for (int i = 0; i < 4 && i < l.size(); ++i)
            *destino[i] = Utilidades::EnteroDe(l[i]);
    }
    CargaCampo(rot, enf, Des, pasos);
}

void Enfocar::CargaCampo(QObject* rot, QObject* enf, QObject* Des, const PasosCampo& pasos) {
    // Without a separate Des the field's own control takes its place, so DescripcionEnfocada still
    // has something to return.
    m_campos.push_back(Campo{rot, enf, Des ? Des : enf, pasos});
}

// Accepts any of a field's three objects, so a click on the label can focus its field. The first
// match ends the search even when that field is invisible, and then no field is current.
void Enfocar::EnfocarEn(QObject* c) {
    ColoresNormales();
    const int16_t anterior = m_posicion;
    m_posicion = -1;
    if (!c) return;
    for (size_t i = 0; i < m_campos.size(); ++i) {
        const Campo& f = m_campos[i];
        if (f.rot == c || f.enf == c || f.Des == c) {
            if (Visible(static_cast<int16_t>(i))) {
                m_posicion = static_cast<int16_t>(i);
                ColoresYFoco();
                if (m_posicion != anterior) Q_EMIT Cambio(m_posicion);
            }
            return;
        }
    }
}

QObject* Enfocar::ControlEnfocado() const {
    return PosicionValida() ? m_campos[static_cast<size_t>(m_posicion)].enf.data() : nullptr;
}

QObject* Enfocar::DescripcionEnfocada() const {
    return PosicionValida() ? m_campos[static_cast<size_t>(m_posicion)].Des.data() : nullptr;
}

// Takes a key code in t and sets it to 0 when the key is used up; a key left unchanged is still
// the caller's to handle. Enter (13) goes to the next field, and the arrows use the steps of the
// current field.
void Enfocar::SaltoFoco(int16_t& t) {
    if (m_campos.empty()) return;
    const int16_t anterior = m_posicion;
    int movimiento = Quieto;
    if (!PosicionValida()) {
        // Nothing focused yet: any key starts at the first field.
        t = 0;
        m_posicion = 0;
    } else {
        const PasosCampo& p = m_campos[static_cast<size_t>(m_posicion)].pasos;
        switch (t) {
        case 0:
            break;
        case 13:
            movimiento = Siguiente;
            t = 0;
            break;
        case 40:
            movimiento = Abajo;
            t = 0;
            break;
        case 38:
            movimiento = Arriba;
            t = 0;
            break;
        // Escape is swallowed without moving.
        case 27:
            t = 0;
            return;
        case 39:
            // A step of 0 turns this direction off. Otherwise the arrow moves the cursor inside
            // the text until it reaches the end, and only then changes field; the left arrow
            // mirrors this at the start.
            if (p.PasoDerecha == 0 || !CursorAlFinal()) return;
            movimiento = Derecha;
            t = 0;
            break;
        case 37:
            if (p.PasoIzquierda == 0 || !CursorAlInicio()) return;
            movimiento = Izquierda;
            t = 0;
            break;
        default:
            return;
        }
    }
    // Invisible fields are skipped by repeating the move; a ring with no visible field in
    // reach is given up after more steps than it takes to go round it twice.
    for (int pasos = 1;; ++pasos) {
        DesplazarPosicion(movimiento);
        if (pasos > 2 * UltimoCampo()) return;
        if (Visible(m_posicion)) {
            ColoresNormales();
            ColoresYFoco();
            if (m_posicion != anterior) Q_EMIT Cambio(m_posicion);
            return;
        }
    }
}

// The search starts at the current field and includes it, so an empty visible field that already
// has the focus is kept.
bool Enfocar::BuscaPrimeroVacio() {
    if (m_campos.empty()) return false;
    if (!PosicionValida()) m_posicion = 0;
    const int16_t anterior = m_posicion;
    int pasos = 0;
    while (pasos <= 2 * UltimoCampo()) {
        QObject* c = m_campos[static_cast<size_t>(m_posicion)].enf;
        // A control whose text cannot be read is no empty field to type in.
        const bool lleno = !c || !m_access.text(c).value_or(QStringLiteral(" ")).isEmpty();
        if (!lleno && Visible(m_posicion)) break;
        Envolver();
        ++pasos;
    }
    if (pasos > 2 * UltimoCampo()) {
        // Nothing was repainted during the search, so restoring the position is enough to leave
        // the fields as they were.
        m_posicion = anterior;
        return false;
    }
    ColoresNormales();
    ColoresYFoco();
    if (m_posicion != anterior) Q_EMIT Cambio(m_posicion);
    return true;
}

// Starts from field 0 wherever the focus was. When no field is visible the position becomes -1 and
// the ring stays in normal colours.
void Enfocar::BuscaPrimero() {
    if (m_campos.empty()) return;
    const int16_t anterior = m_posicion;
    m_posicion = 0;
    int pasos = 0;
    while (pasos <= 2 * UltimoCampo() && !Visible(m_posicion)) {
        Envolver();
        ++pasos;
    }
    ColoresNormales();
    if (pasos <= 2 * UltimoCampo())
        ColoresYFoco();
    else
        m_posicion = -1;
    if (m_posicion != anterior) Q_EMIT Cambio(m_posicion);
}

// 0 stands both for the first field and for none; ControlEnfocado tells them apart by returning
// null.
int16_t Enfocar::Posicion() const {
    return PosicionValida() ? m_posicion : 0;
}

// Goes straight to the field without skipping invisible ones. A value out of range removes the
// current position, and ColoresYFoco then does nothing.
void Enfocar::setPosicion(int16_t p) {
    ColoresNormales();
    const int16_t anterior = m_posicion;
    m_posicion = (p >= 0 && p <= UltimoCampo()) ? p : -1;
    ColoresYFoco();
    if (m_posicion != anterior) Q_EMIT Cambio(m_posicion);
}

QObject* Enfocar::hWnd() const {
    if (m_campos.empty() || m_posicion < 0) return nullptr;
    // A window held in m_ventana takes precedence over the focused control, but only while there
    // is a position.
    if (m_ventana) return m_ventana;
    return ControlEnfocado();
}

bool Enfocar::ConTeclado() const {
    // The flag alone is not enough: CargaParams must also have been given a height above 0, which
    // puts the limit above the screen's bottom.
    return m_limiteInferior < m_settings.screenHeight && m_teclado;
}

void Enfocar::setConTeclado(bool X) {
    m_teclado = X;
    // Placed at once, so the container rises or returns as the keyboard changes, without waiting
    // for a move of the focus.
    ColocarContenedor();
}
