// The indicator dialog, offscreen, on indicator records read from the program folder's INI file.
#include "../fixture.h"
#include "devices/catalogomodelos.h"
#include "devices/forms/comboimagenes.h"
#include "devices/forms/combosmodelos.h"
#include "setup/forms/editind.h"
#include "setup/forms/edproto.h"
#include "support/screenshot.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Writes an indicator record to the INI file, reads it through the program's own loader and opens
// the dialog on it. ElIndi(0) chooses the panel for the record's model and fills it; edits stay in
// the controls until Accept checks them and writes the record, and for a newly chosen model also
// the parameters of its line. The tests therefore compare the record before and after, and some
// save it and read the file again. Helpers stand in for the mouse and for the signals a user's
// choice would send.
class EditIndTest : public AjustesTest {
protected:
    void SetUp() override {
        AjustesTest::SetUp();
        CfgCanales()[0].UsoCanal = 1;
        // A known value, so the tests can tell whether choosing a model has touched the line.
        CfgCanales()[0].Parametros = "4800,N,8,1";
        CfgCanales()[1].UsoCanal = 5;
        CfgCanales()[1].Parametros = "App|Tema|Item";
    }
    // Indicator 1 of the file, with its keys after Modelo and Canal.
    void leer(int modelo, const QStringList& claves = {}, int canal = 0) {
        QString s = QStringLiteral("[INDICADOR 1]\r\nModelo= %1\r\nCanal= %2\r\n").arg(modelo).arg(canal);
        for (const QString& c : claves)
            s += c + "\r\n";
        escribir("Mirvex.INI", s);
        CfgIndicadores().clear();
        LeerIndicadores();
        ASSERT_EQ(CfgIndicadores().size(), 1u);
    }
    // Decoded as code page 1252, so that accented keys such as AsignarCódigos can be compared as
    // text.
    QString fichero() const { return trebuc::Cp1252::decode(dir.read("Mirvex.INI")); }
    static void elegir(EditInd& d, const QString& clave) {
        const int i = d.lstTipo->IndiceDeClave(clave);
        ASSERT_GE(i, 0) << clave.toStdString();
        d.lstTipo->setCurrentIndex(i);
        // setCurrentIndex() does not send activated(), and the dialog loads the model's defaults
        // on that signal.
        Q_EMIT d.lstTipo->activated(i);
    }
    // A double click on an item of a list, once the list has laid its items out.
    static void dobleClic(QListWidget* l, int fila) {
        QCoreApplication::processEvents();
        const QPoint p = l->visualItemRect(l->item(fila)).center();
        // a real double click presses first (QTest's sends the double click alone)
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, p);
    }
    static QStringList textos(const QListWidget* l) {
        QStringList t;
        for (int i = 0; i < l->count(); ++i)
            t << l->item(i)->text();
        return t;
    }
    // A label taken with the mouse and released at a point of the code-row panel.
    static void arrastrar(EditInd& d, int etiqueta, const QPoint& enPanel) {
        QLabel* l = d.Asig[static_cast<size_t>(etiqueta)];
        QTest::mousePress(l, Qt::LeftButton, {}, QPoint(4, 4));
        QTest::mouseMove(l, QPoint(20, 10));
        QTest::mouseRelease(l, Qt::LeftButton, {}, l->mapFrom(d.panIE152, enPanel));
    }
};

// Model 2 is presented as model 1 with the better protocol ticked. The record keeps model 2,
// because opening and cancelling must not convert it.
TEST_F(EditIndTest, AModelTwoRecordOpensAsModelOneAndCancelLeavesItAsStored) {
    leer(2, {"Protocolo= 0", "AsignarCódigos= 0|2|1|-1"});
    const CfgIndicador antes = CfgIndicadores()[0];
    EditInd d;
    d.ElIndi(0);
    d.show();
    EXPECT_EQ(d.windowTitle(), "Propiedades de Indicador");
    EXPECT_EQ(d.LblNum->text(), "1");
    EXPECT_EQ(CombosModelos::ModeloDeCombo(d.lstTipo), 1);
    EXPECT_TRUE(d.panIE152->isVisible());
    EXPECT_FALSE(d.panBase->isVisible());
    EXPECT_TRUE(d.Mejora->isChecked());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(d.Cod[i]->text(), QStringLiteral("Cod %1").arg(i + 1));
    // customer on the first row, product on the second, supplier on the third, transporter home
    EXPECT_EQ(d.Asig[0]->y(), d.Cod[0]->y());
    EXPECT_EQ(d.Asig[2]->y(), d.Cod[1]->y());
    EXPECT_EQ(d.Asig[1]->y(), d.Cod[2]->y());
    // The left edge of sombra divides the panel: a label to its left is on a row, one to its right
    // is home.
    EXPECT_LT(d.Asig[0]->x(), d.sombra->x());
    EXPECT_GT(d.Asig[3]->x(), d.sombra->x());
    saveScreenshot(&d, "editind_ie152");
    QTest::mouseClick(d.Cancelo, Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(CfgIndicadores()[0], antes);
}

TEST_F(EditIndTest, AModelThreeRecordOpensAsTenOrElevenByItsCharacters) {
    const struct {
        const char* caracteres;
        int16_t modelo;
        bool frWif;
    } casos[] = {{"5,2,3", 10, true}, {"", 11, false}};
    // The same stored model opens in two ways: three characters give model 10 with its three
    // boxes, none gives model 11 with the other frame. Cancel keeps the stored 3 in both.
    for (const auto& c : casos) {
        leer(3, {QStringLiteral("CaracteresProtocolo= ") + c.caracteres});
        const CfgIndicador antes = CfgIndicadores()[0];
        EditInd d;
        d.ElIndi(0);
        d.show();
        EXPECT_EQ(CombosModelos::ModeloDeCombo(d.lstTipo), c.modelo);
        EXPECT_TRUE(d.panWifo->isVisible());
        EXPECT_EQ(d.frWif->isVisible(), c.frWif);
        EXPECT_EQ(d.frWif2->isVisible(), !c.frWif);
        if (c.frWif) {
            // The first and third parts of 5,2,3.
            EXPECT_EQ(d.txPet->text(), "5");
            EXPECT_EQ(d.txCF->text(), "3");
            saveScreenshot(&d, "editind_cm4");
        }
        QTest::mouseClick(d.Cancelo, Qt::LeftButton);
        EXPECT_EQ(CfgIndicadores()[0], antes);
    }
}

TEST_F(EditIndTest, ModelTwentyOneNamesItsRowsCAndAlwaysUsesTheBetterProtocol) {
    leer(21, {"Protocolo= 0"});
    EditInd d;
    d.ElIndi(0);
    d.show();
    // Ticked although the record says Protocolo 0, so for this model the stored value does not
    // decide.
    EXPECT_TRUE(d.Mejora->isChecked());
    EXPECT_EQ(d.Cod[0]->text(), "C1");
    EXPECT_EQ(d.Cod[3]->text(), "C4");
}

// Each drag starts from the result of the one before. From 0|2|1|-1 they give -1|2|0|-1, then
// -1|-1|0|-1, then no change, then -1|3|0|-1, which is what Accept stores.
TEST_F(EditIndTest, CodeLabelsAreDraggedOntoRowsAndHome) {
    leer(1, {"AsignarCódigos= 0|2|1|-1"});
    EditInd d;
    d.ElIndi(0);
    d.show();
    // A drop counts on the panel and not on a row's control, so the point lies four pixels past
    // the controls' right edge.
    const int libre = d.Cod[0]->geometry().right() + 4; // beside the rows, on the panel itself
    // the product on the customer's row sends the customer home
    arrastrar(d, 2, QPoint(libre, d.Cod[0]->y() + 4));
    EXPECT_EQ(d.Asig[2]->y(), d.Cod[0]->y());
    EXPECT_GT(d.Asig[0]->x(), d.sombra->x());
    // right of the home area's edge: home, wherever it was
    arrastrar(d, 1, QPoint(d.sombra->x() + 6, d.sombra->geometry().bottom() - 4));
    EXPECT_GT(d.Asig[1]->x(), d.sombra->x());
    // on a code row's own control: nothing
    arrastrar(d, 3, d.Cod[3]->geometry().center());
    EXPECT_GT(d.Asig[3]->x(), d.sombra->x());
    // below the last row's top: the last row
    arrastrar(d, 1, QPoint(libre, d.Cod[3]->geometry().bottom()));
    EXPECT_EQ(d.Asig[1]->y(), d.Cod[3]->y());
    QTest::mouseClick(d.Acepto, Qt::LeftButton);
    ASSERT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(CfgIndicadores()[0].AsignarCodigos, (QStringList{"-1", "3", "0", "-1"}));
    ASSERT_TRUE(GrabarIndicadores());
    EXPECT_TRUE(fichero().contains("AsignarCódigos= -1|3|0|-1\r\n"));

    // opened again, the dialog starts with every label home
    CfgIndicadores()[0].AsignarCodigos = QStringList{"-1", "-1", "-1", "-1"};
    // The same dialog object is loaded again, so labels placed by the earlier drags must be sent
    // back and not left on their rows.
    d.ElIndi(0);
    for (QLabel* l : d.Asig)
        EXPECT_GT(l->x(), d.sombra->x()) << l->objectName().toStdString();
}

TEST_F(EditIndTest, ARefusedAcceptStaysOpenSaysWhyAndWritesNothing) {
    leer(10, {"CaracteresProtocolo= 5,2,3", "TimeOut= 100"});
    const CfgIndicador antes = CfgIndicadores()[0];
    EditInd d;
    d.ElIndi(0);
    d.show();
    d.txPet->setText("ABC");
    // A valid change beside the invalid one: the refusal must hold back both. The box keeps its
    // 900, which the second Accept stores.
    d.TOut4->setText("900");
    QTest::mouseClick(d.Acepto, Qt::LeftButton);
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.avIndicador->isVisible());
    EXPECT_TRUE(d.avIndicador->text().contains("Petición")) << d.avIndicador->text().toStdString();
    EXPECT_EQ(CfgIndicadores()[0], antes);

    // A character may be given as a hexadecimal code with an h. The text is stored in capitals, so
    // 0Dh becomes 0DH.
    d.txPet->setText("0Dh");
    d.txCI->setText("02");
    d.txCF->setText("NO");
    QTest::mouseClick(d.Acepto, Qt::LeftButton);
    ASSERT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(CfgIndicadores()[0].CaracteresProtocolo, "0DH,02,NO");
    EXPECT_EQ(CfgIndicadores()[0].TimeOut, 900);
    ASSERT_TRUE(GrabarIndicadores());
    EXPECT_TRUE(fichero().contains("CaracteresProtocolo= 0DH,02,NO\r\n"));
}

TEST_F(EditIndTest, KeypadOrderIsEditedByKindAndAnInvalidRequestIsStoredEmpty) {
    General().UsoProveedor = 6; // not active
    // An auxiliary reference now has the same name as the customer, so the lists can show two
    // entries with equal text that are different kinds.
    General().NombreAuxSingular[1] = "Cliente";
    leer(17, {"CaracteresProtocolo= 5", "AsignarCódigos= 3|2|1"});
    EditInd d;
    d.ElIndi(0);
    d.show();
    EXPECT_TRUE(d.Label4->isVisible());
    EXPECT_FALSE(d.Label17->isVisible());
    EXPECT_TRUE(d.frAsg->isVisible());
    EXPECT_EQ(d.Addr3->text(), "5");
    // Three codes are stored but two entries appear, because the supplier is not in use. It is
    // missing from the list of free kinds too.
    EXPECT_EQ(textos(d.lstAsg), (QStringList{"Producto", "Cliente"}));
    EXPECT_EQ(d.lstBas->count(), 7);
    EXPECT_FALSE(textos(d.lstBas).contains("Proveedor"));

    QTest::mouseClick(d.imUp, Qt::LeftButton); // nothing selected
    d.lstAsg->setCurrentRow(0);
    QTest::mouseClick(d.imUp, Qt::LeftButton); // the first cannot go up
    d.lstAsg->setCurrentRow(1);
    QTest::mouseClick(d.imDn, Qt::LeftButton); // the last cannot go down
    EXPECT_EQ(textos(d.lstAsg), (QStringList{"Producto", "Cliente"}));
    d.lstAsg->setCurrentRow(0);
    QTest::mouseClick(d.imDn, Qt::LeftButton);
    EXPECT_EQ(textos(d.lstAsg), (QStringList{"Cliente", "Producto"}));
    // The selection follows the entry that moved, so repeated clicks keep moving the same one.
    EXPECT_EQ(d.lstAsg->currentRow(), 1);

    // the auxiliary reference named "Cliente" goes over as itself
    ASSERT_EQ(d.lstBas->item(1)->text(), "Cliente");
    dobleClic(d.lstBas, 1);
    EXPECT_EQ(textos(d.lstAsg), (QStringList{"Cliente", "Producto", "Cliente"}));
    // A double click on a free kind adds it at the end of the order and selects it there.
    EXPECT_EQ(d.lstAsg->currentRow(), 2);
    // Removes the first Cliente, the customer, and leaves the auxiliary one with the same text.
    dobleClic(d.lstAsg, 0);
    EXPECT_EQ(textos(d.lstAsg), (QStringList{"Producto", "Cliente"}));
    EXPECT_EQ(d.lstAsg->currentRow(), 0);
    saveScreenshot(&d, "editind_terminal");

    // Unlike the characters of model 10, an invalid request here does not stop Accept; it is
    // stored as empty text.
    d.Addr3->setText("XYZ");
    QTest::mouseClick(d.Acepto, Qt::LeftButton);
    ASSERT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(CfgIndicadores()[0].CaracteresProtocolo, "");
    // The text alone could not tell which Cliente was left. Code 3 is the product and 5 the
    // auxiliary reference, so the kind travels with the entry.
    EXPECT_EQ(CfgIndicadores()[0].AsignarCodigos, (QStringList{"3", "5"}));
}

// For this model Addr3 shows the address, where model 17 shows the request, so the stored PROT
// must come through Accept untouched.
TEST_F(EditIndTest, AClickOnThePanelEmptiesTheKeypadOrder) {
    leer(29, {"CaracteresProtocolo= PROT", "AsignarCódigos= 1|3", "Dirección= 4"});
    EditInd d;
    d.ElIndi(0);
    d.show();
    EXPECT_TRUE(d.panPoste->isVisible());
    EXPECT_EQ(d.Addr3->text(), "4");
    ASSERT_EQ(d.lstAsg->count(), 2);
    // a label lets its click through to the panel, which must not count it
    QTest::mouseClick(d.panPoste->findChild<QLabel*>("Label18"), Qt::LeftButton);
    EXPECT_EQ(d.lstAsg->count(), 2);
    // Near the bottom right corner, clear of the panel's controls, so the panel itself gets the
    // click.
    QTest::mouseClick(d.panPoste, Qt::LeftButton, {},
                      QPoint(d.panPoste->width() - 4, d.panPoste->height() - 4));
    EXPECT_EQ(d.lstAsg->count(), 0);
    EXPECT_EQ(d.lstBas->count(), 10);
    QTest::mouseClick(d.Acepto, Qt::LeftButton);
    ASSERT_EQ(d.result(), QDialog::Accepted);
    // An emptied order is stored as no value at all, not as an empty list.
    EXPECT_EQ(CfgIndicadores()[0].AsignarCodigos, std::nullopt);
    EXPECT_EQ(CfgIndicadores()[0].CaracteresProtocolo, "PROT");
    EXPECT_EQ(CfgIndicadores()[0].Modelo, 29); // the picker offers no item for it
}

TEST_F(EditIndTest, AChosenModelLoadsItsDefaultsAndSetsTheLineOnlyAtAccept) {
    leer(15, {"Desatendido= 3", "TimeOut= 777"});
    const CfgIndicador antes = CfgIndicadores()[0];
    CfgIndicador defectos = EdicionIndicador::RegistroDeModelo(5, 0);
    {
        EditInd d;
        d.ElIndi(0);
        d.show();
        EXPECT_TRUE(d.ckDesaten1->isChecked());
        EXPECT_TRUE(d.Label17->isVisible());
        EXPECT_FALSE(d.frAsg->isVisible());
        saveScreenshot(&d, "editind_poste");
        elegir(d, "I5");
        // The defaults replace what was loaded: neither the ticks from Desatendido 3 nor the
        // time-out of 777 may survive the choice.
        EXPECT_FALSE(d.ckDesaten1->isChecked());
        EXPECT_FALSE(d.ckDesaten2->isChecked());
        EXPECT_EQ(d.TOut3->text(), QString::number(defectos.TimeOut));
        EXPECT_EQ(CfgCanales()[0].Parametros, "4800,N,8,1");
        QTest::mouseClick(d.Cancelo, Qt::LeftButton);
        EXPECT_EQ(CfgIndicadores()[0], antes);
        EXPECT_EQ(CfgCanales()[0].Parametros, "4800,N,8,1");
    }
    EditInd d;
    d.ElIndi(0);
    d.show();
    // a maker stands for its first model
    const int fabricante = d.lstTipo->IndiceDeClave("F3");
    ASSERT_GE(fabricante, 0);
    // Only the signal is sent, with no change of index first; the dialog itself must move the
    // picker from the maker to model 10.
    Q_EMIT d.lstTipo->activated(fabricante);
    EXPECT_EQ(CombosModelos::ModeloDeCombo(d.lstTipo), 10);
    EXPECT_TRUE(d.frWif->isVisible());
    elegir(d, "I5");
    QTest::mouseClick(d.Acepto, Qt::LeftButton);
    ASSERT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(CfgIndicadores()[0].Modelo, 5);
    EXPECT_EQ(CfgIndicadores()[0].Desatendido, 0);
    // Accept replaces 4800,N,8,1 with the parameters of the model finally chosen, not those of
    // model 10 chosen on the way.
    EXPECT_EQ(CfgCanales()[0].Parametros, CatalogoModelos::ParametrosModelo(5));
}

TEST_F(EditIndTest, AModelMustFitItsLinesDdeKindUnlessOnNoLine) {
    leer(0, {"CaracteresProtocolo= 0dh"});
    const CfgIndicador antes = CfgIndicadores()[0];
    EditInd d;
    d.ElIndi(0);
    d.show();
    EXPECT_TRUE(d.frPetG->isVisible());
    EXPECT_FALSE(d.DetllProt->isVisible());
    EXPECT_EQ(d.txPetG->text(), "0DH");
    saveScreenshot(&d, "editind_basico");
    elegir(d, "I14");
    QTest::mouseClick(d.Acepto, Qt::LeftButton);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.avIndicador->text(), Literal::ObtenerTexto(27, u"EditInd"));
    EXPECT_EQ(CfgIndicadores()[0], antes);
    EXPECT_EQ(CfgCanales()[0].Parametros, "4800,N,8,1");

    // Line -1 means no line, so there is nothing for the model to disagree with and no parameters
    // to replace.
    leer(1, {}, -1);
    // auto makes a copy of the lines here, so the last check compares old values with new ones.
    const auto lineas = CfgCanales();
    EditInd e;
    e.ElIndi(0);
    e.show();
    elegir(e, "I14");
    QTest::mouseClick(e.Acepto, Qt::LeftButton);
    ASSERT_EQ(e.result(), QDialog::Accepted);
    EXPECT_EQ(CfgIndicadores()[0].Modelo, 14);
    EXPECT_EQ(CfgIndicadores()[0].Canal, -1);
    EXPECT_EQ(CfgCanales(), lineas);
}

// Two levels of acceptance: the editor's Accept hands the profile to the dialog, and the dialog's
// Accept writes it to the record. The first half cancels the editor, the second accepts both.
TEST_F(EditIndTest, TheGenericModelsProfileChangesOnlyThroughAnAcceptedEditor) {
    leer(27, {"CaracteresProtocolo= PET[5]'PES1,6,ASC'"});
    {
        EditInd d;
        d.ElIndi(0);
        d.show();
        EXPECT_TRUE(d.DetllProt->isVisible());
        EXPECT_FALSE(d.frPetG->isVisible());
        saveScreenshot(&d, "editind_generico");
        // changed and cancelled: nothing comes back
        QTimer::singleShot(0, [] {
            auto* e = qobject_cast<EdProto*>(QApplication::activeModalWidget());
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->txPet->text(), "[5]");
            e->txPet->setText("X");
            QTest::mouseClick(e->Cancelo, Qt::LeftButton);
        });
        QTest::mouseClick(d.DetllProt, Qt::LeftButton);
        QTest::mouseClick(d.Acepto, Qt::LeftButton);
        ASSERT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(CfgIndicadores()[0].CaracteresProtocolo, "PET[5]'PES1,6,ASC'");
    }
    EditInd d;
    d.ElIndi(0);
    d.show();
    QTimer::singleShot(0, [] {
        auto* e = qobject_cast<EdProto*>(QApplication::activeModalWidget());
        ASSERT_NE(e, nullptr);
        e->txPet->clear();
        e->txPesPos->setText("2");
        e->txPesLon->setText("7");
        saveScreenshot(e, "edproto");
        QTest::mouseClick(e->Acepto, Qt::LeftButton);
    });
    QTest::mouseClick(d.DetllProt, Qt::LeftButton);
    EXPECT_EQ(CfgIndicadores()[0].CaracteresProtocolo, "PET[5]'PES1,6,ASC'"); // not before Accept
    QTest::mouseClick(d.Acepto, Qt::LeftButton);
    ASSERT_EQ(d.result(), QDialog::Accepted);
    // Sections end with an apostrophe. With the request cleared its PET section disappears
    // altogether, and the weight section takes 2 and 7 while keeping ASC.
    EXPECT_EQ(CfgIndicadores()[0].CaracteresProtocolo, "PES2,7,ASC'");
}

TEST_F(EditIndTest, GravitonCommandsKeepAnEmptyMiddlePart) {
    leer(26, {"Desatendido= 3"});
    EditInd d;
    d.ElIndi(0);
    d.show();
    EXPECT_TRUE(d.panGravi->isVisible());
    d.txGrvIni->setText("A");
    d.txGrvFlg->setText("");
    d.txGrvPes->setText("P");
    // setText() is not held back by the box's validator, so the letter gets in and Accept must
    // catch it.
    d.txGrvTO->setText("x");
    QTest::mouseClick(d.Acepto, Qt::LeftButton);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.avIndicador->text(), Literal::ObtenerTexto(30, u"EditInd"));
    d.txGrvTO->setText("250");
    saveScreenshot(&d, "editind_g1");
    QTest::mouseClick(d.Acepto, Qt::LeftButton);
    ASSERT_EQ(d.result(), QDialog::Accepted);
    // The middle part is empty but keeps its separators. Without them P would be read back into
    // the second box when the dialog opens again.
    EXPECT_EQ(CfgIndicadores()[0].CaracteresProtocolo, "A||P");
    EXPECT_EQ(CfgIndicadores()[0].Desatendido, 0);

    EditInd otra;
    otra.ElIndi(0);
    EXPECT_EQ(otra.txGrvIni->text(), "A");
    EXPECT_EQ(otra.txGrvFlg->text(), "");
    EXPECT_EQ(otra.txGrvPes->text(), "P");
}

TEST_F(EditIndTest, ProfileEditorOpensEmptyAndRefusesAnApostrophe) {
    EdProto e;
    e.Cargar("");
    e.show();
    EXPECT_EQ(e.windowTitle(), "Detalles del protocolo");
    for (QRadioButton* o : {e.opAsc, e.opBCD, e.opHex})
        EXPECT_FALSE(o->isChecked());
    // An empty profile still composes a weight section, with position 1 and X in the parts that
    // nothing has filled.
    EXPECT_EQ(PerfilProtocolo::ComponerPerfil(e.Perfil()), "PES1,X,XXX'");
    QTest::keyClicks(e.txPesPos, "a2");
    EXPECT_EQ(e.txPesPos->text(), "2");
    // An apostrophe closes a section of the stored text, so inside a field it would cut the
    // profile short.
    e.txTer->setText("it's");
    QTest::mouseClick(e.Acepto, Qt::LeftButton);
    EXPECT_FALSE(e.Aceptado());
    EXPECT_TRUE(e.avPerfil->isVisible());
    e.txTer->setText("[13]");
    QTest::mouseClick(e.Acepto, Qt::LeftButton);
    EXPECT_TRUE(e.Aceptado());

    EdProto b;
    // Empty parts between the commas are read as empty boxes, and the format is still found in
    // third place.
    b.Cargar("PES,,BCD'");
    EXPECT_TRUE(b.opBCD->isChecked());
    EXPECT_EQ(b.txPesPos->text(), "");
}

} // namespace

// The number boxes take digits only, typed or pasted: a time-out of "abc" never becomes 0.
TEST_F(EditIndTest, NumberBoxesTakeDigitsOnly) {
    leer(10, {"CaracteresProtocolo= 5,2,3", "TimeOut= 100"});
    EditInd d;
    d.ElIndi(0);
    d.show();
    // Boxes from several panels are tried, not just those of model 10, because each has to filter
    // by itself.
    for (QLineEdit* caja : {d.Addr1, d.TOut1, d.TOut4, d.Addr2, d.TOut2, d.TOutI2, d.Addr3, d.TOut3, d.TOutI3,
                            d.txGrvTO, d.txGrvStrss}) {
        SCOPED_TRACE(caja->objectName().toStdString());
        caja->clear();
        // Typing is filtered key by key, so a1b2 leaves 12. The insertion below is rejected whole,
        // and the selected 12 stays instead of being replaced.
        QTest::keyClicks(caja, "a1b2");
        EXPECT_EQ(caja->text(), "12");
        caja->selectAll();
        caja->insert("abc"); // as a paste would
        EXPECT_EQ(caja->text(), "12");
    }
    // what the boxes still hold from elsewhere is refused with its field, not stored as 0
    d.TOut4->setText("abc");
    QTest::mouseClick(d.Acepto, Qt::LeftButton);
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.avIndicador->isVisible());
    EXPECT_EQ(CfgIndicadores()[0].TimeOut, 100);
}
