// The export line of a weighing loaded from the database into a weighing buffer.
#include "data/svrdat/maestrosprueba.h"

#include "data/buffpes.h"
#include "printing/datosexportacion.h"

using trebuc::Variant;

class DatosExportacionTest : public MaestrosPrueba {};

TEST_F(DatosExportacionTest, ALoadedWeighingGivesItsExportLine) {
    General().MascaraMatriculas = QStringList{"NXXXAAA"};
    // Auxiliary 1 is the one given a use here, and the row fills the same one through CODAX1.
    General().UsoAuxiliar = {0, 7, 0, 0, 0, 0, 0};
    cliente(12, "GARCIA");
    agregar("PESADA", {{"NUMPES", 41},
                       {"NUMBAS", 2},
                       {"CODCLI", 12},
                       {"CODPRD", 3},
                       {"CODAX1", 5},
                       {"MATRIC", "1234-BCD"},
                       {"FCH_ENT", QDateTime(QDate(2024, 3, 15), QTime(9, 30), Qt::UTC)},
                       {"FCH_SAL", QDateTime(QDate(2024, 3, 15), QTime(17, 45), Qt::UTC)},
                       {"ES_TARA", true},
                       {"PES_ENT", 8000.0},
                       {"PES_SAL", 26000.0},
                       {"MERMA", 0.0},
                       {"NETOM", 7200.0},
                       {"PORCEN", 40},
                       {"Precio", 2.0f},
                       {"Importe", 36000.0f},
                       {"Descto", 100.0f}});
    dao::Recordset rs = db.OpenRecordset("PESADA", dao::dbOpenTable);
    rs.MoveFirst();
    BuffPes b;
    // The buffer is filled from the current row, so the recordset must be on it first and can be
    // closed afterwards.
    b.Pesada2Bff(rs);
    rs.Close();

    const DatosExportacion d = DatosExportacionDe(b);
    EXPECT_EQ(d.CODCLI, Variant(int32_t(12)));
    // The amount less the discount: 36000 - 100 = 35900.
    EXPECT_EQ(d.BaseImponible, Variant(35900.0f));
    EXPECT_EQ(d.CdAux[1], Variant(int32_t(5)));
    EXPECT_TRUE(d.CdAux[2].isEmpty());
    // Each run of a mask letter becomes a field as wide as the run: NNNNNN turns 41 into 000041,
    // and the ten M hold the plate without its dash, filled with spaces on the right. Other
    // characters, here the spaces, are copied. As ES_TARA is true, the entry weight 8000 is the
    // tare and the exit weight 26000 the gross.
    EXPECT_EQ(LineaExportacion(d, "NNNNNN CCCCC MMMMMMMMMM BBBBBB TTTTTT IIIIII KKKK %%% 11 EEEEEEEE LLL"),
              "000041 00012 1234BCD    026000 008000 035900 7200 040 05 09:30:00 002");
    // Called with the buffer alone, the function takes its mask from this setting. Without
    // separators, a field ends where the letter changes.
    General().MascaraTexto = "NNNNNNMMMMMMMMMMFFFFFFFFFFSSSSSSSS";
    EXPECT_EQ(LineaExportacion(b), "0000411234BCD   15/03/202417:45:00");
}
