/*
 * Drives the window that edits a mask whose body is a Word document, clicking its real widgets
 * while lambdas stand in for the file picker, the document creator and the name prompt. A test
 * loads a mask name and its bytes with Cargar, acts on the fields, presses Acepto or SaveAs, and
 * then reads Aceptado, Nombre and Resultado. The window itself only hands back text, so no test
 * expects it to write the mask. The later tests go through the real template creator, LibreOffice
 * conversion and the blocking Editar call.
 */
#include "compat/word/paquetedocx.h"
#include "printing/conversiondoc.h"
#include "printing/formatosimpresion.h"
#include "printing/forms/edmaskwrd.h"
#include "startup/catalogotextos.h"
#include "startup/programa.h"
#include "support/docxprueba.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"
#include "support/waitfor.h"
#include "ui/toolkit/modalbox.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// The folder is declared before the window, so it is destroyed after it and the paths the window
// holds stay valid for its whole life.
class EdMaskWrdTest : public ::testing::Test {
protected:
    void SetUp() override {
        Literal::CargarTextosBase();
        setCarpetaPrograma(d.path());
        // Answers come from a queue, and an empty queue gives an empty name, which the window
        // takes as a cancel. That ends the asking when a failed creation makes the window ask
        // again.
        f.PedirDocumento = [this](QWidget*, const QString& actual) {
            pedidos << actual;
            return respuestas.isEmpty() ? QString() : respuestas.takeFirst();
        };
        // Writes a stub into the temp folder under the bare file name, so a test must choose its
        // document inside that folder for the file to appear where the window expects it. With
        // crear false nothing is written.
        f.CrearDocumento = [this](const QString& doc) {
            creados << doc;
            if (!crear) return false;
            d.write(QFileInfo(doc).fileName(), "PK");
            return true;
        };
        // A test that saves under another name must replace this one. Left in place, it also
        // proves that a refused SaveAs stops before the name prompt.
        f.PedirNombre = [](QWidget*, const QString&) {
            ADD_FAILURE() << "no mask name is asked for";
            return QString();
        };
    }

    // The fatal assertions return from this helper only, so a test goes on after a failed opening.
    void Abrir(const QString& nom, const QByteArray& txt) {
        ASSERT_TRUE(f.Cargar(nom, txt));
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    }

    TempFolder d;
    EdMaskWrd f;
    // respuestas is consumed from the front; pedidos keeps the name offered at each request and
    // creados the paths passed to the creator.
    QStringList respuestas, pedidos, creados;
    bool crear = true;
    RecordingMessages mensajes;
};

} // namespace

TEST_F(EdMaskWrdTest, ANewMaskStartsWithTheDefaultsAndNeedsADocument) {
    // Empty bytes stand for a mask that has no text yet, so the fields show their defaults.
    Abrir(d.file(QStringLiteral("NUEVA.MSK")), QByteArray());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("NUEVA"));
    EXPECT_EQ(f.Cops->text(), QStringLiteral("1"));
    EXPECT_EQ(f.fmtFch->text(), QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(f.fmtHor->text(), QStringLiteral("hh:nn:ss"));
    EXPECT_EQ(f.fmtCod->text(), QStringLiteral("000000"));
    EXPECT_EQ(f.fmtPes->text(), FormatosImpresion::ServiciosMascaraActuales().MascaraPeso());
    EXPECT_TRUE(f.lbNomWrd->text().isEmpty());
    // Without a document the window stays open and is not accepted, and it does so without a
    // message.
    f.Acepto->click();
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(f.Aceptado());
    EXPECT_EQ(mensajes.count(), 0);

    // The file has to exist before the picker returns it, otherwise the window would call the
    // creator.
    d.write(QStringLiteral("salida.docx"), "PK");
    respuestas << d.file(QStringLiteral("salida.docx"));
    f.Cambio->click();
    EXPECT_EQ(f.Documento(), d.file(QStringLiteral("salida.docx")));
    EXPECT_TRUE(creados.isEmpty()); // it was there
    f.Acepto->click();
    EXPECT_TRUE(f.Aceptado());
    // Only the document tag appears, because the other fields still hold their defaults and a
    // default is not written.
    EXPECT_EQ(f.Resultado(), "<WORD=" + d.file(QStringLiteral("salida.docx")).toLocal8Bit() + ">");
}

TEST_F(EdMaskWrdTest, TheTextHoldsTheTagsThatDifferFromTheirDefaults) {
    const QByteArray doc = d.file(QStringLiteral("salida.docx")).toLocal8Bit();
    Abrir(d.file(QStringLiteral("S.MSK")), "<WORD=" + doc + ">");
    EXPECT_EQ(f.Documento(), d.file(QStringLiteral("salida.docx")));
    // Cleared first, because the keys would otherwise be added to the default 1. Real key presses
    // let the field drop the x, so "x2" leaves 2.
    f.Cops->clear();
    QTest::keyClicks(f.Cops, QStringLiteral("x2"));
    f.fmtFch->setText(QStringLiteral("dd/mm/yy"));
    f.Acepto->click();
    // The tags are parted by CR LF with none after the last one, and the document comes last.
    // Hour, code and weight formats were not touched and so leave no tag.
    EXPECT_EQ(f.Resultado(), "<COPIAS=2>\r\n<FECHAS=dd/mm/yy>\r\n<WORD=" + doc + ">");
    EXPECT_EQ(f.Nombre(), d.file(QStringLiteral("S.MSK")));
}

TEST_F(EdMaskWrdTest, CopiesOutsideOneToNinetyNineAreRefused) {
    // The document path does not exist on disk; loading a mask keeps the path without needing the
    // file.
    Abrir(d.file(QStringLiteral("S.MSK")), "<COPIAS=3>\r\n<WORD=/x/a.docx>");
    EXPECT_EQ(f.Cops->text(), QStringLiteral("3"));
    for (const QString& copias : {QString(), QStringLiteral("0")}) {
        mensajes.clear();
        f.Cops->setText(copias);
        f.Acepto->click();
        f.SaveAs->click();
        // Each round presses both buttons and each press gives one message, hence 2. The recorder
        // is cleared at the start of a round so the counts do not add up.
        ASSERT_EQ(mensajes.count(), 2) << copias.toStdString();
        EXPECT_EQ(mensajes.last().texto, Literal::ObtenerTexto(110));
        EXPECT_TRUE(f.isVisible());
    }
}

TEST_F(EdMaskWrdTest, SaveAsHandsBackTheNewPath) {
    Abrir(d.file(QStringLiteral("S.MSK")), "<WORD=/x/a.docx>");
    // The prompt is offered the present path. What it returns becomes Nombre and the window title,
    // while the text is built as for Acepto.
    f.PedirNombre = [this](QWidget*, const QString& actual) {
        EXPECT_EQ(actual, d.file(QStringLiteral("S.MSK")));
        return d.file(QStringLiteral("OTRA.MSK"));
    };
    f.SaveAs->click();
    EXPECT_TRUE(f.Aceptado());
    EXPECT_EQ(f.Nombre(), d.file(QStringLiteral("OTRA.MSK")));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("OTRA"));
    EXPECT_EQ(f.Resultado(), "<WORD=/x/a.docx>");
    EXPECT_FALSE(d.exists(QStringLiteral("OTRA.MSK"))); // the caller writes it
}

TEST_F(EdMaskWrdTest, APlainMaskIsNotEdited) {
    QString nom = d.file(QStringLiteral("P.MSK"));
    QByteArray txt = "P:$00";
    // Text without a document tag is turned down before a window opens: nothing here would close
    // one, so the call would block.
    EXPECT_FALSE(EdMaskWrd::Editar(nom, txt));
    EXPECT_EQ(txt, "P:$00");
    EXPECT_EQ(nom, d.file(QStringLiteral("P.MSK")));
}

TEST_F(EdMaskWrdTest, ANewDocumentNameIsCreatedAndAFailureAsksAgain) {
    Abrir(d.file(QStringLiteral("S.MSK")), QByteArray());
    crear = false;
    // The first name fails to be created and the second answer, empty, cancels the repeated
    // question.
    respuestas << d.file(QStringLiteral("ticket2.docx")) << QString();
    f.Cambio->click();
    EXPECT_EQ(creados, QStringList{d.file(QStringLiteral("ticket2.docx"))});
    // The first request offers an empty name because no document is set; the second offers the
    // name that has just failed.
    EXPECT_EQ(pedidos, (QStringList{QString(), d.file(QStringLiteral("ticket2.docx"))}));
    EXPECT_TRUE(f.Documento().isEmpty());

    crear = true;
    creados.clear();
    // an old ending typed for a new document still makes the current kind
    respuestas << d.file(QStringLiteral("ticket3.doc"));
    f.Cambio->click();
    // ticket3.doc does not exist, so this is a creation and not a conversion, and the ending
    // becomes .docx before the creator is called.
    EXPECT_EQ(creados, QStringList{d.file(QStringLiteral("ticket3.docx"))});
    EXPECT_EQ(f.Documento(), d.file(QStringLiteral("ticket3.docx")));
}

TEST_F(EdMaskWrdTest, APathAMaskCannotHoldIsRefused) {
    Abrir(d.file(QStringLiteral("S.MSK")), "<WORD=/x/a.docx>");
    // A tag ends at '>', so this path would be cut at "a" when read back. The file is really
    // there, which leaves its name as the only reason for the refusal.
    d.write(QStringLiteral("a>b.docx"), "PK");
    respuestas << d.file(QStringLiteral("a>b.docx"));
    f.Cambio->click();
    ASSERT_EQ(mensajes.count(), 1);
    EXPECT_EQ(mensajes.last().texto, FormatosImpresion::TextoDocumentoNoValido());
    EXPECT_EQ(f.Documento(), QStringLiteral("/x/a.docx"));
}

TEST_F(EdMaskWrdTest, TheDocumentOpensWithItsProgram) {
    Abrir(d.file(QStringLiteral("S.MSK")), QByteArray());
    QStringList abiertos;
    // Records the path instead of starting a program.
    f.AbrirDocumento = [&](const QString& doc) { abiertos << doc; };
    f.CallWrd->click();
    EXPECT_TRUE(abiertos.isEmpty());
    // The label is the source of the path that gets opened, so setting its text is enough to
    // change the document.
    f.lbNomWrd->setText(QStringLiteral("/x/a.docx"));
    f.CallWrd->click();
    f.lbNomWrd->setText(QStringLiteral("b.docx")); // named from the program folder
    f.CallWrd->click();
    EXPECT_EQ(abiertos, (QStringList{QStringLiteral("/x/a.docx"), d.file(QStringLiteral("b.docx"))}));
}

TEST_F(EdMaskWrdTest, TheRealCreatorMakesADocumentFromTheTemplate) {
    ASSERT_TRUE(docxprueba::EscribirDocx(d.file(QStringLiteral("BaseFmt.dotx")),
                                         docxprueba::Cuerpo("<w:p><w:r><w:t>Membrete $01</w:t></w:r></w:p>"),
                                         {}, true));
    // A second window is needed because the fixture's has its creator replaced; this one keeps the
    // real one, which reads BaseFmt.dotx from the program folder.
    EdMaskWrd g;
    ASSERT_TRUE(g.Cargar(d.file(QStringLiteral("S.MSK")), QByteArray()));
    int veces = 0;
    g.PedirDocumento = [&](QWidget*, const QString&) {
        // A second request would be answered with a cancel, so a failed creation ends in the count
        // below and not in endless asking.
        return veces++ == 0 ? d.file(QStringLiteral("ticket2.docx")) : QString();
    };
    g.Cambio->click();
    EXPECT_EQ(veces, 1);
    EXPECT_EQ(g.Documento(), d.file(QStringLiteral("ticket2.docx")));
    // a document package, not a template, holding the template's text
    const QString doc = d.file(QStringLiteral("ticket2.docx"));
    EXPECT_TRUE(word::ProblemaDocumento(doc).isEmpty());
    EXPECT_TRUE(word::LeerEntrada(doc, QStringLiteral("[Content_Types].xml"))
                    .contains("wordprocessingml.document.main+xml"));
    QString texto;
    for (const auto& p :
         docxprueba::LeerParrafos(word::LeerEntrada(doc, QStringLiteral("word/document.xml"))))
        texto += p.texto();
    EXPECT_EQ(texto, QStringLiteral("Membrete $01"));
}

TEST_F(EdMaskWrdTest, WithoutLibreOfficeAnOldDocumentIsNotTaken) {
    const QByteArray path = qgetenv("PATH");
    // The folder named here is not created, so a search through PATH finds no LibreOffice.
    qputenv("PATH", d.file(QStringLiteral("vacio")).toLocal8Bit());
    Abrir(d.file(QStringLiteral("S.MSK")), QByteArray());
    d.write(QStringLiteral("viejo.doc"), "no importa");
    respuestas << d.file(QStringLiteral("viejo.doc"));
    f.Cambio->click();
    // Restored before the fatal assertion, which could leave the test with the changed PATH still
    // in force for the ones after it.
    qputenv("PATH", path);
    ASSERT_EQ(mensajes.count(), 1);
    EXPECT_EQ(mensajes.last().texto, FormatosImpresion::TextoSinLibreOffice());
    EXPECT_TRUE(f.Documento().isEmpty());
    // The button must be usable again after a refused conversion, or the window could only be
    // cancelled.
    EXPECT_TRUE(f.Acepto->isEnabled());
    EXPECT_FALSE(d.exists(QStringLiteral("viejo.docx")));
}

TEST_F(EdMaskWrdTest, AnOldDocumentIsConvertedBesideItself) {
    if (ConversionDoc::Programa().isEmpty()) GTEST_SKIP() << "LibreOffice is not installed";
    const docxprueba::CacheLibreOfficePropia cache;
    // an old document made by LibreOffice itself from a text file
    d.write(QStringLiteral("fuente.txt"), "Ticket $00\n");
    QProcess p;
    // A profile of its own keeps this run apart from a LibreOffice already open, since two
    // instances cannot share one profile.
    p.start(ConversionDoc::Programa(),
            {QStringLiteral("-env:UserInstallation=") +
                 QUrl::fromLocalFile(d.file(QStringLiteral("perfil"))).toString(),
             QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("doc:MS Word 97"),
             QStringLiteral("--outdir"), d.path(), d.file(QStringLiteral("fuente.txt"))});
    ASSERT_TRUE(p.waitForFinished(120000));
    ASSERT_TRUE(d.exists(QStringLiteral("fuente.doc")));

    Abrir(d.file(QStringLiteral("S.MSK")), QByteArray());
    respuestas << d.file(QStringLiteral("fuente.doc"));
    f.Cambio->click();
    EXPECT_FALSE(f.Acepto->isEnabled()); // until the conversion ends
    // The conversion runs in the background, so the wait has to process events until it is over;
    // the document changes only then.
    ASSERT_TRUE(waitFor([&] { return !f.Conversion->Ocupada(); }, 120000));
    EXPECT_EQ(mensajes.count(), 0);
    EXPECT_EQ(f.Documento(), d.file(QStringLiteral("fuente.docx")));
    EXPECT_TRUE(d.read(QStringLiteral("fuente.docx")).startsWith("PK"));
    EXPECT_TRUE(f.Acepto->isEnabled());
}

TEST(EdMaskWrdEditar, ShownAtItsPlaceAndGivesBackTheTextAndPath) {
    Literal::CargarTextosBase();
    ModalBox caja;
    QString nom = QStringLiteral("/m/SALIDA.MSK");
    QByteArray txt = "<HORAS=hh:nn>\r\n<WORD=/m/salida.docx>";
    bool aceptado = false;
    // Editar blocks until its window closes, so the box runs it and lets the second lambda act on
    // the window meanwhile.
    caja.run([&] { aceptado = EdMaskWrd::Editar(nom, txt); },
             [](QWidget* w) {
                 auto* e = qobject_cast<EdMaskWrd*>(w);
                 ASSERT_NE(e, nullptr);
                 EXPECT_EQ(e->frameGeometry().topLeft(), QPoint(128, 128));
                 EXPECT_EQ(e->windowTitle(), QStringLiteral("SALIDA"));
                 EXPECT_EQ(e->fmtHor->text(), QStringLiteral("hh:nn"));
                 e->Cops->setText(QStringLiteral("4"));
                 e->Acepto->click();
             });
    EXPECT_TRUE(aceptado);
    EXPECT_EQ(nom, QStringLiteral("/m/SALIDA.MSK"));
    // The new tag goes in at its fixed place, ahead of the hours, and not at the end. The path is
    // unchanged because Acepto, unlike SaveAs, keeps the name.
    EXPECT_EQ(txt, "<COPIAS=4>\r\n<HORAS=hh:nn>\r\n<WORD=/m/salida.docx>");

    // cancelled: both as they were
    caja.run([&] { aceptado = EdMaskWrd::Editar(nom, txt); },
             [](QWidget* w) { qobject_cast<EdMaskWrd*>(w)->Cancelo->click(); });
    EXPECT_FALSE(aceptado);
    EXPECT_EQ(txt, "<COPIAS=4>\r\n<HORAS=hh:nn>\r\n<WORD=/m/salida.docx>");
}
