#include "printing/forms/edunalin.h"

#include "compat/fonts/fixedpitch.h"
#include "startup/catalogotextos.h"
#include "ui/toolkit/aplicartextos.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QValidator>
#include <algorithm>

namespace {

// The design, in pixels.
constexpr int kIzquierdaCaja = 8;
constexpr int kArribaCaja = 26;
constexpr int kAltoCaja = 24;
constexpr int kAlto = kArribaCaja + kAltoCaja + 8;
constexpr int kHolguraCaja = 24;         // beyond the width of lon digits
constexpr QPoint kDesplazamiento(4, 56); // from the given point to the window's corner, less the box's margin

} // namespace

// Refuses an edit that makes the text longer than the limit and longer than it was, so a longer
// text given to the box stays whole and can still be shortened. QLineEdit's own maximum length
// would cut it.
class LimiteLongitud : public QValidator {
public:
    explicit LimiteLongitud(QObject* parent) : QValidator(parent) {}
    void setLimite(int limite) { m_limite = limite; }
    void setLargoActual(qsizetype largo) { m_largoActual = largo; }
    State validate(QString& input, int&) const override {
        return input.size() <= m_limite || input.size() <= m_largoActual ? Acceptable : Invalid;
    }

private:
    int m_limite = 0;
    qsizetype m_largoActual = 0;
};

EdUnaLin::EdUnaLin(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("EdUnaLin"));
    setWindowTitle(QStringLiteral("TXT0001"));
    // the mask editor's fixed-pitch font
    setFont(FixedPitch::CellFont(QStringLiteral("Courier New"), 10));

    lbl = new QLabel(this);
    lbl->setObjectName(QStringLiteral("lbl"));
    lbl->setTextFormat(Qt::PlainText);
    lbl->setGeometry(kIzquierdaCaja, 4, 100, kArribaCaja - 6);

    Entrada = new QLineEdit(this);
    Entrada->setObjectName(QStringLiteral("Entrada"));
    Entrada->setGeometry(kIzquierdaCaja, kArribaCaja, 100, kAltoCaja);
    m_limite = new LimiteLongitud(Entrada);
    Entrada->setValidator(m_limite);
    connect(Entrada, &QLineEdit::textChanged, this,
            [this](const QString& t) { m_limite->setLargoActual(t.size()); });

    Literal::AplicarTextos(this);
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

EdUnaLin::~EdUnaLin() = default;

void EdUnaLin::Cargar(bool nva, int lon, const QString& s) {
    lbl->setText(Literal::ObtenerTexto(nva ? 154 : 155));
    lon = std::max(lon, 0);
    m_limite->setLimite(lon);
    m_limite->setLargoActual(s.size());
    Entrada->setText(s);
    Entrada->setCursorPosition(static_cast<int>(s.size()));
    const int anchoCaja =
        QFontMetrics(Entrada->font()).horizontalAdvance(QString(lon, QLatin1Char('0'))) + kHolguraCaja;
    Entrada->resize(anchoCaja, kAltoCaja);
    const int ancho = anchoCaja + 2 * Entrada->x();
    lbl->resize(ancho - 2 * Entrada->x(), lbl->height());
    setFixedSize(ancho, kAlto);
    m_aceptado = false;
}

void EdUnaLin::Colocar(QWidget* origen, QPoint punto) {
    const QPoint p = origen ? origen->mapToGlobal(punto) : punto;
    move(p.x() - Entrada->x() + kDesplazamiento.x(), p.y() + kDesplazamiento.y());
}

bool EdUnaLin::EditarEllo(bool nva, int lon, QString& s, QWidget* origen, QPoint punto) {
    QPointer<QWidget> amo(origen);
    QPointer<EdUnaLin> f(new EdUnaLin(origen ? origen->window() : nullptr));
    f->Cargar(nva, lon, s);
    f->Colocar(origen, punto);
    f->Entrada->setFocus();
    f->exec();
    bool aceptado = false;
    if (f) {
        aceptado = f->m_aceptado;
        if (aceptado) s = f->Entrada->text();
        delete f.data();
    }
    if (amo && amo->isVisible()) amo->window()->activateWindow();
    return aceptado;
}

void EdUnaLin::Cerrar(bool aceptado) {
    m_aceptado = aceptado;
    hide(); // ends the wait in EditarEllo
}

bool EdUnaLin::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Entrada && event->type() == QEvent::FocusIn) {
        // The line is edited where the caret stands: the box's own select-all on getting the
        // focus would let the first key replace the whole line.
        const bool seleccion = Entrada->hasSelectedText();
        Entrada->event(event);
        if (!seleccion && Entrada->hasSelectedText()) Entrada->deselect();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Cerrar(true);
            return true;
        case Qt::Key_Escape:
            Cerrar(false);
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}
