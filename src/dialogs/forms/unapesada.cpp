/*
 * Shows one weighing in a fixed-size window over the operating screen and holds the caller in a
 * local event loop until a button or key closes it. The widgets are built once and indexed by
 * CampoEd; typing goes to the model through textEdited, and a field the model reports as changed
 * comes back through refrescar. Editar fixes the order: load the model, stack the frames it names,
 * load the focus ring, then show and wait. CerrarEdicion gives the operating screen back and hides
 * the window, and that hide ends the wait.
 */
#include "dialogs/forms/unapesada.h"
#include "dialogs/forms/revisar.h"

#include "controls/roundbutton/boton.h"
#include "operation/selectorreferencia.h"
#include "startup/general.h"
#include "ui/toolkit/aplicartextos.h"
#include "ui/toolkit/colocardialogo.h"
#include "ui/toolkit/enfocar.h"
#include "ui/toolkit/enterpass.h"
#include "ui/toolkit/flatbutt.h"
#include "ui/toolkit/kyb.h"
#include "ui/toolkit/shapecontrol.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTimeEdit>
#include <QEventLoop>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QValidator>

namespace {

// Set by Editar before the model loads and cleared just before the delete; while it is set, a
// second Editar returns at once.
UnaPesada* s_actual = nullptr;

// The design, in pixels.
constexpr int kAnchoDatos = 440;
constexpr int kTopMarcos = 232; // design top of the plate frame, where the stacking starts
constexpr int kSeparacion = 4;
constexpr int kXBotonera = 448;
constexpr int kAnchoBoton = 88;
constexpr int kAltoBoton = 56;
// Steps of 64: a 56-pixel button and a gap of 8. disponer reuses slots 2 and 3 when it moves
// buttons up.
constexpr int kTopBotones[] = {8, 72, 136, 200, 264, 328}; // Cancelo .. passwd
// Dynamic property holding the CampoEd number of a box; campoDe reads it back, and a widget
// without it counts as no field.
const char* const kPropiedad = "campoEdicion";

// What may be typed or pasted into a box: every character the edit adds must pass the box's
// key filter, and typing stops at the box's length (a longer text the editor wrote stays).
class FiltroTecleo : public QValidator {
public:
    // The box owns its validator, so both go together. A largo of 0 sets no length limit.
    FiltroTecleo(CampoEd campo, int largo, QLineEdit* caja)
        : QValidator(caja), m_campo(campo), m_largo(largo) {
        connect(caja, &QLineEdit::textChanged, this, [this](const QString& t) { m_anterior = t; });
    }
    // Finds what the edit added by stripping the start and end that the old and new texts share.
    // From "1234" to "12934" the prefix is 2 and the suffix 2, so puesto is "9" and queda, the old
    // text that remains, is "1234".
    State validate(QString& input, int&) const override {
        // Refused only when the text also grows: with a limit of 6, a box holding 8 characters can
        // still be cut to 7.
        if (m_largo > 0 && input.size() > m_largo && input.size() > m_anterior.size()) return Invalid;
        int prefijo = 0;
        const int minimo = static_cast<int>(std::min(input.size(), m_anterior.size()));
        while (prefijo < minimo && input.at(prefijo) == m_anterior.at(prefijo))
            ++prefijo;
        int sufijo = 0;
        // The bound keeps the suffix from overlapping the prefix. From "11" to "111" the prefix
        // already takes 2, so the suffix stays 0 and puesto is a single "1".
        while (sufijo < minimo - prefijo &&
               input.at(input.size() - 1 - sufijo) == m_anterior.at(m_anterior.size() - 1 - sufijo))
            ++sufijo;
        const QString puesto = input.mid(prefijo, input.size() - prefijo - sufijo);
        const QString queda = m_anterior.left(prefijo) + m_anterior.right(sufijo);
        return EdicionPesada::PegadoPermitido(m_campo, puesto, queda) ? Acceptable : Invalid;
    }

private:
    CampoEd m_campo;
    int m_largo;
    // Text before the edit under validation: QLineEdit validates first and emits textChanged
    // afterwards, also for texts set by code.
    QString m_anterior;
};

// Turns a Qt key into the code the focus ring takes; 0 means the key does not navigate.
int16_t CodigoNavegacion(int tecla) {
    switch (tecla) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Right:
        return 39;
    default:
        return 0;
    }
}

} // namespace

UnaPesada* UnaPesada::Actual() {
    return s_actual;
}

// The window has no Qt parent: amo is only watched through a QPointer, and Editar deletes the
// window itself. m_servicio is declared before m_modelo, so it already exists when the model
// receives it.
UnaPesada::UnaPesada(QWidget* amo)
    : QWidget(nullptr,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      m_modelo(m_servicio, SelectorReferencias()), m_amo(amo) {
    setObjectName(QStringLiteral("UnaPesada"));
    setWindowTitle(QStringLiteral("TXT0000"));
    m_modelo.setAmo(this);
    // May be set before construir, since refrescar skips fields and pickers that have no widget
    // yet.
    m_modelo.setObservador([this](CampoEd c) { refrescar(c); });
    m_anillo = new Enfocar(this);
    construir();
    Literal::AplicarTextos(this);
}

UnaPesada::~UnaPesada() {
    // the touch bar's button goes before the pictures it watches
    delete m_toca;
    m_toca = nullptr;
    if (s_actual == this) s_actual = nullptr;
}

// nullptr when the field has no widget or its widget is not a line edit.
QLineEdit* UnaPesada::Caja(CampoEd c) const {
    return qobject_cast<QLineEdit*>(Control(c));
}

// Makes a full-width frame and registers it, so that refrescar can show or hide it and disponer
// can move it. The object name loses its parentheses: a name of the form X(3) becomes X_3.
QFrame* UnaPesada::marco(CampoEd c, int y, int alto) {
    auto* f = new QFrame(this);
    f->setObjectName(EdicionPesada::Nombre(c).replace('(', '_').remove(')'));
    f->setFrameShape(QFrame::StyledPanel);
    f->setGeometry(8, y, kAnchoDatos - 8, alto);
    m_controles[static_cast<size_t>(c)] = f;
    return f;
}

QLabel* UnaPesada::etiqueta(const QString& texto, QWidget* padre, int x, int y, int ancho) {
    auto* l = new QLabel(texto, padre);
    l->setGeometry(x, y, ancho, 18);
    return l;
}

// Makes an edit box wired both ways: property, key filter and event filter on the way in,
// m_controles for refrescar on the way out. The property must hold the same field as the index, or
// focus and key handling would act on another field.
QLineEdit* UnaPesada::caja(CampoEd c, QWidget* padre, int x, int y, int ancho, int largo, bool derecha) {
    auto* e = new QLineEdit(padre);
    e->setObjectName(EdicionPesada::Nombre(c).replace('(', '_').remove(')'));
    e->setGeometry(x, y, ancho, 24);
    if (derecha) e->setAlignment(Qt::AlignRight);
    e->setProperty(kPropiedad, static_cast<int>(c));
    e->setValidator(new FiltroTecleo(c, largo, e));
    e->installEventFilter(this);
    // textEdited, unlike textChanged, is not emitted by setText, so what refrescar writes does not
    // return to the model as typing.
    connect(e, &QLineEdit::textEdited, this, [this, c](const QString& t) { m_modelo.Escribir(c, t); });
    m_controles[static_cast<size_t>(c)] = e;
    return e;
}

// The button goes into m_botonera, which must exist before the first call. Its click passes
// through pulsar, the same path as Esc.
zumbel::Boton* UnaPesada::boton(CampoEd c, const QString& caption, int y) {
    auto* b = new zumbel::Boton(m_botonera);
    b->setObjectName(EdicionPesada::Nombre(c));
    b->setCaption(caption);
    b->setGeometry(4, y, kAnchoBoton, kAltoBoton);
    connect(b, &zumbel::Boton::Click, this, [this, c] { pulsar(c); });
    m_controles[static_cast<size_t>(c)] = b;
    return b;
}

// Creates the widgets at their design positions. The frames from frMat down all start at
// kTopMarcos and overlap until disponer stacks them.
void UnaPesada::construir() {
    using C = CampoEd;
    QFrame* f = marco(C::frID, 8, 52);
    etiqueta("TXT0001", f, 8, 4, 90)->setObjectName("Label1");
    caja(C::txNum, f, 8, 22, 80, 6, true);
    etiqueta("TXT0002", f, 100, 4, 90)->setObjectName("Label2");
    caja(C::txPt, f, 100, 22, 40, 1, true);

    // One weight frame: caption, weight box, a label whose text comes from the model, and a date
    // picker handed back through pk.
    const auto pesos = [&](C fr, C tx, C lb, QDateTimeEdit*& pk, const char* texto, const char* nombre,
                           int y) {
        QFrame* m = marco(fr, y, 52);
        etiqueta(texto, m, 8, 4, 90)->setObjectName(nombre);
        caja(tx, m, 8, 22, 100, 8, true);
        auto* l = etiqueta({}, m, 112, 25, 70);
        l->setObjectName(EdicionPesada::Nombre(lb));
        m_controles[static_cast<size_t>(lb)] = l;
        pk = new QDateTimeEdit(m);
        pk->setDisplayFormat(QStringLiteral("dd/MM/yyyy   HH:mm"));
        pk->setGeometry(190, 22, 200, 24);
        pk->installEventFilter(this);
        // The picker's inner line edit receives the keyboard events itself, so it needs the filter
        // too; eventFilter then maps it back to its picker.
        if (auto* interior = pk->findChild<QLineEdit*>()) interior->installEventFilter(this);
    };
    pesos(C::frPEnt, C::txEnt, C::lbEntrada, m_pkEnt, "TXT0003", "Label10", 64);
    m_pkEnt->setObjectName("pkEnt");
    pesos(C::frPSal, C::txSal, C::lbSalida, m_pkSal, "TXT0004", "Label11", 120);
    m_pkSal->setObjectName("pkSal");
    // dateTimeChanged also fires when code sets the date, which is why refrescar blocks the signal
    // while it writes.
    connect(m_pkEnt, &QDateTimeEdit::dateTimeChanged, this,
            [this](const QDateTime& d) { m_modelo.setFechaEntrada(d); });
    connect(m_pkSal, &QDateTimeEdit::dateTimeChanged, this,
            [this](const QDateTime& d) { m_modelo.setFechaSalida(d); });

    QFrame* net = marco(C::frPNet, 176, 52);
    // Three sub-frames share the net frame: 140 wide at 0, 142 and 284, they end at 424, inside
    // its 432 pixels. Each is registered on its own, so the model can show or hide it separately.
    const auto parte = [&](C fr, C tx, const char* texto, const char* nombre, int x, int largo) {
        auto* m = new QFrame(net);
        m->setObjectName(EdicionPesada::Nombre(fr));
        m->setGeometry(x, 0, 140, 50);
        m_controles[static_cast<size_t>(fr)] = m;
        etiqueta(texto, m, 4, 4, 120)->setObjectName(nombre);
        caja(tx, m, 4, 22, 110, largo, true);
    };
    parte(C::frNet1, C::txNet1, "TXT0005", "Label7", 0, 0);
    parte(C::frMerma, C::txMer, "TXT0006", "Label17", 142, 6);
    parte(C::frNet2, C::txNet2, "TXT0007", "Label8", 284, 0);

    f = marco(C::frMat, kTopMarcos, 48);
    etiqueta("TXT0008", f, 8, 16, 90)->setObjectName("Label9");
    caja(C::txMat, f, 100, 12, 130, 0, false);
    caja(C::txRem, f, 240, 12, 130, 0, false);

    const char* etiquetas[] = {"Label3", "Label4", "Label5", "Label6"};
    // References 1 to 4 have fixed captions, TXT0009 to TXT0012 (8 + t, padded to four digits).
    // References 5 to 10 are auxiliaries 1 to 6: their labels start empty and are registered, so
    // that the model supplies the text.
    for (int16_t t = 1; t <= 10; ++t) {
        C cod, nom;
        EdicionPesada::CajasReferencia(t, cod, nom);
        // The four-entry array is indexed only when t is 4 or less; later values take the frAux
        // branch.
        const C fr =
            t <= 4 ? std::array{C::frCli, C::frPrv, C::frPrd, C::frTrp}[t - 1] : EdicionPesada::frAux(t - 4);
        f = marco(fr, kTopMarcos, 48);
        QLabel* l = etiqueta(t <= 4 ? QStringLiteral("TXT%1").arg(8 + t, 4, 10, QLatin1Char('0')) : QString(),
                             f, 8, 16, 90);
        if (t <= 4) {
            l->setObjectName(etiquetas[t - 1]);
        } else {
            const C lb = EdicionPesada::lbAux(t - 4);
            l->setObjectName(EdicionPesada::Nombre(lb).replace('(', '_').remove(')'));
            m_controles[static_cast<size_t>(lb)] = l;
        }
        QLineEdit* c = caja(cod, f, 100, 12, 64, 6, true);
        c->setText(QStringLiteral("000000"));
        caja(nom, f, 170, 12, 250, 50, false);
    }

    f = marco(C::frVal, kTopMarcos, 100);
    etiqueta("TXT0015", f, 8, 6, 90)->setObjectName("Label15");
    caja(C::txPre, f, 8, 24, 90, 8, true);
    etiqueta("TXT0017", f, 104, 6, 90)->setObjectName("Label13");
    caja(C::txDes, f, 104, 24, 90, 8, true);
    etiqueta("TXT0016", f, 200, 6, 110)->setObjectName("Label12");
    caja(C::txImp, f, 200, 24, 120, 0, true);
    etiqueta("TXT0018", f, 8, 54, 90)->setObjectName("Label14");
    caja(C::txTot, f, 8, 72, 120, 0, true);
    auto* iva = etiqueta({}, f, 136, 75, 56);
    iva->setObjectName("lbPcIVA");
    iva->setAlignment(Qt::AlignRight);
    m_controles[static_cast<size_t>(C::lbPcIVA)] = iva;
    etiqueta(QStringLiteral("%"), f, 194, 75, 12);
    caja(C::TotalOficial, f, 200, 72, 120, 0, true);

    m_botonera = new QFrame(this);
    m_botonera->setObjectName("Botonera");
    m_botonera->setGeometry(kXBotonera, 0, kAnchoBoton + 8, 400);
    boton(C::Cancelo, QStringLiteral("Esc"), kTopBotones[0])->setCancel(true);
    boton(C::Actualizo, QStringLiteral("F2"), kTopBotones[1]);
    boton(C::DoySalida, QStringLiteral("F4"), kTopBotones[2]);
    boton(C::Imprimo, QStringLiteral("F6"), kTopBotones[3]);
    boton(C::Eliminar, {}, kTopBotones[4])->setPicture(style()->standardPixmap(QStyle::SP_TrashIcon));
    boton(C::passwd, {}, kTopBotones[5])->setPicture(style()->standardPixmap(QStyle::SP_DialogYesButton));

    m_frTou = new QFrame(m_botonera);
    m_frTou->setObjectName("frTou");
    m_frTou->setGeometry(4, 0, kAnchoBoton, 40);
    auto* sh = new ShapeControl(m_frTou);
    sh->setObjectName("shTou");
    sh->setGeometry(0, 0, kAnchoBoton, 40);
    auto* im = new QLabel(m_frTou);
    im->setObjectName("imTou");
    im->setGeometry(0, 0, kAnchoBoton, 40);
    im->setPixmap(style()->standardPixmap(QStyle::SP_ArrowUp));
    im->setAlignment(Qt::AlignCenter);
    m_frTou->hide();
    // Without a touch screen m_toca stays null, and the destructor's delete then does nothing.
    if (General().TouchScreen) {
        m_toca = new flatButt(this);
        m_toca->Inicio(sh, im);
        connect(m_toca, &flatButt::ClickIzq, this, &UnaPesada::Toca_ClickIzq);
    }
}

// Copies one field's state from the model to its widget. frPEnt and frPSal stand for both the
// frame and its date, so the picker is brought up to date first; an invalid date leaves the picker
// as it was.
void UnaPesada::refrescar(CampoEd c) {
    if (c == CampoEd::frPEnt || c == CampoEd::frPSal) {
        QDateTimeEdit* pk = c == CampoEd::frPEnt ? m_pkEnt : m_pkSal;
        const QDateTime f = c == CampoEd::frPEnt ? m_modelo.FechaEntrada() : m_modelo.FechaSalida();
        if (pk && f.isValid() && pk->dateTime() != f) {
            // Without the blocker, setDateTime would send the date back to the model as if the
            // operator had changed it.
            const QSignalBlocker b(pk);
            pk->setDateTime(f);
        }
    }
    QWidget* w = Control(c);
    if (!w) return;
    w->setVisible(m_modelo.Visible(c));
    w->setEnabled(m_modelo.Habilitado(c));
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        // Written only when different: setText moves the cursor to the end and drops the
        // selection, which would disturb an operator typing in the middle of the box.
        if (e->text() != m_modelo.Texto(c)) e->setText(m_modelo.Texto(c));
        e->setReadOnly(m_modelo.Bloqueado(c));
        // A negative start means the model asks for no selection, and the current one is left
        // alone.
        if (m_modelo.InicioSeleccion(c) >= 0)
            e->setSelection(m_modelo.InicioSeleccion(c), m_modelo.LargoSeleccion(c));
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        l->setText(m_modelo.Texto(c));
    }
}

// Stacks the frames the model lists, then fits the buttons and the window to them. It needs a
// loaded model. A 48-pixel frame at 232 puts the next one at 232 + 48 + 4 = 284.
void UnaPesada::disponer() {
    int y = kTopMarcos;
    for (CampoEd c : m_modelo.MarcosApilados()) {
        QWidget* m = Control(c);
        m->move(m->x(), y);
        y += m->height() + kSeparacion;
    }
    QWidget* eliminar = Control(CampoEd::Eliminar);
    QWidget* imprimo = Control(CampoEd::Imprimo);
    int n;
    // When raised, Imprimo takes DoySalida's slot at 136 and Eliminar takes Imprimo's at 200. In
    // both branches n comes to 200 + 56 = 256, so passwd lands at 264.
    if (m_modelo.BotonesSubidos()) {
        eliminar->move(eliminar->x(), kTopBotones[3]);
        imprimo->move(imprimo->x(), kTopBotones[2]);
        n = eliminar->geometry().bottom() + 1;
    } else {
        n = imprimo->geometry().bottom() + 1;
    }
    QWidget* passwd = Control(CampoEd::passwd);
    passwd->move(passwd->x(), n + 8);
    const int b = std::max(imprimo->geometry().bottom(), passwd->geometry().bottom()) + 1;
    // Keeps room for the touch bar below the buttons when few frames are stacked: passwd ends at
    // 320, the bar adds 40, so y is at least 360 and the window at least 392 high.
    if (b + m_frTou->height() > y) y = b + m_frTou->height();
    const int alto = y + 32;
    m_botonera->setGeometry(kXBotonera, 0, kAnchoBoton + 8, alto);
    // the touch bar in the lower right corner of the button panel
    m_frTou->move(4, alto - m_frTou->height() - 4);
    setFixedSize(kXBotonera + kAnchoBoton + 12, alto);
}

// Loads the ring with pairs of caption and field. The net, amount and total boxes are not loaded,
// so they are no stops in it.
void UnaPesada::cargarAnillo() {
    using C = CampoEd;
    // Finds captions by the object names given in construir; a name changed in one place only
    // would yield nullptr here.
    const auto etiqueta = [this](const char* nombre) -> QObject* { return findChild<QLabel*>(nombre); };
    const auto campo = [this](C c) -> QObject* { return Control(c); };
    const auto cargar = [this](QObject* rot, QObject* enf, PasosCampo p) {
        m_anillo->CargaCampo(rot, enf, nullptr, p);
    };
    m_anillo->CargaParams(this, General().AltoTeclado);
    cargar(etiqueta("Label1"), campo(C::txNum), {1, 2, 0, 1});
    cargar(etiqueta("Label2"), campo(C::txPt), {2, 5, 1, 0});
    cargar(etiqueta("Label10"), campo(C::txEnt), {2, 2, 0, 1});
    cargar(etiqueta("Label10"), m_pkEnt, {3, 2, 1, 0});
    cargar(etiqueta("Label11"), campo(C::txSal), {2, 2, 0, 1});
    cargar(etiqueta("Label11"), m_pkSal, {2, 1, 1, 0});
    cargar(etiqueta("Label17"), campo(C::txMer), {1, 1, 0, 0});
    cargar(etiqueta("Label9"), campo(C::txMat), {2, 2, 0, 1});
    cargar(etiqueta("Label9"), campo(C::txRem), {2, 2, 1, 0});
    const char* etiquetas[] = {"Label3", "Label4", "Label5", "Label6"};
    for (int16_t t = 1; t <= 10; ++t) {
        C cod, nom;
        EdicionPesada::CajasReferencia(t, cod, nom);
        QObject* rot = t <= 4 ? etiqueta(etiquetas[t - 1]) : Control(EdicionPesada::lbAux(t - 4));
        cargar(rot, campo(cod), {2, 2, 0, 1});
        cargar(rot, campo(nom), {2, 2, 1, 0});
    }
    cargar(etiqueta("Label15"), campo(C::txPre), {1, 2, 0, 1});
    cargar(etiqueta("Label13"), campo(C::txDes), {2, 1, 0, 0});
}

// Cuantos serves as the answer for no field, also for a null object and for the date pickers.
CampoEd UnaPesada::campoDe(QObject* o) const {
    const QVariant v = o ? o->property(kPropiedad) : QVariant();
    return v.isValid() ? static_cast<CampoEd>(v.toInt()) : CampoEd::Cuantos;
}

// Return, Enter and the four arrows go to the ring instead of the widget, so an arrow neither
// moves the caret of a box nor steps a picker's date.
bool UnaPesada::navegar(QKeyEvent* e) {
    int16_t t = CodigoNavegacion(e->key());
    if (t == 0) return false;
    m_anillo->SaltoFoco(t);
    return true; // consumed whether or not the ring moved
}

// Sees the events of the boxes and pickers before they do: closing keys, ring navigation, clicks,
// and entering or leaving a field. Only handled keys are consumed; mouse and focus events go on to
// the widget.
bool UnaPesada::eventFilter(QObject* watched, QEvent* event) {
    QObject* campo = watched;
    // the date pickers' inner edits act for their pickers
    if (auto* interior = qobject_cast<QLineEdit*>(watched);
        interior && qobject_cast<QDateTimeEdit*>(watched->parent()))
        campo = watched->parent();
    const CampoEd c = campoDe(campo);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* e = static_cast<QKeyEvent*>(event);
        // Consumed here so that the box does not process the key and it does not reach the window
        // a second time by propagation.
        if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_F2 || e->key() == Qt::Key_F4 ||
            e->key() == Qt::Key_F6) {
            keyPressEvent(e);
            return true;
        }
        // the ring's fields and the amount walk the ring; the other read-only boxes do not
        const bool enAnillo = campo == m_pkEnt || campo == m_pkSal ||
                              (c != CampoEd::Cuantos && c != CampoEd::txNet1 && c != CampoEd::txNet2 &&
                               c != CampoEd::txTot && c != CampoEd::TotalOficial);
        if (enAnillo && navegar(e)) return true;
        break;
    }
    case QEvent::MouseButtonPress:
        // a click makes the field current in the ring (the valuation boxes excepted)
        if (c != CampoEd::txPre && c != CampoEd::txDes && c != CampoEd::txImp && c != CampoEd::txNet1 &&
            c != CampoEd::txNet2 && c != CampoEd::txTot && c != CampoEd::TotalOficial &&
            (c != CampoEd::Cuantos || campo == m_pkEnt || campo == m_pkSal))
            m_anillo->EnfocarEn(campo);
        break;
    case QEvent::FocusIn:
        if (auto* e = qobject_cast<QLineEdit*>(watched); e && c != CampoEd::Cuantos) {
            QPointer<QLineEdit> caja(e);
            // Deferred to the next turn of the event loop, because the box's own focus and mouse
            // handling runs after this filter and would replace the selection. By then the box may
            // have lost the focus, hence the check.
            QTimer::singleShot(0, this, [this, caja, c] {
                if (!caja || !caja->hasFocus()) return;
                const auto [inicio, largo] = m_modelo.SeleccionAlEntrar(c);
                if (inicio < 0)
                    caja->deselect(); // a name box keeps its text: no first letter replaces it
                else if (largo < 0)
                    caja->selectAll();
                else
                    caja->setSelection(inicio, largo);
            });
        }
        break;
    // Leaving a field lets the model process it. Switching to another window or opening a popup
    // such as the context menu does not count as leaving, since the focus is expected back.
    case QEvent::FocusOut: {
        const auto razon = static_cast<QFocusEvent*>(event)->reason();
        if (c != CampoEd::Cuantos && razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason)
            m_modelo.Salir(c);
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Tecla, like Pulsar, answers true when the window has to close; otherwise the operator stays in
// it.
void UnaPesada::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        pulsar(CampoEd::Cancelo);
        return;
    case Qt::Key_F2:
        if (m_modelo.Tecla(113)) CerrarEdicion();
        return;
    case Qt::Key_F4:
        if (m_modelo.Tecla(115)) CerrarEdicion();
        return;
    case Qt::Key_F6:
        if (m_modelo.Tecla(117)) CerrarEdicion();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void UnaPesada::pulsar(CampoEd boton) {
    // Handled before the model's buttons: an accepted password gives the model its access and the
    // window stays open.
    if (boton == CampoEd::passwd) {
        if (EnterPass::pass(this, 1)) m_modelo.AccesoConcedido();
        return;
    }
    if (m_modelo.Pulsar(boton)) CerrarEdicion();
}

// Undoes what Editar did to the operating screen, then hides. amo is enabled and activated before
// the hide, so that the system has a window of this program to activate. m_amo is null if the
// screen was destroyed meanwhile.
void UnaPesada::CerrarEdicion() {
    if (m_cerrando) return;
    m_cerrando = true;
    if (m_amo) {
        if (QWidget* panel = m_amo->findChild<QWidget*>(QStringLiteral("PanelBase"))) panel->show();
        m_amo->setEnabled(true);
        m_amo->activateWindow();
        m_amo->setFocus();
    }
    hide();
}

void UnaPesada::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Only a hide that comes from CerrarEdicion ends the wait; hidden in another way, the window
    // leaves Editar waiting.
    if (m_cerrando) Q_EMIT Oculto();
}

void UnaPesada::closeEvent(QCloseEvent* event) {
    // no close box: a close from outside (the program ending) counts as Esc
    event->ignore();
    pulsar(CampoEd::Cancelo);
}

void UnaPesada::Toca_ClickIzq() {
    if (General().TouchScreen) kyB::Mostrar(this);
    int16_t t = 0;
    m_anillo->SaltoFoco(t);
}

// Notes whether the on-screen keyboard is up. The touch bar that calls it back is shown only on a
// touch screen without the keyboard.
void UnaPesada::setConTeclado(bool X) {
    m_anillo->setConTeclado(X);
    int16_t t = 0;
    m_anillo->SaltoFoco(t);
    m_frTou->setVisible(!X && General().TouchScreen);
}

QWidget* UnaPesada::hWndCpo() const {
    return qobject_cast<QWidget*>(m_anillo->hWnd());
}

void UnaPesada::sethWndCpo(QWidget* X) {
    m_anillo->sethWnd(X);
}

// Runs the whole life of one editor and returns the model's answer. If one is already open it
// returns Cancelar without touching bff.
int16_t UnaPesada::Editar(BuffPes& bff, bool Entrada, QWidget* amo) {
    if (s_actual) return RespuestaEdicion::Cancelar; // one editor at a time
    auto* f = new UnaPesada(amo);
    s_actual = f;
    f->m_modelo.Cargar(bff, Entrada);
    f->disponer();
    f->cargarAnillo();
    const bool tactil = General().TouchScreen;
    if (tactil) f->setWindowTitle(QString());
    f->setConTeclado(tactil);
    if (amo) {
        // The window is not modal: disabling amo is what keeps the operator out of it, and
        // CerrarEdicion must enable it again.
        amo->setEnabled(false);
        if (QWidget* panel = amo->findChild<QWidget*>(QStringLiteral("PanelBase"))) panel->hide();
    }
    ColocarDialogo::MostrarSobre(f, amo);
    if (tactil) {
        f->move(0, 0);
        kyB::Mostrar(f);
    } else {
        // Centred on its screen: 548 wide on a 1920-pixel screen, it starts at (1920 - 548) / 2 =
        // 686.
        const QRect pantalla = (f->screen() ? f->screen() : QGuiApplication::primaryScreen())->geometry();
        f->move(pantalla.x() + (pantalla.width() - f->width()) / 2,
                pantalla.y() + (pantalla.height() - f->height()) / 2);
    }
    int16_t t = 0;
    f->m_anillo->SaltoFoco(t);
    QEventLoop espera;
    connect(f, &UnaPesada::Oculto, &espera, &QEventLoop::quit);
    // If the window was already closed while being shown, Oculto has gone by and exec would never
    // return.
    if (f->isVisible()) espera.exec();
    const int16_t r = f->m_modelo.Resultado();
    // Cancelling and deleting leave bff as it came; the answers between them copy the boxes into
    // it.
    if (r > RespuestaEdicion::Cancelar && r < RespuestaEdicion::Borrar) f->m_modelo.Guardar(bff);
    s_actual = nullptr;
    // The loop ends only after the handler that closed the window has returned, so f is not
    // deleted from inside its own event.
    delete f;
    return r;
}

