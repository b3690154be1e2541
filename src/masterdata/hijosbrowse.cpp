/*
 * Keeps the links between browse forms and their child windows: a program-wide map from type to
 * form, through which a child finds its owner, and in each RegistroHijos a list of windows with
 * their codes. The pointers are not owned, so a form or child has to be taken out before it is
 * destroyed.
 */
#include "masterdata/hijosbrowse.h"

namespace {

QMap<int16_t, AmoHijos*>& browses() {
    static QMap<int16_t, AmoHijos*> m;
    return m;
}

bool codigoVacio(const trebuc::Variant& v) {
    if (v.isNull() || v.isEmpty()) return true;
    if (v.isNumeric()) return v.toDouble() == 0;
    return false;
}

} // namespace

AmoHijos* BrowseDeTipo(int16_t tipo) {
    return browses().value(tipo, nullptr);
}

void RegistrarBrowse(int16_t tipo, AmoHijos* amo) {
    // A second form of the same type replaces the first.
    browses().insert(tipo, amo);
}

void QuitarBrowse(AmoHijos* amo) {
    // Searches by form and not by type, so a form registered under several types leaves them all.
    browses().removeIf([amo](const QMap<int16_t, AmoHijos*>::iterator it) { return it.value() == amo; });
}

void RegistroHijos::Agregar(HijoBrowse* f, const trebuc::Variant& codigo) {
    if (f) m_entradas.append(Entrada{f, codigo});
}

bool RegistroHijos::Quitar(HijoBrowse* f) {
    for (int i = 0; i < m_entradas.size(); ++i)
        if (m_entradas.at(i).ventana == f) {
            m_entradas.removeAt(i);
            return true;
        }
    return false;
}

HijoBrowse* RegistroHijos::Buscar(const trebuc::Variant& codigo) const {
    if (codigoVacio(codigo)) return nullptr;
    for (const Entrada& e : m_entradas) {
        // With m_preguntar the window is asked for its present code, which may differ from the one
        // noted in Agregar.
        const trebuc::Variant suyo = m_preguntar ? e.ventana->Codigo() : e.codigo;
        if (codigoVacio(suyo)) continue;
        // vehicle codes are texts, compared as the index compares them
        if (suyo.isNumeric() && codigo.isNumeric()
                ? suyo.toDouble() == codigo.toDouble()
                : suyo.toString().compare(codigo.toString(), Qt::CaseInsensitive) == 0)
            return e.ventana;
    }
    return nullptr;
}

bool RegistroHijos::Contiene(HijoBrowse* f) const {
    for (const Entrada& e : m_entradas)
        if (e.ventana == f) return true;
    return false;
}

QList<HijoBrowse*> RegistroHijos::Ventanas() const {
    QList<HijoBrowse*> out;
    for (const Entrada& e : m_entradas)
        out << e.ventana;
    return out;
}

void RegistroHijos::CerrarTodos() {
    // The first entry is read afresh each time because Cerrar may lead to Quitar and change the
    // list during the loop.
    while (!m_entradas.isEmpty()) {
        HijoBrowse* f = m_entradas.first().ventana;
        f->Cerrar();
        // a child that did not take itself out would be asked for ever
        if (!m_entradas.isEmpty() && m_entradas.first().ventana == f) m_entradas.removeFirst();
    }
}

QPoint PosicionCentrada(const QSize& ventana, const QRect& pantalla) {
    return QPoint(pantalla.x() + (pantalla.width() - ventana.width()) / 2,
                  pantalla.y() + (pantalla.height() - ventana.height()) / 2);
}

// With the last child at 100, 80 and a paso of 20 the next goes to 120, 100.
QPoint PosicionEnCascada(const RegistroHijos& registro, const QPoint& propia, int paso) {
    const HijoBrowse* ultimo = registro.Ultimo();
    if (!ultimo) return propia;
    return ultimo->Posicion() + QPoint(paso, paso);
}
