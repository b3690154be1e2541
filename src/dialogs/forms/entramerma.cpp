/*
 * Builds a frameless window whose face is painted in code and runs it modally from Accion, which
 * turns the tenths into text, places the window, waits and hands the value back. The keys of the
 * box pass through eventFilter first: an Enter that Validar accepts leaves its value in m_valor
 * and sets m_aceptada, and hiding the dialog ends the wait. ValorMerma gets the same decimal
 * separator for showing, filtering and reading the text.
 */
#include "dialogs/forms/entramerma.h"

#include "compat/trebuc/vbformat.h"
#include "dialogs/forms/filtrocaracteres.h"
#include "dialogs/valormerma.h"
#include "ui/toolkit/aplicartextos.h"
#include "ui/toolkit/transparencia.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace {
// The design, in pixels: the picture, and the box on it.
constexpr QSize kPicture(190, 64);
constexpr QRect kCaja(96, 18, 76, 28);
const QColor kFondo(255, 0, 255); // what is not the picture's shape
const QColor kCara(0xC8, 0xD4, 0xE4);
const QColor kBorde(0x40, 0x50, 0x70);
} // namespace

EntraMerma::EntraMerma(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("EntraMerma"));
    m_separador = trebuc::Vb::separadorDecimal();

    Pic = new QLabel(this);
    Pic->setObjectName(QStringLiteral("Pic"));
    Pic->setGeometry(QRect(QPoint(0, 0), kPicture));

    Label1 = new QLabel(QStringLiteral("TXT0001"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->hide(); // its text is printed on the picture

    txMma = new QLineEdit(this);
    txMma->setObjectName(QStringLiteral("txMma"));
    txMma->setGeometry(kCaja);
    txMma->setAlignment(Qt::AlignRight);
    txMma->setFrame(false);
    txMma->setValidator(new FiltroCaracteres(
        [sep = m_separador](const QString& t) { return ValorMerma::Permitido(t, sep); }, txMma));
    txMma->installEventFilter(this);

    // Must run before Dibujo, which paints Label1's text: a text applied later would not reach the
    // picture.
    Literal::AplicarTextos(this);
    setFixedSize(kPicture);
    Pic->setPixmap(Dibujo());
    Transparencia::RecortarContenedor(Pic);
}

EntraMerma::~EntraMerma() = default;

QPixmap EntraMerma::Dibujo() const {
    QPixmap dibujo(kPicture);
    dibujo.fill(kFondo);
    QPainter p(&dibujo);
    // Smoothed edges would blend kFondo with the border into colours that belong to neither.
    p.setRenderHint(QPainter::Antialiasing, false);
    QPainterPath cara;
    // The 2-pixel pen straddles the path, so the shape keeps one pixel inside: across the 190
    // pixels its edges lie at 1 and 188 and the stroke covers 0 to 189.
    cara.addRoundedRect(QRectF(1, 1, kPicture.width() - 3, kPicture.height() - 3), 12, 12);
    p.fillPath(cara, kCara);
    p.setPen(QPen(kBorde, 2));
    p.drawPath(cara);
    // the caption, then the black frame round the box
    p.setPen(Qt::black);
    p.setFont(font());
    p.drawText(QRect(2, 2, kPicture.width() - 4, kCaja.top() - 2), Qt::AlignLeft | Qt::AlignTop,
               Label1->text());
    // The lines fall at x 95 and 172, just outside the box's 96 to 171, so txMma does not cover
    // them.
    p.drawRect(kCaja.adjusted(-1, -1, 0, 0));
    return dibujo;
}

bool EntraMerma::Accion(int16_t& X, int altoPanelBase, QWidget* amo) {
    QPointer<QWidget> elAmo(amo);
    // The event loop of exec may see the owner destroyed, and this dialog with it as its child;
    // the pointers then turn null and X stays as it was.
    QPointer<EntraMerma> f(new EntraMerma(amo ? amo->window() : nullptr));
    f->txMma->setText(ValorMerma::Texto(X, f->m_separador));
    const QScreen* pantalla = amo && amo->screen() ? amo->screen() : QGuiApplication::primaryScreen();
    if (pantalla) f->move(ValorMerma::Sitio(pantalla->geometry(), f->size(), altoPanelBase));
    f->txMma->setFocus();
    f->txMma->selectAll();
    f->exec();
    bool aceptada = false;
    if (f) {
        aceptada = f->m_aceptada;
        if (aceptada) X = f->m_valor;
        delete f.data();
    }
    if (elAmo && elAmo->isVisible()) elAmo->window()->activateWindow();
    return aceptada;
}

bool EntraMerma::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txMma) {
        if (event->type() == QEvent::KeyPress) {
            switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                if (ValorMerma::Validar(txMma->text(), m_separador, m_valor)) {
                    m_aceptada = true;
                    hide(); // ends the wait in Accion
                }
                // Swallowed for a refused value too, so the key does not reach QDialog's own
                // handling.
                return true;
            case Qt::Key_Escape:
                m_aceptada = false;
                hide();
                return true;
            default:
                break;
            }
        } else if (event->type() == QEvent::FocusIn) {
            txMma->selectAll();
            // a click places the caret after the focus arrives
            QTimer::singleShot(0, txMma, [c = txMma] {
                if (c->hasFocus()) c->selectAll();
            });
        }
    }
    return QDialog::eventFilter(watched, event);
}

void EntraMerma::mousePressEvent(QMouseEvent* event) {
    // a click on the window's own surface shapes the picture box too
    Transparencia::RecortarImagen(Pic);
    QDialog::mousePressEvent(event);
}
