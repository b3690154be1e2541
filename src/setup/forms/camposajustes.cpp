/*
 * Supplies small pieces for the settings dialogs: behaviour added to line edits, a warning line
 * and a number badge. One event filter class serves both kinds of text box; its flag decides
 * whether keys are screened, while the selection on focus works either way. Filters, validators
 * and labels are made as children of a widget passed in, so Qt deletes them with it.
 */
#include "setup/forms/camposajustes.h"

#include "compat/trebuc/utilidades.h"
#include "ui/toolkit/disenotwips.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTimer>

namespace {

class FiltroCampo : public QObject {
public:
    FiltroCampo(QLineEdit* caja, bool numerico) : QObject(caja), m_numerico(numerico) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        // The filter is installed on line edits alone, which the cast relies on.
        auto* caja = static_cast<QLineEdit*>(o);
        if (m_numerico && e->type() == QEvent::KeyPress) {
            const QString texto = static_cast<QKeyEvent*>(e)->text();
            // Arrow keys and the like carry no text and pass. For the others a tecla of 0 after
            // FiltroNumerico means refused, and answering true keeps the event from the box.
            if (!texto.isEmpty()) {
                int tecla = texto.at(0).unicode();
                Utilidades::FiltroNumerico(tecla);
                if (tecla == 0) return true;
            }
        } else if (e->type() == QEvent::FocusIn) {
            // after the mouse press that gave the focus, which would clear the selection
            QTimer::singleShot(0, caja, [caja] { Utilidades::SeleccionaTodo(caja); });
        }
        return QObject::eventFilter(o, e);
    }

private:
    bool m_numerico;
};

} // namespace

void CampoNumerico(QLineEdit* caja, int maxLength) {
    caja->installEventFilter(new FiltroCampo(caja, true));
    // pasted text goes through no key filter
    caja->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), caja));
    if (maxLength > 0) caja->setMaxLength(maxLength);
}

// The same filter with the key test off, so letters can be typed.
void SeleccionarAlEntrar(QLineEdit* caja) {
    caja->installEventFilter(new FiltroCampo(caja, false));
}

QLabel* LineaAviso(QWidget* padre, const char* nombre, const QRect& sitio) {
    auto* aviso = new QLabel(padre);
    aviso->setObjectName(QLatin1String(nombre));
    aviso->setGeometry(sitio);
    aviso->setWordWrap(true);
    QPalette pal = aviso->palette();
    pal.setColor(QPalette::WindowText, QColor(0xC0, 0, 0));
    aviso->setPalette(pal);
    aviso->hide();
    return aviso;
}

void PonerAviso(QLabel* aviso, const QString& mensaje) {
    aviso->setText(mensaje);
    aviso->setVisible(!mensaje.isEmpty());
}

// Comes without text: the caller puts the number in.
QLabel* NumeroDispositivo(QWidget* padre) {
    auto* numero = new QLabel(padre);
    numero->setObjectName(QStringLiteral("LblNum"));
    numero->setGeometry(twips::rectTwips(120, 120, 660, 660));
    numero->setAlignment(Qt::AlignCenter);
    numero->setFont(QFont(QStringLiteral("Arial"), 24, QFont::Bold));
    numero->setFrameShape(QFrame::Panel);
    return numero;
}
