/*
 * Checks how a stored transit reaches the weighing screen: its codes, names, plate, weights, field
 * locks and pending shares. A test writes one TRANSITO row with transito, then calls mostrar,
 * which activates that row in the store and hands its recordset to TransitoAPantalla. The results
 * are read back from the core's screen data, its share table and the calls recorded by the view.
 * Settings and marker values have to go in before mostrar, because the display step reads or
 * overwrites them.
 */
#include "operation/transitoenpantalla.h"
#include "startup/formatos.h"
#include "support/operacionprueba.h"

using trebuc::Variant;

namespace {

class TransitoEnPantallaTest : public OperacionPrueba {
protected:
    // A transit row with its statuses, and the columns given.
    void transito(const QList<QPair<QString, Variant>>& valores) {
        dao::Recordset rs = db.OpenRecordset("TRANSITO", dao::dbOpenTable);
        rs.AddNew();
        // Must stay 42, the number mostrar activates; the customer code is 42 too, so both fields
        // show 000042.
        rs.setValue("IDENTI", Variant(int32_t(42)));
        rs.setValue("MATRIC", Variant("1234BCD"));
        rs.setValue("PES_ENT", Variant(14000.0));
        rs.setValue("CODCLI", Variant(int32_t(42)));
        rs.setValue("NOMCLI", Variant("Cliente"));
        rs.setValue("CODPRD", Variant(int32_t(1234567)));
        rs.setValue("NOMPRD", Variant("Grava"));
        // With these statuses the first display test finds the customer and plate fields, both
        // 135, locked and the product field, 7, unlocked.
        rs.setValue("CLI_ST", Variant(int16_t(135)));
        rs.setValue("PRD_ST", Variant(int16_t(7)));
        rs.setValue("MAT_ST", Variant(int16_t(135)));
        // Columns given by a test are set last, so they can also replace a default above.
        for (const auto& [c, v] : valores)
            rs.setValue(c, v);
        rs.Update();
        rs.Close();
    }
    void mostrar() {
        ASSERT_TRUE(n().Almacen.ActivarTransito(42));
        dao::Recordset rs = n().Almacen.RecordsetTransito();
        n().TransitoAPantalla(rs);
        rs.Close();
    }
    DatosPantalla& d() { return n().Pantalla; }
};

TEST(TextoCampoTest, CodesShowWithSixDigitsAndNoValueAsNothing) {
    // Null and zero both show as nothing; 42 is padded to 000042, while 1234567 already exceeds
    // six digits and is kept whole.
    const std::pair<Variant, QString> codigos[] = {{Variant::null(), ""},
                                                   {Variant(0.0), ""},
                                                   {Variant(int32_t(42)), "000042"},
                                                   {Variant(1234567.0), "1234567"}};
    for (const auto& [valor, texto] : codigos)
        EXPECT_EQ(CodigoCampo(valor), texto) << texto.toStdString();
    EXPECT_EQ(TextoCampo(Variant::null()), "");
    EXPECT_EQ(TextoCampo(Variant("x")), "x");
}

TEST_F(TransitoEnPantallaTest, TheTransitFillsTheFieldsAndLocksWhatTheEntryTicketPrinted) {
    transito({{"NETOFINAL", Variant(25000.0)}, {"BtoEnt", Variant(int16_t(2))}, {"estara", Variant::null()}});
    // Locked beforehand so that the later check proves the display also releases a field, not
    // merely leaves it alone.
    d().setBloqueado(Campo::CdPrd, true);
    mostrar();
    EXPECT_EQ(d().Texto(Campo::Identf), "000042");
    EXPECT_EQ(d().Texto(Campo::cdCli), "000042");
    EXPECT_EQ(d().Texto(Campo::LbCli), "Cliente");
    EXPECT_EQ(d().Texto(Campo::CdPrd), "1234567");
    EXPECT_TRUE(d().Bloqueado(Campo::cdCli));
    EXPECT_FALSE(d().Bloqueado(Campo::CdPrd));
    EXPECT_TRUE(d().Bloqueado(Campo::Matri));
    EXPECT_EQ(d().Texto(Campo::CdPrv), "");
    EXPECT_EQ(d().Texto(Campo::Matri), "1234-BCD");
    EXPECT_EQ(d().Texto(Campo::Peso_E), FormatoPeso(Variant(14000.0)));
    EXPECT_EQ(d().Texto(Campo::DosfNeto), FormatoPeso(Variant(25000.0)));
    EXPECT_FALSE(d().TaraEnEntrada);
    EXPECT_EQ(d().BtoEntTransito.toLong(), 2);
    EXPECT_TRUE(vista.llamadas.contains("EnfocarPrimeroVacio"));
    EXPECT_TRUE(vista.llamadas.contains("HabilitarBotonera 1"));
}

TEST_F(TransitoEnPantallaTest, WithoutSharesThePendingValuesAreNotRead) {
    transito({{"FALTAKG", Variant(16000.0)}, {"FALTAPC", Variant(40.0)}, {"PSALIDA", Variant(23500.0)}});
    // A marker value: this test does not turn Medianeria on, so 5 must survive although the row
    // holds 16000.
    n().PesoPendiente = Variant(5.0);
    mostrar();
    EXPECT_EQ(n().PesoPendiente.toDouble(), 5.0);
    EXPECT_TRUE(n().PorcentajePendiente.isEmpty());
    EXPECT_EQ(d().Texto(Campo::Pes), "");
    EXPECT_EQ(n().NMedia(), 0);
}

TEST_F(TransitoEnPantallaTest, AFirstExitStartsTheSharesWithThePartnerShown) {
    General().Medianeria = 1;
    // A zero weight and a null percentage both count as nothing pending, so the 5 set below must
    // be emptied and share row 0 starts with just the code and name.
    transito({{"FALTAKG", Variant(0.0)}, {"FALTAPC", Variant::null()}});
    n().PesoPendiente = Variant(5.0);
    d().setTexto(Campo::Pes, "");
    mostrar();
    EXPECT_TRUE(n().PesoPendiente.isEmpty());
    EXPECT_TRUE(n().PorcentajePendiente.isEmpty());
    EXPECT_EQ(d().Texto(Campo::Pes), "");
    ASSERT_EQ(n().NMedia(), 1);
    EXPECT_EQ(n().Media(0, 0).toString(), "000042");
    EXPECT_EQ(n().Media(0, 1).toString(), "Cliente");
    EXPECT_TRUE(n().Media(0, 2).isEmpty());
    EXPECT_TRUE(n().Media(0, 3).isEmpty());
    EXPECT_EQ(n().FilaMedianeria, 0);
}

TEST_F(TransitoEnPantallaTest, AnEarlierPartialExitResumesWithItsWeightAndPendingShare) {
    General().Medianeria = 1;
    // FALTAKG 16000 and FALTAPC 40 go to columns 3 and 2 of share row 0 as well as to the pending
    // values; PSALIDA fills the weight field as plain 23500.
    transito({{"FALTAKG", Variant(16000.0)}, {"FALTAPC", Variant(40.0)}, {"PSALIDA", Variant(23500.0)}});
    mostrar();
    EXPECT_EQ(d().Texto(Campo::Pes), "23500");
    EXPECT_EQ(n().PesoPendiente.toDouble(), 16000.0);
    EXPECT_EQ(n().PorcentajePendiente.toDouble(), 40.0);
    EXPECT_EQ(n().Media(0, 2).toDouble(), 40.0);
    EXPECT_EQ(n().Media(0, 3).toDouble(), 16000.0);
    EXPECT_EQ(n().FilaMedianeria, 0);
}

} // namespace
