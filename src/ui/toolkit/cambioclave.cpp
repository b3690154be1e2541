/*
 * Asks for the old password, the new one and its repetition, and keeps the caller waiting until
 * the dialog hides. Haz creates the dialog, shows it with or without the on-screen keyboard, and
 * runs a local event loop. Enter leads through intro, which either moves the focus on or ends the
 * change; the ways of ending meet in cerrar, whose hiding emits Oculto and stops the loop. Haz
 * then reads the outcome from the dialog and deletes it.
 */
#include "ui/toolkit/cambioclave.h"

#include "startup/general.h"
#include "ui/toolkit/aplicartextos.h"
#include "ui/toolkit/cajaclave.h"
#include "ui/toolkit/claveoperador.h"
#include "ui/toolkit/colocardialogo.h"
#include "ui/toolkit/kyb.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QValidator>

namespace {

// The open dialog, which Haz uses to refuse a second change; the destructor clears it.
QPointer<CambioClave> s_actual;

// A new password must fit what the settings keep; blanks around it do not count.
class ValidadorClave : public QValidator {
public:
    using QValidator::QValidator;
    // Invalid makes the box refuse the edit. With 4 characters kept and 6 taken, AB12 with a blank
    // on each side is accepted, while AB123 cannot be typed.
    State validate(QString& texto, int&) const override {
        return ClaveOperador::CabeEnAlmacen(texto) ? Acceptable : Invalid;
    }
};

// Twips of the design, in pixels.
QRect twips(int left, int top, int width, int height) {
    // 15 twips make one pixel: the dialog's 2865 by 3570 twips become 191 by 238 pixels.
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

} // namespace

CambioClave::CambioClave(QWidget* amo, const QString& actual)
    : QWidget(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_actual(actual), m_amo(amo) {
    setObjectName(QStringLiteral("CambioClave"));
    setWindowTitle(QString());
    setFixedSize(twips(0, 0, 2865, 3570).size());
    QFont letra(QStringLiteral("MS Sans Serif"));
    letra.setPointSize(12);
    letra.setBold(true);
    setFont(letra);

    auto caja = [this](const char* nombre, QRect r) {
        QLineEdit* c = NuevaCajaClave(this, nombre);
        c->setGeometry(r);
        c->installEventFilter(this);
        return c;
    };
    auto rotulo = [this](const char* nombre, const char* token, QRect r, QLineEdit* caja) {
        auto* l = new QLabel(QString::fromLatin1(token), this);
        l->setObjectName(QString::fromLatin1(nombre));
        l->move(r.topLeft());
        l->setBuddy(caja);
        return l;
    };
    m_vieja = caja("txVieja", twips(480, 720, 1935, 420));
    m_nueva = caja("txNueva", twips(480, 1920, 1935, 420));
    m_repe = caja("txRepe", twips(480, 2880, 1935, 420));
    m_nueva->setValidator(new ValidadorClave(m_nueva));
    m_repe->setValidator(new ValidadorClave(m_repe));
    QLabel* labels[] = {rotulo("Label1", "TXT0000", twips(480, 360, 1095, 300), m_vieja),
                        rotulo("Label2", "TXT0001", twips(480, 1560, 1095, 300), m_nueva),
                        rotulo("Label3", "TXT0002", twips(480, 2520, 1095, 300), m_repe)};
    setTabOrder(m_vieja, m_nueva);
    setTabOrder(m_nueva, m_repe);
    Literal::AplicarTextos(this);
    // Fitted only after AplicarTextos has run over the dialog, since the size of a label depends
    // on the text it holds.
    for (QLabel* l : labels) l->adjustSize();
    m_vieja->setFocus();
}

CambioClave::~CambioClave() {
    if (s_actual == this) s_actual = nullptr;
}

CambioClave* CambioClave::Actual() { return s_actual; }

bool CambioClave::Haz(QWidget* amo, QString& nueva) {
    if (s_actual) return false; // one change at a time
    auto* d = new CambioClave(amo, nueva);
    s_actual = d;
    if (General().TouchScreen) {
        // The keyboard calls setConTeclado, and this places the dialog; without a keyboard it is
        // placed directly.
        kyB::Mostrar(d);
    } else {
        d->colocar();
    }
    QEventLoop espera;
    // Connected before the dialog is shown, so that hiding it from then on reaches the loop.
    connect(d, &CambioClave::Oculto, &espera, &QEventLoop::quit);
    // The keyboard's placing may already have closed the dialog.
    if (!d->m_cerrado) {
        ColocarDialogo::MostrarSobre(d, amo);
        d->colocar(); // again, now that its frame is known
        if (d->m_amo) d->m_amo->setEnabled(false);
        // If showing it has already led to its closing, Oculto has been emitted before the loop
        // runs, and exec would wait for a signal that does not come again.
        if (d->isVisible()) espera.exec();
    }
    const bool cambiado = d->m_cambiado;
    // Copied before the dialog that holds the result is deleted; otherwise nueva keeps the stored
    // form it came with.
    if (cambiado) nueva = d->m_resultado;
    delete d;
    return cambiado;
}

QWidget* CambioClave::hWndCpo() const {
    QWidget* foco = focusWidget();
    return foco == m_vieja || foco == m_nueva || foco == m_repe ? foco : nullptr;
}

void CambioClave::colocar() {
    move(ColocarDialogo::IzquierdaCentrada(this), ColocarDialogo::ArribaCentrada(this, m_conTeclado));
}

void CambioClave::setConTeclado(bool ct) {
    m_conTeclado = ct;
    colocar();
    // A dialog not yet visible is only being placed, so the news that there is no keyboard must
    // not end the change.
    if (ct || !isVisible()) return;
    // The keyboard was closed: the change is given up, and the keyboard goes back to the asker.
    m_cambiado = false;
    if (auto* asker = dynamic_cast<ClienteTeclado*>(m_amo.data())) kyB::Mostrar(m_amo, asker);
    cerrar();
}

bool CambioClave::viejaValida() const { return ClaveOperador::Abre(m_actual, m_vieja->text()); }

// What Enter does in each box. The last box checks the old password again before it confirms,
// because that box can still be edited after the focus has left it. A repetition that does not
// agree is cleared and asked for again, with the dialog left open.
void CambioClave::intro(QLineEdit* caja) {
    if (caja == m_vieja) {
        if (viejaValida()) m_nueva->setFocus();
        else cerrar(); // a wrong old password ends the change
    } else if (caja == m_nueva) {
        m_repe->setFocus();
    } else if (!viejaValida()) {
        cerrar();
    } else if (ClaveOperador::Confirma(m_nueva->text(), m_repe->text(), m_resultado)) {
        m_cambiado = true;
        cerrar();
    } else {
        m_repe->clear();
        m_repe->setFocus();
    }
}

bool CambioClave::eventFilter(QObject* watched, QEvent* event) {
    auto* caja = qobject_cast<QLineEdit*>(watched);
    if (!caja || (caja != m_vieja && caja != m_nueva && caja != m_repe)) return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            intro(caja);
            // The key stops here, so the box does not handle Enter a second time.
            return true;
        }
        if (k == Qt::Key_Escape) {
            cerrar();
            return true;
        }
    } else if (event->type() == QEvent::FocusIn && caja != m_vieja && !viejaValida()) {
        // The old password must be right before anything else is typed.
        m_vieja->setFocus();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Enables the asking window before hiding this one: while it is disabled it cannot become active,
// and the system would bring some other window to the front. m_cerrado tells Haz that the dialog
// ended before it was shown.
void CambioClave::cerrar() {
    m_cerrado = true;
    if (m_amo) {
        m_amo->setEnabled(true);
        m_amo->activateWindow();
    }
    hide();
}

// Hiding is what ends the wait in Haz, whichever way led to it.
void CambioClave::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    Q_EMIT Oculto();
}

void CambioClave::closeEvent(QCloseEvent* event) {
    // The close is refused and turned into a hide, because Haz still has to read the dialog and
    // delete it.
    event->ignore();
    m_cambiado = false;
    cerrar();
}
