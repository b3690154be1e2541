/*
 * Builds a modal dialog that turns a word-processor mask's text into controls and back again.
 * Cargar parses the text into the boxes and the document label, the user changes them, and Aceptar
 * or GuardarComo rebuild the text through Texto and close the dialog. Choosing a document runs
 * from Cambiar to Tomar, and an old-format one takes a detour through ConversionDoc, whose signal
 * brings the result back to Tomar by way of Convertido. The label's text is the only record of the
 * chosen document. Editar hands the result to its caller only when m_aceptado is set.
 */
#include "printing/forms/edmaskwrd.h"

#include "compat/trebuc/codec1252.h"
#include "printing/conversiondoc.h"
#include "printing/formatosimpresion.h"
#include "printing/mascaraticket.h"
#include "printing/wordmerge.h"
#include "startup/catalogotextos.h"
#include "startup/mshellexecute.h"
#include "startup/programa.h"
#include "startup/serviciomensajes.h"
#include "ui/toolkit/aplicartextos.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

using namespace FormatosImpresion;

EdMaskWrd::EdMaskWrd(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("EdMaskWrd"));
    int y = 8;
    // The number gives both the text key and the object name: 2 makes TXT0002 and Label2. The
    // dialog owns the label, so no pointer is kept.
    auto etiqueta = [this](int n, int x, int y, int ancho) {
        auto* l = new QLabel(QStringLiteral("TXT%1").arg(n, 4, 10, QLatin1Char('0')), this);
        l->setObjectName(QStringLiteral("Label%1").arg(n));
        l->setGeometry(x, y, ancho, 22);
    };
    etiqueta(2, 8, y, 400);
    y += 24;
    lbNomWrd = new QLabel(this);
    lbNomWrd->setObjectName(QStringLiteral("lbNomWrd"));
    // Plain text keeps Qt from reading a path as markup. Documento returns this label's text as
    // the path itself.
    lbNomWrd->setTextFormat(Qt::PlainText);
    lbNomWrd->setFrameShape(QFrame::Panel);
    lbNomWrd->setFrameShadow(QFrame::Sunken);
    lbNomWrd->setGeometry(8, y, 400, 24);
    Cambio = new QPushButton(QStringLiteral("..."), this);
    Cambio->setObjectName(QStringLiteral("Cambio"));
    Cambio->setGeometry(414, y, 36, 24);
    // In a QDialog, Enter typed in a text box presses an auto-default button. Turning that off
    // here and on the other buttons keeps Enter from opening a file dialog or closing the window.
    Cambio->setAutoDefault(false);
    CallWrd = new QPushButton(QStringLiteral("W"), this);
    CallWrd->setObjectName(QStringLiteral("CallWrd"));
    CallWrd->setGeometry(454, y, 36, 24);
    CallWrd->setAutoDefault(false);
    y += 34;
    // Takes y by reference and moves it down 28 pixels per call, so the order of the calls below
    // is the order of the rows on screen.
    auto caja = [&](int n, const QString& nombre) {
        etiqueta(n, 8, y, 180);
        auto* e = new QLineEdit(this);
        e->setObjectName(nombre);
        e->setGeometry(192, y, 160, 24);
        y += 28;
        return e;
    };
    Cops = caja(3, QStringLiteral("Cops"));
    // At most two digits can be typed. The pattern also lets the box be empty, so PuedeAceptar
    // still has to check the count.
    Cops->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), Cops));
    fmtFch = caja(4, QStringLiteral("fmtFch"));
    fmtHor = caja(7, QStringLiteral("fmtHor"));
    fmtCod = caja(5, QStringLiteral("fmtCod"));
    fmtPes = caja(6, QStringLiteral("fmtPes"));
    y += 6;
    auto boton = [&](const QString& nombre, const QString& titulo, int x) {
        auto* b = new QPushButton(titulo, this);
        b->setObjectName(nombre);
        b->setGeometry(x, y, 76, 30);
        b->setAutoDefault(false);
        return b;
    };
    SaveAs = boton(QStringLiteral("SaveAs"), QStringLiteral("..."), 250);
    Acepto = boton(QStringLiteral("Acepto"), QString(), 330);
    Cancelo = boton(QStringLiteral("Cancelo"), QStringLiteral("X"), 410);
    // The height follows the running y: the first box is at 66, five rows of 28 lead to 206, the
    // gap makes 212 for the buttons, and the window is 250 high.
    setFixedSize(498, y + 38);

    Conversion = new ConversionDoc(this);
    connect(Conversion, &ConversionDoc::Terminada, this, &EdMaskWrd::Convertido);
    connect(Cambio, &QPushButton::clicked, this, &EdMaskWrd::Cambiar);
    connect(CallWrd, &QPushButton::clicked, this, [this] {
        // a mask may name its document from the program folder, as the printer reads it
        if (!Documento().isEmpty()) AbrirDocumento(WordMerge::RutaDocumento(Documento()));
    });
    connect(SaveAs, &QPushButton::clicked, this, &EdMaskWrd::GuardarComo);
    connect(Acepto, &QPushButton::clicked, this, &EdMaskWrd::Aceptar);
    connect(Cancelo, &QPushButton::clicked, this, &QDialog::reject);

    PedirDocumento = [](QWidget* amo, const QString& actual) {
        QFileDialog d(amo, Literal::ObtenerTexto(273), CarpetaPrograma(),
                      Literal::ObtenerTexto(274) + QStringLiteral(" (*.docx *.doc)"));
        d.setOption(QFileDialog::DontUseNativeDialog);
        d.setAcceptMode(QFileDialog::AcceptOpen);
        // a name that does not exist yet is a new document
        d.setFileMode(QFileDialog::AnyFile);
        d.setDefaultSuffix(QStringLiteral("docx"));
        if (!actual.isEmpty()) d.selectFile(actual);
        if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return QString();
        const QString elegido = d.selectedFiles().first();
        // The file may be missing but its folder must exist. Otherwise the answer is empty, which
        // Cambiar takes as a cancel.
        return QFileInfo(elegido).dir().exists() ? elegido : QString();
    };
    PedirNombre = [](QWidget* amo, const QString& actual) {
        QFileDialog d(amo, Literal::ObtenerTexto(275), CarpetaPrograma(),
                      Literal::ObtenerTexto(276) + QStringLiteral(" (*.MSK)"));
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setFileMode(QFileDialog::AnyFile);
        d.setDefaultSuffix(QStringLiteral("MSK"));
        if (!actual.isEmpty()) d.selectFile(actual);
        if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return QString();
        const QString elegido = d.selectedFiles().first();
        return QFileInfo(elegido).dir().exists() ? elegido : QString();
    };
    CrearDocumento = [](const QString& documento) { return WordMerge().NuevoDocumento(documento); };
    AbrirDocumento = [](const QString& documento) {
        EjecutarArchivo(documento, 3, QString(), QString(), QStringLiteral("open"));
    };

    Literal::AplicarTextos(this);
}

EdMaskWrd::~EdMaskWrd() = default;

bool EdMaskWrd::Editar(QString& Nom, QByteArray& txt, QWidget* amo) {
    EdMaskWrd f(amo);
    if (!f.Cargar(Nom, txt)) return false;
    f.move(128, 128);
    f.exec();
    // The dialog is a local that outlives exec, so its result can still be read here. Until this
    // test passes, the caller's variables are untouched.
    if (!f.m_aceptado) return false;
    txt = f.m_resultado;
    Nom = f.m_nom;
    return true;
}

bool EdMaskWrd::Cargar(const QString& nom, const QByteArray& txt) {
    // Empty text is a new mask and skips the check, so the boxes are filled from whatever the
    // header reader gives for an empty text.
    if (!txt.isEmpty() && !EsMascaraWord(txt)) return false;
    // The header reader works on a copy, so the caller's text stays as it was.
    QByteArray copia = txt;
    const AjustesMascara a = LeerCabeceraMascara(copia, ServiciosMascaraActuales());
    Cops->setText(QString::number(a.copias));
    fmtFch->setText(a.fechas);
    fmtHor->setText(a.horas);
    fmtCod->setText(a.codigos);
    fmtPes->setText(a.pesos);
    lbNomWrd->setText(a.word ? trebuc::Cp1252::decode(a.documento) : QString());
    m_nom = nom;
    m_aceptado = false;
    setWindowTitle(QFileInfo(nom).completeBaseName());
    return true;
}

QString EdMaskWrd::Documento() const {
    return lbNomWrd->text();
}

// ---- the document ----

void EdMaskWrd::Cambiar() {
    // One conversion at a time: a second choice must not start while the first is still to be
    // answered.
    if (Conversion->Ocupada()) return;
    QString actual = WordMerge::RutaDocumento(Documento());
    // Repeats only when a new document could not be created, reopening the dialog on the name that
    // failed. A file that exists ends the loop even if Tomar then turns it down.
    for (;;) {
        QString nombre = PedirDocumento(this, actual);
        if (nombre.isEmpty()) return;
        if (QFileInfo(nombre).isFile()) {
            Tomar(nombre);
            return;
        }
        // a new document is made in the current format, whatever ending was typed
        if (EsDocumentoAntiguo(nombre)) nombre = RutaDocx(nombre);
        // The name may have changed just above, so the test is made again: a document already
        // there under the new name is taken as it is, not created over.
        if (QFileInfo(nombre).isFile() || CrearDocumento(nombre)) {
            Tomar(nombre);
            return;
        }
        actual = nombre;
    }
}

// The label changes only on the last line, so a document that is refused or fails to convert
// leaves the previous one in place. An old-format document returns early and comes through here
// again, once converted, to be validated.
void EdMaskWrd::Tomar(const QString& documento) {
    if (EsDocumentoAntiguo(documento)) {
        if (!Conversion->Iniciar(documento)) {
            MensajeModal(TextoSinLibreOffice(), BotonesMensaje::Exclamacion);
            return;
        }
        // the answer comes back through Convertido; until then the window waits for it
        Cambio->setEnabled(false);
        // Accepting now would write the previous document into the mask. Cancelo stays enabled, so
        // the user can still leave.
        Acepto->setEnabled(false);
        SaveAs->setEnabled(false);
        return;
    }
    if (!DocumentoValido(documento)) {
        MensajeModal(TextoDocumentoNoValido(), BotonesMensaje::Exclamacion);
        return;
    }
    lbNomWrd->setText(documento);
}

// The buttons come back before the outcome is looked at, so a failed conversion also leaves the
// window usable.
void EdMaskWrd::Convertido(const QString& docx, bool ok) {
    Cambio->setEnabled(true);
    Acepto->setEnabled(true);
    SaveAs->setEnabled(true);
    if (!ok) {
        MensajeModal(TextoConversionFallida(), BotonesMensaje::Exclamacion);
        return;
    }
    Tomar(docx);
}

// ---- leaving ----

QByteArray EdMaskWrd::Texto() const {
    // The formats go in as codes, weights, dates, hours, which is not their order on screen. All
    // four are strings, so a swap would compile unnoticed.
    return TextoMascaraWord(Cops->text().toInt(), fmtCod->text(), fmtPes->text(), fmtFch->text(),
                            fmtHor->text(), Documento(), ServiciosMascaraActuales());
}

// Shared gate of Aceptar and GuardarComo. A missing path, a missing document or a running
// conversion refuses silently; a bad number of copies shows a message and puts the focus on its
// box.
bool EdMaskWrd::PuedeAceptar() {
    if (m_nom.isEmpty() || Documento().isEmpty() || Conversion->Ocupada()) return false;
    if (!CopiasValidas(Cops->text())) {
        MensajeModal(Literal::ObtenerTexto(110), BotonesMensaje::Exclamacion);
        Cops->setFocus();
        return false;
    }
    return true;
}

void EdMaskWrd::Aceptar() {
    if (!PuedeAceptar()) return;
    // The result is stored before accept, which ends the exec in Editar.
    m_resultado = Texto();
    m_aceptado = true;
    accept();
}

void EdMaskWrd::GuardarComo() {
    if (!PuedeAceptar()) return;
    const QString nombre = PedirNombre(this, m_nom);
    // Cancelling the name dialog leaves the path unchanged and the window open.
    if (nombre.isEmpty()) return;
    // Editar passes this path back as Nom. Nothing is written to disk here, and the dialog closes
    // just as it does with Acepto.
    m_nom = nombre;
    setWindowTitle(QFileInfo(nombre).completeBaseName());
    m_resultado = Texto();
    m_aceptado = true;
    accept();
}
