/*
 * Runs the ticket mask editor: fields and text lines are dragged between a tabbed palette and a
 * scrolling sheet of paper. The model holds the lines, field places, formats and paper height, and
 * the widgets only mirror it. Cargar fills the model, the boxes and the mouse handling change it,
 * and Repintar puts every label back where the model says. Leaving by Aceptar or GuardarComo
 * stores the composed text and sets a flag, which EdicionMsk reads after the dialog closes to hand
 * the result to its caller; no mask is written to disk here.
 */
#include "printing/forms/edimask.h"

#include "compat/fonts/fixedpitch.h"
#include "printing/formatosimpresion.h"
#include "printing/forms/edunalin.h"
#include "startup/catalogotextos.h"
#include "startup/serviciomensajes.h"
#include "ui/toolkit/aplicartextos.h"
#include "ui/toolkit/colocardialogo.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <algorithm>

namespace {

constexpr int kColumnasPaleta = 6;
// Width of one palette slot, in character cells; ColocarPaleta uses it to decide how many slots
// fit side by side.
constexpr int kCeldasPaleta = 21;
constexpr int kAnchoPanel = 250; // boxes and buttons right of the palette
constexpr int kRegla = 24;
constexpr int kBarra = 16;
constexpr int kColumnaGuia = 35;

// The field codes on each palette page; a code's index in its list is its slot on that page. Each
// code from 0 to 93 stands in exactly one list. A code left out would be sent to page 0 by
// PaginaDeCampo with index -1, and ColocarPaleta would then place its label outside the visible
// page, so a new field needs an entry here.
const QList<QList<int>>& Paginas() {
    static const QList<QList<int>> paginas = [] {
        QList<QList<int>> p(4);
        p[0] = {0, 1, 2, 3, 4, 5, 14, 15, 16, 17, 18, 19, 20, 25, 26, 27, 85, 86};
        for (int c = 6; c <= 13; ++c)
            p[1] << c;
        p[1] << 21 << 23;
        for (int c = 28; c <= 42; ++c)
            p[1] << c;
        p[1] << 93;
        for (int c = 43; c <= 84; ++c)
            p[2] << c;
        p[3] = {22, 24, 87, 88, 89, 90, 91, 92};
        return p;
    }();
    return paginas;
}

// A ruler drawn by its owner.
class Regla : public QWidget {
public:
    Regla(QWidget* parent, std::function<void(QPainter&)> pintar)
        : QWidget(parent), m_pintar(std::move(pintar)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        m_pintar(p);
    }

private:
    std::function<void(QPainter&)> m_pintar;
};

// The paper, with the guide at the right edge of column 35.
class Papel : public QWidget {
public:
    Papel(QWidget* parent, const EdiMaskModelo& m) : QWidget(parent), m_modelo(m) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setPen(Qt::lightGray);
        // The cell width is read from the model at each paint, so the guide agrees with the
        // columns Repintar uses: with cells 8 pixels wide it stands at x 280.
        const int x = kColumnaGuia * m_modelo.AnchoCelda();
        p.drawLine(x, 0, x, height());
    }

private:
    const EdiMaskModelo& m_modelo;
};

QLabel* Etiqueta(QWidget* parent, const QString& nombre) {
    auto* l = new QLabel(parent);
    l->setObjectName(nombre);
    // Mask text may hold "<" and ">"; plain format keeps a label from taking it for rich text. The
    // object name matters too, as resizeEvent finds the numbered captions by it.
    l->setTextFormat(Qt::PlainText);
    return l;
}

} // namespace

int EdiMask::PaginaDeCampo(int codigo) {
    for (int p = 0; p < Paginas().size(); ++p)
        if (Paginas().at(p).contains(codigo)) return p;
    return 0;
}

EdiMask::EdiMask(QWidget* parent) : QDialog(parent), m_modelo(FormatosImpresion::ServiciosMascaraActuales()) {
    setObjectName(QStringLiteral("EdiMask"));
    setWindowTitle(QStringLiteral("TXT0000"));
    // Courier, the tickets' font, or the station's fixed-pitch stand-in for it, one character to a
    // cell of the ruler
    const QFont letra = FixedPitch::CellFont(QStringLiteral("Courier New"), 10);
    setFont(letra);
    const QFontMetrics fm(letra);
    // A tenth of a text line in pixels, rounded up so that ten of them are never lower than the
    // font: a font 16 high gives 2, hence lines of 20. Vertical positions in the model count these
    // tenths.
    const int decima = std::max(1, (fm.height() + 9) / 10);
    m_modelo.setMedidas(std::max(1, qRound(QFontMetricsF(letra).horizontalAdvance(QLatin1Char(' ')))), decima);
    const int altoLinea = 10 * decima;
    const int celda = m_modelo.AnchoCelda();

    Carpeta = new QTabWidget(this);
    Carpeta->setObjectName(QStringLiteral("Carpeta"));
    QList<QWidget*> paginas;
    for (int p = 0; p < 4; ++p) {
        auto* w = new QWidget;
        paginas << w;
        Carpeta->addTab(w, QStringLiteral("-%1-").arg(p + 1));
    }
    // The home slots all stand at 0,0 until resizeEvent has ColocarPaleta compute them. The labels
    // are appended in code order, so an index in campo is the field code; eventFilter and Informar
    // depend on that.
    m_casa.resize(kCamposTicket);
    for (int codigo = 0; codigo < kCamposTicket; ++codigo) {
        const int pagina = PaginaDeCampo(codigo);
        const int i = static_cast<int>(Paginas().at(pagina).indexOf(codigo));
        QLabel* l = Etiqueta(paginas.at(pagina), QStringLiteral("campo%1").arg(codigo));
        l->setFont(letra); // kept as it moves between the palette and the paper
        l->setAutoFillBackground(true);
        l->setStyleSheet(QStringLiteral("background: #ffffc0; color: black;"));
        // Tracking delivers moves with no button held, which Informar needs to describe the field
        // under the pointer.
        l->setMouseTracking(true);
        l->installEventFilter(this);
        (void)i;
        campo << l;
    }

    auto caja = [this](const QString& nombre) {
        auto* e = new QLineEdit(this);
        e->setObjectName(nombre);
        return e;
    };
    Cops = caja(QStringLiteral("Cops"));
    // The validator only limits what can be typed; an empty box or "0" still gets through and is
    // left for PuedeGuardar to judge.
    Cops->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), Cops));
    fmtFch = caja(QStringLiteral("fmtFch"));
    fmtHor = caja(QStringLiteral("fmtHor"));
    fmtCod = caja(QStringLiteral("fmtCod"));
    fmtPes = caja(QStringLiteral("fmtPes"));
    opAjLin = new QRadioButton(QStringLiteral("TXT0008"), this);
    opAjLin->setObjectName(QStringLiteral("opAjLin"));
    opAjUpa = new QRadioButton(QStringLiteral("TXT0009"), this);
    opAjUpa->setObjectName(QStringLiteral("opAjUpa"));
    opAjLin->setChecked(true);
    auto boton = [this](const QString& nombre, const QString& titulo) {
        auto* b = new QPushButton(titulo, this);
        b->setObjectName(nombre);
        // Without this, Enter in one of the text boxes would press a button of the dialog.
        b->setAutoDefault(false);
        return b;
    };
    OtraLin = boton(QStringLiteral("OtraLin"), QStringLiteral("+"));
    Acepto = boton(QStringLiteral("Acepto"), QString());
    Abandon = boton(QStringLiteral("Abandon"), QStringLiteral("X"));
    SaveAs = boton(QStringLiteral("SaveAs"), QStringLiteral("..."));
    lblalto = Etiqueta(this, QStringLiteral("lblalto"));
    lbllin = Etiqueta(this, QStringLiteral("lbllin"));
    lblDescr = Etiqueta(this, QStringLiteral("lblDescr"));
    // The number in each caption's name follows the order of this list, and resizeEvent pairs
    // captions and boxes by that name; reordering the list would put captions beside the wrong
    // boxes.
    int n = 1;
    for (const QString& titulo :
         {QStringLiteral("TXT0001"), QStringLiteral("TXT0002"), QStringLiteral("TXT0003"),
          QStringLiteral("TXT0004"), QStringLiteral("TXT0005"), QStringLiteral("TXT0006"),
          QStringLiteral("TXT0007")})
        Etiqueta(this, QStringLiteral("Label%1").arg(n++))->setText(titulo);

    Tablero = new QWidget(this);
    Tablero->setObjectName(QStringLiteral("Tablero"));
    // Base is the viewport and papel its child, so Qt clips the paper to it and scrolling is no
    // more than moving the paper to another position.
    Base = new QWidget(Tablero);
    Base->setObjectName(QStringLiteral("Base"));
    Base->setAutoFillBackground(true);
    Base->setStyleSheet(QStringLiteral("#Base { background: gray; }"));
    Base->setMouseTracking(true);
    Base->installEventFilter(this);
    papel = new Papel(Base, m_modelo);
    papel->setObjectName(QStringLiteral("papel"));
    papel->setMouseTracking(true);
    papel->installEventFilter(this);
    ReglaH = new Regla(Tablero, [this](QPainter& p) {
        const int c = m_modelo.AnchoCelda();
        // The ruler and the viewport start at the same x, so the paper's offset can be used
        // unchanged and the marks scroll with it. Marks are 24 pixels long at every tenth column,
        // 12 at every fifth and 6 elsewhere.
        const int x0 = papel->x();
        for (int i = 0; i <= EdiMaskModelo::kColumnas; ++i) {
            const int x = x0 + i * c;
            const int largo = i % 10 == 0 ? kRegla : i % 5 == 0 ? kRegla / 2 : kRegla / 4;
            p.drawLine(x, kRegla - largo, x, kRegla);
            if (i % 10 == 0 && i > 0)
                p.drawText(QRect(x - 40, 0, 38, kRegla / 2), Qt::AlignRight, QString::number(i));
        }
    });
    ReglaH->setObjectName(QStringLiteral("ReglaH"));
    ReglaV = new Regla(Tablero, [this](QPainter& p) {
        // 2.4 tenths of a line to the millimetre
        const double mm = m_modelo.AltoDecima() * 60.0 / 25.0;
        const int y0 = papel->y();
        for (int i = 0; y0 + i * mm <= ReglaV->height(); ++i) {
            // Each mark is rounded from its own exact distance, so the error never builds up. With
            // tenths of 2 pixels a millimetre is 4.8: mark 3 falls at 14 and mark 10 at 48, where
            // the figure 1 counts centimetres.
            const int y = y0 + static_cast<int>(std::lround(i * mm));
            const int largo = i % 10 == 0 ? kRegla : i % 5 == 0 ? kRegla / 2 : kRegla / 4;
            p.drawLine(kRegla - largo, y, kRegla, y);
            if (i % 10 == 0 && i > 0)
                p.drawText(QRect(0, y - 12, kRegla - 2, 12), Qt::AlignLeft, QString::number(i / 10));
        }
    });
    ReglaV->setObjectName(QStringLiteral("ReglaV"));
    ScrH = new QScrollBar(Qt::Horizontal, Tablero);
    ScrH->setObjectName(QStringLiteral("ScrH"));
    ScrV = new QScrollBar(Qt::Vertical, Tablero);
    ScrV->setObjectName(QStringLiteral("ScrV"));
    // Half a text line per step and five lines per page; sideways it is one column and ten.
    ScrV->setSingleStep(5 * decima);
    ScrV->setPageStep(50 * decima);
    ScrH->setSingleStep(celda);
    ScrH->setPageStep(10 * celda);
    connect(ScrH, &QScrollBar::valueChanged, this, &EdiMask::Desplazar);
    connect(ScrV, &QScrollBar::valueChanged, this, &EdiMask::Desplazar);

    // Each keystroke goes straight to the model, so saving reads the model and never the boxes.
    connect(Cops, &QLineEdit::textChanged, this, [this](const QString& s) { m_modelo.setCops(s); });
    connect(fmtFch, &QLineEdit::textChanged, this,
            [this](const QString& s) { m_modelo.setFmtFch(s), Repintar(); });
    connect(fmtHor, &QLineEdit::textChanged, this,
            [this](const QString& s) { m_modelo.setFmtHor(s), Repintar(); });
    connect(fmtCod, &QLineEdit::textChanged, this,
            [this](const QString& s) { m_modelo.setFmtCod(s), Repintar(); });
    connect(fmtPes, &QLineEdit::textChanged, this, [this](const QString& s) { m_modelo.setFmtPes(s); });
    connect(OtraLin, &QPushButton::clicked, this, &EdiMask::NuevaLinea);
    connect(Acepto, &QPushButton::clicked, this, &EdiMask::Aceptar);
    connect(Abandon, &QPushButton::clicked, this, &EdiMask::Abandonar);
    connect(SaveAs, &QPushButton::clicked, this, &EdiMask::GuardarComo);

    // Returns an empty name when the operator cancels or the chosen folder does not exist;
    // GuardarComo takes both as a cancelled request. A name typed without a suffix gets MSK.
    PedirNombre = [](QWidget* amo, const QString& actual) {
        QFileDialog d(amo, Literal::ObtenerTexto(275), actual,
                      Literal::ObtenerTexto(276) + QStringLiteral(" (*.MSK)"));
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setFileMode(QFileDialog::AnyFile);
        d.setDefaultSuffix(QStringLiteral("MSK"));
        d.setOption(QFileDialog::ReadOnly, false);
        if (!actual.isEmpty()) d.selectFile(actual);
        if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return QString();
        const QString elegido = d.selectedFiles().first();
        return QFileInfo(elegido).dir().exists() ? elegido : QString();
    };

    Pitar = [] { QApplication::beep(); };

    // The outline that follows a drag belongs to the dialog and not to the paper, as it has to
    // cross from the palette to the paper without being clipped. It lets mouse events through to
    // whatever lies under it.
    Fantasma = Etiqueta(this, QStringLiteral("Fantasma"));
    Fantasma->setFrameShape(QFrame::Box);
    Fantasma->setAttribute(Qt::WA_TransparentForMouseEvents);
    Fantasma->hide();

    Literal::AplicarTextos(this);
    Carpeta->setCurrentIndex(0);
    resize(1100, 700);
    Repintar();
}

EdiMask::~EdiMask() = default;

// Edits a mask modally, leaving altoPanel pixels free at the bottom of the primary screen: a
// height of 1080 with a panel of 60 gives a zone of 1020, and neither figure goes below 200. Nom
// and txt are both input and output, and they stay untouched unless the mask was accepted.
bool EdiMask::EdicionMsk(QString& Nom, QByteArray& txt, int altoPanel) {
    EdiMask f;
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect r = s->geometry();
        f.resize(r.width(), std::max(200, r.height() - altoPanel - 2));
        f.move(r.topLeft()); // the frame's corner
        f.m_zona = QRect(r.x(), r.y(), r.width(), std::max(200, r.height() - altoPanel));
    }
    f.Cargar(Nom, txt);
    f.exec();
    if (!f.m_aceptado) return false;
    txt = f.m_resultado;
    Nom = f.m_nom;
    return true;
}

void EdiMask::Cargar(const QString& nom, const QByteArray& txt) {
    m_nom = nom;
    // The bytes are kept as received, because Abandonar compares them with the text composed from
    // the model to see whether anything changed.
    m_inicial = txt;
    m_aceptado = false;
    setWindowTitle(nom.isEmpty() ? Literal::ObtenerTexto(202) : QFileInfo(nom).completeBaseName());
    SaveAs->setEnabled(!nom.isEmpty());
    m_modelo.CargarMascara(txt);
    // The values come from the model; without the blockers each setText would send its text back
    // to the model, and three of them would repaint a half-filled editor.
    const QSignalBlocker b1(Cops), b2(fmtFch), b3(fmtHor), b4(fmtCod), b5(fmtPes);
    Cops->setText(m_modelo.Cops());
    fmtFch->setText(m_modelo.fmtFch());
    fmtHor->setText(m_modelo.fmtHor());
    fmtCod->setText(m_modelo.fmtCod());
    fmtPes->setText(m_modelo.fmtPes());
    Carpeta->setCurrentIndex(0);
    Repintar();
}

// ---- drawing ----

void EdiMask::Repintar() {
    const int celda = m_modelo.AnchoCelda();
    const int decima = m_modelo.AltoDecima();
    const auto& lineas = m_modelo.Lineas();
    // Line labels are only ever added, and a label's index is its line's index in the model. A
    // deleted line keeps its place there, marked borrada, so its label is hidden and the indices
    // after it do not shift. Labels left over from a longer mask are hidden in the same way.
    while (ctlin.size() < lineas.size()) {
        QLabel* l = Etiqueta(papel, QStringLiteral("ctlin%1").arg(ctlin.size() + 1));
        // a label made once the editor shows does not take the editor's font by itself
        l->setFont(font());
        l->setMouseTracking(true);
        l->installEventFilter(this);
        ctlin << l;
    }
    for (qsizetype i = 0; i < ctlin.size(); ++i) {
        QLabel* l = ctlin.at(i);
        if (i >= lineas.size() || lineas.at(i).borrada) {
            l->hide();
            continue;
        }
        l->setText(lineas.at(i).texto);
        // The position counts tenths of a line: position 25 with tenths of 2 pixels gives y 50 and
        // a height of 20. A line label spans the full paper width, even when its text is short.
        l->setGeometry(0, lineas.at(i).posicion * decima, EdiMaskModelo::kColumnas * celda, 10 * decima);
        l->show();
        // Lines go to the bottom and fields to the top, so a field lying on a line is the one that
        // is seen and that takes the click.
        l->lower();
    }
    for (int codigo = 0; codigo < kCamposTicket; ++codigo) {
        QLabel* l = campo.at(codigo);
        const int linea = m_modelo.LineaDelCampo(codigo);
        const QString mnemonico = m_modelo.Mnemonico(codigo);
        // A field without a line lives on its palette page in its home slot; one with a line is a
        // child of the paper. The parent is changed only when it differs.
        if (linea < 0) {
            QWidget* pagina = Carpeta->widget(PaginaDeCampo(codigo));
            if (l->parentWidget() != pagina) l->setParent(pagina);
            l->setText(mnemonico);
            l->setGeometry(
                QRect(m_casa.at(codigo), QSize(std::max(1, int(mnemonico.size())) * celda, 10 * decima)));
        } else {
            const CampoMascara* c = m_modelo.Campo(codigo);
            if (l->parentWidget() != papel) l->setParent(papel);
            l->setText(mnemonico.left(c->ancho));
            // Columns count from 1: column 5 with cells of 8 pixels starts at x 31, one pixel left
            // of the cell's edge. The mnemonic is cut to the field's width in characters so that
            // the label shows the room the field takes.
            l->setGeometry((c->columna - 1) * celda - 1, lineas.at(linea).posicion * decima, c->ancho * celda,
                           10 * decima);
        }
        // setParent hides a widget, so a label that has just moved between palette and paper must
        // be shown again.
        l->show();
        l->raise();
    }
    // The paper gets its new size before Colocar runs, since the scroll ranges are worked out from
    // it.
    papel->resize(EdiMaskModelo::kColumnas * celda, std::max(1, m_modelo.AltoPapel()) * decima);
    lblalto->setText(QString::number(m_modelo.AltoPapel()));
    Colocar();
}

void EdiMask::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const int celda = m_modelo.AnchoCelda();
    const int altoLinea = 10 * m_modelo.AltoDecima();
    const int anchoCarpeta = std::max(100, width() - kAnchoPanel - 12);
    // every field of a page within reach: fewer columns on a narrow screen, more rows
    const int filasPaleta = ColocarPaleta(anchoCarpeta);
    const int altoCarpeta = std::max(8, filasPaleta) * altoLinea + 40;
    Carpeta->setGeometry(4, 4, anchoCarpeta, altoCarpeta);
    (void)celda;
    const int x = width() - kAnchoPanel - 4;
    const int fila = 26;
    // Puts a named caption 140 pixels wide at the left of the side panel and its box in the 108
    // that remain; a caption that is not found is passed over.
    auto par = [&](const char* etiqueta, QWidget* w, int y) {
        if (auto* l = findChild<QLabel*>(QLatin1String(etiqueta))) l->setGeometry(x, y, 140, fila - 2);
        w->setGeometry(x + 142, y, kAnchoPanel - 142, fila - 2);
    };
    par("Label3", Cops, 4);
    par("Label4", fmtFch, 4 + fila);
    par("Label7", fmtHor, 4 + 2 * fila);
    par("Label5", fmtCod, 4 + 3 * fila);
    par("Label6", fmtPes, 4 + 4 * fila);
    opAjLin->setGeometry(x, 4 + 5 * fila, kAnchoPanel, fila - 2);
    opAjUpa->setGeometry(x, 4 + 6 * fila, kAnchoPanel, fila - 2);
    const int yb = 4 + 7 * fila;
    // Four buttons with gaps of 4 share the panel: each is 59 wide, 248 of the 250 pixels in all.
    const int ab = (kAnchoPanel - 12) / 4;
    OtraLin->setGeometry(x, yb, ab, fila);
    Acepto->setGeometry(x + (ab + 4), yb, ab, fila);
    SaveAs->setGeometry(x + 2 * (ab + 4), yb, ab, fila);
    Abandon->setGeometry(x + 3 * (ab + 4), yb, ab, fila);
    // The information row goes below whichever reaches lower, the tabs or the column of buttons.
    const int yi = std::max(altoCarpeta, yb + fila) + 8;
    par("Label1", lbllin, yi - 0);
    if (auto* l = findChild<QLabel*>(QStringLiteral("Label2"))) l->setGeometry(4, yi, 80, fila - 2);
    lblalto->setGeometry(86, yi, 80, fila - 2);
    lblDescr->setGeometry(170, yi, std::max(10, x - 174), fila - 2);
    Tablero->setGeometry(4, yi + fila, width() - 8, std::max(40, height() - yi - fila - 4));
    ReglaH->setGeometry(kRegla, 0, Tablero->width() - kRegla - kBarra, kRegla);
    ReglaV->setGeometry(0, kRegla, kRegla, Tablero->height() - kRegla - kBarra);
    Base->setGeometry(kRegla, kRegla, Tablero->width() - kRegla - kBarra,
                      Tablero->height() - kRegla - kBarra);
    ScrV->setGeometry(Tablero->width() - kBarra, kRegla, kBarra, Base->height());
    ScrH->setGeometry(kRegla, Tablero->height() - kBarra, Base->width(), kBarra);
    Colocar();
}

// Computes every field's home slot and returns the rows of the fullest page, so that one tab
// height serves all pages. With 838 pixels and cells of 8, a slot is 168 wide and 822 / 168 gives
// 4 columns; the page of 42 fields then needs 11 rows. Fields on the paper get their slot too,
// ready for their return, but only labels still on the palette are moved.
int EdiMask::ColocarPaleta(int anchoCarpeta) {
    const int celda = m_modelo.AnchoCelda();
    const int altoLinea = 10 * m_modelo.AltoDecima();
    const int columnas =
        std::clamp((anchoCarpeta - 16) / std::max(1, kCeldasPaleta * celda), 1, kColumnasPaleta);
    int filas = 0;
    for (int codigo = 0; codigo < kCamposTicket; ++codigo) {
        const int i = static_cast<int>(Paginas().at(PaginaDeCampo(codigo)).indexOf(codigo));
        m_casa[codigo] = QPoint(4 + (i % columnas) * kCeldasPaleta * celda, 4 + (i / columnas) * altoLinea);
        filas = std::max(filas, i / columnas + 1);
        QLabel* l = campo.value(codigo);
        if (l && m_modelo.LineaDelCampo(codigo) < 0) l->move(m_casa.at(codigo));
    }
    return filas;
}

void EdiMask::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // sized by its inside: the frame would push its right edge off the screen
    ColocarDialogo::EncajarEnZona(this, m_zona);
}

// Another window may have covered the rulers.
void EdiMask::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        ReglaH->update();
        ReglaV->update();
    }
}

// Scroll ranges follow the paper and the viewport.
void EdiMask::Colocar() {
    // A new range can change a bar's value and so call Desplazar through the signal, but an
    // unchanged value sends nothing. The call at the end covers that case, where the paper or
    // viewport has a new size all the same.
    ScrV->setRange(0, static_cast<int>(EdiMaskModelo::RangoScroll(papel->height(), Base->height())));
    ScrH->setRange(0, static_cast<int>(EdiMaskModelo::RangoScroll(papel->width(), Base->width())));
    Desplazar();
}

void EdiMask::Desplazar() {
    papel->move(
        static_cast<int>(EdiMaskModelo::DesplazamientoScroll(papel->width(), Base->width(), ScrH->value())),
        static_cast<int>(
            EdiMaskModelo::DesplazamientoScroll(papel->height(), Base->height(), ScrV->value())));
    // The rulers take their origin from the paper's position, so they are redrawn after the move.
    ReglaH->update();
    ReglaV->update();
}

// ---- mouse ----

QLabel* EdiMask::CampoEnPapel(QPoint global, int excepto) const {
    for (int codigo = 0; codigo < kCamposTicket; ++codigo) {
        QLabel* l = campo.at(codigo);
        // Palette labels are skipped before the geometry test, because their coordinates belong to
        // another parent and could match by chance. Passing -1 as excepto leaves out no field.
        if (codigo == excepto || l->parentWidget() != papel) continue;
        if (l->geometry().contains(papel->mapFromGlobal(global))) return l;
    }
    return nullptr;
}

int EdiMask::LineaEn(QPoint global) const {
    const QPoint p = papel->mapFromGlobal(global);
    // Where lines overlap, the one with the highest index wins. Hidden labels, those of deleted
    // lines among them, cannot be hit.
    for (qsizetype i = ctlin.size() - 1; i >= 0; --i)
        if (ctlin.at(i)->isVisible() && ctlin.at(i)->geometry().contains(p)) return static_cast<int>(i);
    return -1;
}

bool EdiMask::EnBandaAlto(QPoint global) const {
    const QPoint p = papel->mapFromGlobal(global);
    // The band for resizing runs from the paper's last pixel row to 3 below it: for a height of
    // 400, from 399 to 403. Most of it lies on the viewport, so callers test for both widgets.
    return p.x() >= 0 && p.x() < papel->width() && p.y() >= papel->height() - 1 &&
           p.y() <= papel->height() + 3;
}

void EdiMask::Informar(QObject* sobre) {
    // Anything that is not a label casts to null, which neither list holds, so both indices become
    // -1 and the texts are cleared.
    const int codigo = static_cast<int>(campo.indexOf(qobject_cast<QLabel*>(sobre)));
    const int linea = static_cast<int>(ctlin.indexOf(qobject_cast<QLabel*>(sobre)));
    if (codigo >= 0) {
        const int l = m_modelo.LineaDelCampo(codigo);
        lbllin->setText(l >= 0 ? QString::number(m_modelo.Lineas().at(l).posicion) : QString());
        lblDescr->setText(m_modelo.NombreLargo(codigo));
    } else if (linea >= 0) {
        lbllin->setText(QString::number(m_modelo.Lineas().at(linea).posicion));
        lblDescr->clear();
    } else {
        lbllin->clear();
        lblDescr->clear();
    }
}

// Handles the mouse for the paper, the viewport and all labels. A press starts either a height
// change or a drag, moves continue it and the release ends it, with the state kept in
// m_redimensionando and m_arrastre. Returning true stops the event from reaching the widget or its
// parents.
bool EdiMask::eventFilter(QObject* watched, QEvent* event) {
    const auto tipo = event->type();
    if (tipo != QEvent::MouseButtonPress && tipo != QEvent::MouseMove && tipo != QEvent::MouseButtonRelease &&
        tipo != QEvent::MouseButtonDblClick)
        return QDialog::eventFilter(watched, event);
    auto* e = static_cast<QMouseEvent*>(event);
    const QPoint global = e->globalPosition().toPoint();
    auto* w = static_cast<QWidget*>(watched);
    const int codigo = static_cast<int>(campo.indexOf(qobject_cast<QLabel*>(w)));
    const int linea = static_cast<int>(ctlin.indexOf(qobject_cast<QLabel*>(w)));

    if (tipo == QEvent::MouseButtonDblClick) {
        if (linea >= 0 && e->button() == Qt::LeftButton) {
            EditarLinea(linea);
            return true;
        }
        return false;
    }
    // A press of another button passes this test and the move branch, and is turned away by the
    // button check of the release part.
    if (tipo == QEvent::MouseButtonPress && e->button() == Qt::LeftButton) {
        if ((w == papel || w == Base) && EnBandaAlto(global)) {
            m_redimensionando = true;
            return true;
        }
        if (codigo >= 0 || linea >= 0) {
            m_arrastre = codigo >= 0 ? Arrastre::Campo : Arrastre::Linea;
            m_arrastrado = codigo >= 0 ? codigo : linea;
            // The grab point is measured inside the label; the outline and the drop both subtract
            // it to recover the label's corner from the pointer.
            m_agarre = e->position().toPoint();
            auto* l = static_cast<QLabel*>(w);
            Fantasma->setText(l->text());
            Fantasma->resize(l->size());
            MoverFantasma(global);
            Fantasma->show();
            Fantasma->raise();
            return true;
        }
        return false;
    }
    if (tipo == QEvent::MouseMove) {
        // Until the release Qt sends the moves to the widget that was pressed, wherever the
        // pointer is, so the stored state decides here and not the widget.
        if (m_redimensionando) {
            if (!m_modelo.ArrastrarAltoPapel(papel->mapFromGlobal(global).y())) Pitar();
            // Only the paper and its figure follow during the drag; the full repaint with its
            // scroll ranges waits for the release.
            papel->resize(papel->width(), std::max(1, m_modelo.AltoPapel()) * m_modelo.AltoDecima());
            lblalto->setText(QString::number(m_modelo.AltoPapel()));
            return true;
        }
        if (m_arrastre != Arrastre::Nada) {
            MoverFantasma(global);
            return true;
        }
        // both, as the paper would show the viewport's cursor it inherits
        if ((w == papel || w == Base) && EnBandaAlto(global)) {
            papel->setCursor(Qt::SizeVerCursor);
            Base->setCursor(Qt::SizeVerCursor);
        } else {
            papel->unsetCursor();
            Base->unsetCursor();
        }
        Informar(w);
        // a label's move would go on to the paper under it, which clears what was just shown
        return codigo >= 0 || linea >= 0;
    }
    // release
    if (e->button() != Qt::LeftButton) return false;
    if (m_redimensionando) {
        m_redimensionando = false;
        m_modelo.SoltarAltoPapel();
        Repintar();
        return true;
    }
    if (m_arrastre != Arrastre::Nada) {
        Soltar(global);
        return true;
    }
    return false;
}

void EdiMask::Soltar(QPoint global) {
    // The drag state is cleared before the drop is carried out, so nothing run from there finds a
    // drag still in progress.
    const Arrastre que = std::exchange(m_arrastre, Arrastre::Nada);
    const int cual = std::exchange(m_arrastrado, -1);
    Fantasma->hide();
    if (que == Arrastre::Campo)
        SoltarCampo(cual, global);
    else
        SoltarLinea(cual, global);
    Repintar();
}

// The outline keeps the grab point under the pointer.
void EdiMask::MoverFantasma(QPoint global) {
    Fantasma->move(mapFromGlobal(global) - m_agarre);
}

void EdiMask::SoltarCampo(int codigo, QPoint global) {
    // The tests go from the outside in: palette, outside the viewport, a field, a line, and last
    // the empty ground. The pointer chooses the target, while the label's corner gives the column:
    // a pointer at x 100 that grabbed the label 12 pixels in counts as 88.
    if (Carpeta->rect().contains(Carpeta->mapFromGlobal(global))) {
        // on the palette, or on a palette label: home again
        m_modelo.DevolverCampo(codigo);
        return;
    }
    if (!Base->rect().contains(Base->mapFromGlobal(global))) return;
    const QPoint borde = papel->mapFromGlobal(global) - m_agarre; // the dropped label's corner
    const int columna = m_modelo.ColumnaDeX(borde.x());
    // The dragged label stays in its old place under the outline, so a short move ends on the
    // field itself; passing -1 lets that be found and treated as a shift within its own line.
    if (QLabel* otro = CampoEnPapel(global, -1)) {
        // only a field dropped on its own label moves; on another one nothing happens
        if (otro == campo.at(codigo)) m_modelo.PonerCampo(codigo, columna, 0, m_modelo.LineaDelCampo(codigo));
        return;
    }
    const int linea = LineaEn(global);
    if (linea >= 0) {
        m_modelo.PonerCampo(codigo, columna, 0, linea);
        return;
    }
    const QPoint p = papel->mapFromGlobal(global);
    // Only points left of or above the paper are refused; a drop in the viewport to the right or
    // below still makes a line. That line is created empty first, since placing the field needs
    // its index.
    if (p.x() < 0 || p.y() < 0) return;
    const int nueva = m_modelo.NuevaLinea(m_modelo.PosicionDeY(borde.y()), QString());
    m_modelo.PonerCampo(codigo, columna, 0, nueva);
}

void EdiMask::SoltarLinea(int linea, QPoint global) {
    // Dropping a line on the palette deletes it, and one dropped outside the viewport stays where
    // it was. On the paper the chosen radio button is passed on to the model; on the ground around
    // it the model has a separate move that takes no such choice.
    if (Carpeta->rect().contains(Carpeta->mapFromGlobal(global))) {
        m_modelo.BorrarLinea(linea);
        return;
    }
    if (!Base->rect().contains(Base->mapFromGlobal(global))) return;
    const QPoint borde = papel->mapFromGlobal(global) - m_agarre;
    const int posicion = m_modelo.PosicionDeY(borde.y());
    if (papel->rect().contains(papel->mapFromGlobal(global)))
        m_modelo.MoverLinea(linea, posicion, opAjLin->isChecked());
    else
        m_modelo.MoverLineaFuera(linea, posicion);
}

// ---- lines ----

void EdiMask::EditarLinea(int linea) {
    // Any drag is dropped before the modal line box opens, so a later release cannot move the
    // line. The box works on a copy of the text, and cancelling leaves the model alone; it is
    // opened at the line's own corner in dialog coordinates.
    m_arrastre = Arrastre::Nada;
    Fantasma->hide();
    QString s = m_modelo.Lineas().at(linea).texto;
    if (!EdUnaLin::EditarEllo(false, EdiMaskModelo::kColumnas, s, this,
                              ctlin.at(linea)->mapTo(this, QPoint(0, 0))))
        return;
    m_modelo.CambiarTextoLinea(linea, s);
    Repintar();
}

void EdiMask::NuevaLinea() {
    QString s;
    // The box opens over the last line's height of the paper, while the accepted text is added at
    // the position equal to the paper height, that is, from its lower edge on.
    const QPoint donde = papel->mapTo(this, QPoint(0, papel->height() - 10 * m_modelo.AltoDecima()));
    if (!EdUnaLin::EditarEllo(true, EdiMaskModelo::kColumnas, s, this, donde)) return;
    m_modelo.NuevaLinea(m_modelo.AltoPapel(), s);
    Repintar();
}

// ---- leaving ----

bool EdiMask::PuedeGuardar() {
    // Asked before every save, and before the text is composed: agreeing to the second question
    // makes the model change through LimpiarSobredimension, and the composed text has to include
    // that. A bad copy count takes the operator back to its box.
    if (!m_modelo.CopiasValidas()) {
        MensajeModal(Literal::ObtenerTexto(110), BotonesMensaje::Exclamacion);
        Cops->setFocus();
        return false;
    }
    if (m_modelo.Sobredimension()) {
        const QString pregunta = Literal::ObtenerTexto(36) + Literal::ObtenerTexto(37) + QLatin1Char('\n') +
                                 Literal::ObtenerTexto(38);
        if (MensajeModal(pregunta, BotonesMensaje::AceptarCancelar + BotonesMensaje::Exclamacion) !=
            RespuestaMensaje::Aceptar)
            return false;
        m_modelo.LimpiarSobredimension();
    }
    return true;
}

void EdiMask::Aceptar() {
    if (!PuedeGuardar()) return;
    m_resultado = m_modelo.TextoMascara();
    m_aceptado = true;
    accept();
}

void EdiMask::Abandonar() {
    // The question comes only when the composed text differs from the loaded bytes. The base class
    // closes the dialog directly, with m_aceptado still false since Cargar.
    if (m_modelo.TextoMascara() != m_inicial &&
        MensajeModal(Literal::ObtenerTexto(201),
                     BotonesMensaje::AceptarCancelar + BotonesMensaje::Exclamacion) !=
            RespuestaMensaje::Aceptar)
        return;
    QDialog::reject();
}

void EdiMask::GuardarComo() {
    if (m_nom.isEmpty() || !PuedeGuardar()) return;
    const QString nombre = PedirNombre(this, m_nom);
    if (nombre.isEmpty()) return;
    // Only the name and the composed text change here; EdicionMsk passes both back to its caller.
    // A mask without a name cannot come this way, as Cargar disables the button and the first test
    // repeats the rule.
    m_nom = nombre;
    m_resultado = m_modelo.TextoMascara();
    setWindowTitle(QFileInfo(nombre).completeBaseName());
    m_aceptado = true;
    accept();
}

// Closing the window any other way abandons without a question.
void EdiMask::reject() {
    // QDialog brings both Escape and the window's close button here; with the flag down EdicionMsk
    // returns false and the caller's text stays as it was.
    m_aceptado = false;
    QDialog::reject();
}
