// The weighing buffer against real weighings and transit rows: what a stored weighing loads
// as, what is written back, and what a changed setting must not erase.
#include "data/svrdat/maestrosprueba.h"

#include "data/buffpes.h"

#include <cmath>

using trebuc::Variant;

namespace {

// The zone is fixed to UTC so the expected dates do not depend on the zone of the machine. With
// the hour left out the result is midnight, which is how a date without a time is compared here.
QDateTime fecha(int y, int m, int d, int h = 0, int mi = 0) { return QDateTime(QDate(y, m, d), QTime(h, mi), Qt::UTC); }

QString ver(const Variant& v) {
    switch (v.type()) {
    case Variant::Type::Empty: return "Empty";
    case Variant::Type::Null: return "Null";
    case Variant::Type::Single: return "s" + v.toString();
    default: return v.toString();
    }
}

} // namespace

class BuffPesTest : public MaestrosPrueba {
protected:
    // GoogleTest calls just the most derived SetUp, so the base one has to be called by hand, and
    // before the master rows are added.
    void SetUp() override {
        MaestrosPrueba::SetUp();
        cliente(12, "GARCIA");
        producto(3, "GRAVA");
    }
    // A weighing row: a plain weighing with the given columns over it.
    void pesada(const Valores& valores) {
        // Entry at 8000 as the tare and exit at 26000 make a net of 18000, the figure that the
        // expected amounts start from.
        Valores todos{{"NUMPES", 41}, {"NUMBAS", 1}, {"FCH_ENT", fecha(2024, 3, 15, 9, 30)},
                      {"FCH_SAL", fecha(2024, 3, 15, 17, 45)}, {"ES_TARA", true}, {"PES_ENT", 8000.0},
                      {"PES_SAL", 26000.0}, {"MERMA", 0.0}, {"CODCLI", 12}, {"CODPRD", 3}};
        // A column already in the list is replaced in place and a new one is appended, so none of
        // the default columns is given twice: MERMA 100.0 takes the place of 0.0, while Precio
        // goes to the end.
        for (const auto& [campo, valor] : valores) {
            bool puesto = false;
            for (auto& t : todos)
                if (t.first == campo) t.second = valor, puesto = true;
            if (!puesto) todos << qMakePair(campo, valor);
        }
        agregar("PESADA", todos);
    }
    // Returns the recordset open on the first row, and the caller closes it. The tests count on
    // PESADA holding one row, which is why the loops over cases empty the table before each new
    // one.
    dao::Recordset fila() {
        dao::Recordset rs = db.OpenRecordset("PESADA", dao::dbOpenTable);
        rs.MoveFirst();
        return rs;
    }
    void cargar(BuffPes& b) {
        dao::Recordset rs = fila();
        b.Pesada2Bff(rs);
        rs.Close();
    }
    // Loads the row, lets cambio change the buffer and writes it back.
    template <typename Fn>
    void reescribir(Fn cambio) {
        // The buffer is new on each call, so a change reaches a later call through the stored row
        // alone. The settings in force during the call govern both the load and the write.
        BuffPes b;
        cargar(b);
        cambio(b);
        dao::Recordset rs = fila();
        // In DAO a row takes new values between Edit and Update, so the mapping has to write in
        // between.
        rs.Edit();
        b.Bff2Pesada(rs);
        rs.Update();
        rs.Close();
    }
    Variant guardado(const QString& campo) {
        dao::Recordset rs = fila();
        const Variant v = rs.Value(campo);
        rs.Close();
        return v;
    }
};

// With the entry as tare, gross is 26000, tare 8000, first net 18000, and the shrinkage of 100
// leaves 17900. With the exit as tare the same weights swap places and the net stays negative:
// 8000 - 26000 = -18000, then -18100. It is neither clamped to zero nor made positive.
TEST_F(BuffPesTest, WeightsAndNetsFollowWhichWeighingWasTheTare) {
    struct Caso {
        bool esTara;
        QString bruto, tara, neto1, neto2;
    } casos[] = {
        {true, "26000", "8000", "18000", "17900"},
        {false, "8000", "26000", "-18000", "-18100"},
    };
    for (const Caso& c : casos) {
        db.Execute("DELETE FROM PESADA");
        pesada({{"ES_TARA", c.esTara}, {"MERMA", 100.0}});
        BuffPes b;
        cargar(b);
        EXPECT_EQ(b.entradatara, c.esTara);
        EXPECT_EQ(QStringList({ver(b.Bruto), ver(b.Tara), ver(b.Neto1), ver(b.Neto2)}),
                  QStringList({c.bruto, c.tara, c.neto1, c.neto2}));
        EXPECT_EQ(QList<int>({b.stbr, b.stta, b.stn1, b.stn2}), QList<int>({5, 5, 5, 5}));
    }
}

// In the first case the stored tax of 378 is not 21 % of 35900, which would be 7539, so a load
// that recalculated would show up; the total is 35900 + 378 = 36278. In the second the amount
// comes from 18000 x 2 = 36000, and the zero discount and tax load as Empty. Without a price, or
// with Valorar at 0, all eight values are Empty even though an amount is stored.
TEST_F(BuffPesTest, ValuationLoadsAsStoredWithTheStatusesOfValorar) {
    struct Caso {
        int16_t valorar;
        Valores columnas;
        QList<int> estados; // stpe, stie, stdc, st2e
        QStringList valores; // Pre_E, Imp_E, Desct, DesctPc, Im2_E, IVA, IVAPc, Total
    } casos[] = {
        {7,
         {{"Precio", 2.0f}, {"Importe", 36000.0f}, {"Descto", 100.0f}, {"IVA", 378.0f}, {"IVAPc", 21.0f},
          {"Dinero", 36278.0f}},
         {7, 5, 7, 5},
         {"s2", "s36000", "s100", "Empty", "s35900", "s378", "s21", "s36278"}},
        {7, // a row without its amounts gets them computed
         {{"Precio", 2.0f}, {"Descto", 0.0f}, {"IVA", 0.0f}},
         {7, 5, 7, 5},
         {"s2", "s36000", "Empty", "Empty", "s36000", "Empty", "Empty", "s36000"}},
        {7, {{"Importe", 36000.0f}}, {7, 5, 7, 5}, QStringList(8, "Empty")}, // no price
        {3, {{"Precio", 2.0f}, {"Importe", 36000.0f}, {"Dinero", 36000.0f}}, {3, 5, 3, 5},
         {"s2", "s36000", "Empty", "Empty", "s36000", "Empty", "Empty", "s36000"}},
        {0, {{"Precio", 2.0f}, {"Importe", 36000.0f}, {"Dinero", 36000.0f}}, {0, 0, 0, 0}, QStringList(8, "Empty")},
    };
    for (const Caso& c : casos) {
        db.Execute("DELETE FROM PESADA");
        pesada(c.columnas);
        General().Valorar = c.valorar;
        BuffPes b;
        cargar(b);
        EXPECT_EQ(QList<int>({b.stpe, b.stie, b.stdc, b.st2e}), c.estados) << c.valorar;
        EXPECT_EQ(QStringList({ver(b.Pre_E), ver(b.Imp_E), ver(b.Desct), ver(b.DesctPc), ver(b.Im2_E), ver(b.IVA),
                               ver(b.IVAPc), ver(b.Total)}),
                  c.valores)
            << c.valorar;
    }
}

TEST_F(BuffPesTest, DatesReferencesAndPlatesLoadAsTheRowHoldsThem) {
    General().MascaraMatriculas = QStringList{"NXXXAAA"};
    // The position in the list is the number of the auxiliary, so 1 and 3 are in use and 2 is not.
    // That is why the stored 6 and "X" of auxiliary 2 load as Empty further down.
    General().UsoAuxiliar = {0, 7, 0, 7, 0, 0, 0};
    pesada({{"FCH_ENT", Variant::null()}, {"MATRIC", "1234-BCD"}, {"REMOLQ", "R-9"}, {"CODCLI", 99},
            {"CODPRV", Variant::null()}, {"CODAX1", 5}, {"NOMAX1", "OBRA"}, {"CODAX2", 6}, {"NOMAX2", "X"},
            {"NOMAX3", Variant::null()}, {"CODVEH", "V1"}, {"PORCEN", Variant::null()}, {"NETOM", 7200.0}});
    BuffPes b;
    // Set before the load so that the check at the end can tell whether loading touched it.
    b.NetoDosf = 12;
    cargar(b);
    // FCH_ENT is null in this row, so the day matches that of FCH_SAL, with its time cut off.
    EXPECT_EQ(b.Fecha, Variant(fecha(2024, 3, 15)));
    EXPECT_EQ(b.Hor_S, Variant(fecha(2024, 3, 15, 17, 45)));
    EXPECT_EQ(b.Hor_E, Variant(fecha(1899, 12, 30))); // no value: the date serial 0
    EXPECT_EQ(ver(b.Matri), "1234BCD");
    EXPECT_EQ(ver(b.Remol), "Empty"); // no mask fits
    EXPECT_EQ(ver(b.idVeh), "V1");
    EXPECT_EQ(ver(b.cdCli), "99"); // customer deleted: code kept, empty name
    EXPECT_EQ(ver(b.NmCli), "");
    EXPECT_EQ(ver(b.CdPrv), "Empty");
    EXPECT_EQ(ver(b.NmPrv), "Empty"); // no code: no name
    EXPECT_EQ(ver(b.NmPrd), "GRAVA");
    EXPECT_EQ(QList<int>({b.stau(1), b.stau(2), b.stau(3)}), QList<int>({7, 0, 7}));
    EXPECT_EQ(ver(b.CdAux(1)) + "/" + ver(b.NmAux(1)), "5/OBRA");
    EXPECT_EQ(ver(b.CdAux(2)) + "/" + ver(b.NmAux(2)), "Empty/Empty");
    // An auxiliary in use whose name is null loads an empty string, unlike CODPRV above, where a
    // missing code leaves the name Empty.
    EXPECT_EQ(ver(b.CdAux(3)) + "/" + ver(b.NmAux(3)), "Empty/");
    EXPECT_EQ(ver(b.Porct), "Empty");
    EXPECT_EQ(ver(b.Parci), "7200");
    EXPECT_EQ(ver(b.IDent), "Empty");
    EXPECT_EQ(b.NetoDosf, 12); // not the mapping's
}

TEST_F(BuffPesTest, WritingBackKeepsWhatTheMappingDoesNotOwn) {
    General().MascaraMatriculas = QStringList{"NXXXAAA"};
    General().UsoAuxiliar = {0, 0, 0, 7, 0, 0, 0};
    pesada({{"MATRIC", "1234-BCD"}, {"PORCEN", Variant::null()}, {"CODVEH", "V1"}, {"IMPRESA", true},
            {"CONTADA", true}, {"ES_MANUAL", true}});
    // Read before rewriting, to prove that the same row was updated.
    const Variant id = guardado("ID");
    reescribir([](BuffPes& b) {
        b.Hor_S = fecha(2024, 3, 16, 8, 0);
        b.setNmAux(3, Variant());
    });
    // Writing back is not neutral for these columns: the plate is stored without its hyphen and a
    // null PORCEN becomes 100.
    EXPECT_EQ(guardado("MATRIC"), Variant("1234BCD"));
    EXPECT_EQ(guardado("PORCEN"), Variant(int16_t(100)));
    EXPECT_EQ(guardado("FCH_SAL"), Variant(fecha(2024, 3, 16, 8, 0)));
    EXPECT_TRUE(guardado("NOMAX3").isNull());
    for (const char* c : {"CODVEH", "IMPRESA", "CONTADA", "ES_MANUAL"}) EXPECT_FALSE(guardado(c).isNull()) << c;
    EXPECT_EQ(guardado("CODVEH"), Variant("V1"));
    EXPECT_EQ(guardado("ID"), id);

    // a field never set: date serial 0 for a date, no value for the rest
    reescribir([](BuffPes& b) {
        b.Hor_E = Variant();
        b.NmPes = Variant();
    });
    EXPECT_EQ(guardado("FCH_ENT"), Variant(fecha(1899, 12, 30)));
    EXPECT_TRUE(guardado("NUMPES").isNull());
}

TEST_F(BuffPesTest, ASettingChangedSinceNeverErasesStoredData) {
    General().MascaraMatriculas = QStringList{"NXXXAAA"};
    pesada({{"MATRIC", "AB-12"}, {"CODAX2", 6}, {"NOMAX2", "OBRA"}, {"Precio", 2.0f}, {"Importe", 36000.0f},
            {"Dinero", 36000.0f}});
    // The settings change after the row is stored and before it is loaded, so the buffer comes up
    // without these values. Writing that Empty back would wipe the columns.
    General().UsoCliente = 0;
    General().UsoAuxiliar[2] = 0;
    General().Valorar = 0;
    // Changing the tare proves that the write took place; as the entry was the tare, it lands in
    // PES_ENT.
    reescribir([](BuffPes& b) { b.Tara = 8100.0; });
    EXPECT_EQ(guardado("PES_ENT"), Variant(8100.0));
    EXPECT_EQ(guardado("CODCLI"), Variant(int32_t(12)));
    EXPECT_EQ(guardado("CODAX2"), Variant(int32_t(6)));
    EXPECT_EQ(guardado("NOMAX2"), Variant("OBRA"));
    EXPECT_EQ(guardado("MATRIC"), Variant("AB-12")); // fits no mask of today
    EXPECT_EQ(guardado("Precio"), Variant(2.0f));
    EXPECT_EQ(guardado("Dinero"), Variant(36000.0f));

    // a reference in use that the operator emptied is emptied
    General().UsoCliente = 7;
    // The buffer holds the same Empty as when the reference was out of use, but now it must reach
    // the row. The setting is what tells "not loaded" from "emptied".
    reescribir([](BuffPes& b) { b.cdCli = Variant(); });
    EXPECT_TRUE(guardado("CODCLI").isNull());
}

TEST_F(BuffPesTest, AReloadedWeighingKeepsItsStoredAmountUntilAValueChanges) {
    General().Rendimiento = 5;
    // stored by the operating screen: 17900 x 2 after a shrinkage of 100, 10 % off, 21 % VAT
    pesada({{"MERMA", 100.0}, {"Precio", 2.0f}, {"Importe", 35800.0f}, {"DesctoPc", 10.0f}, {"Descto", 3580.0f},
            {"IVAPc", 21.0f}, {"IVA", 6766.2f}, {"Dinero", 38986.2f}});
    BuffPes b;
    cargar(b);
    EXPECT_EQ(ver(b.Imp_E), "s35800");
    EXPECT_EQ(ver(b.Im2_E), "s32220");
    EXPECT_EQ(ver(b.Total), ver(Variant(38986.2f)));
    // Works on a buffer of its own, so b still holds the values loaded above for the steps that
    // follow.
    reescribir([](BuffPes&) {});
    EXPECT_EQ(guardado("Importe"), Variant(35800.0f));
    EXPECT_EQ(guardado("Dinero"), Variant(38986.2f));

    // The new amounts run 17900 x 3 = 53700, less 10 % (5370) = 48330, plus 21 % (10149.3) =
    // 58479.3. Assigning the price is followed by an explicit call to recalculate.
    b.Pre_E = 3.0f; // the operator changes the price
    b.RecalcularImportes();
    EXPECT_EQ(ver(b.Imp_E), "s53700");
    EXPECT_EQ(ver(b.Desct), "s5370");
    EXPECT_EQ(ver(b.Im2_E), "s48330");
    EXPECT_EQ(ver(b.IVA), ver(Variant(float(48330 * 0.21))));
    EXPECT_EQ(ver(b.Total), ver(Variant(float(48330 * 1.21))));

    // a partner's share is priced on its own net
    b.Porct = int16_t(40);
    // The price is still 3, so 7200 x 3 = 21600. Parci is already the share in weight, and Porct
    // is not applied to it again.
    b.Parci = 7200.0;
    b.DesctPc = Variant();
    b.Desct = Variant();
    // Just the percentage is cleared here; the old tax amount has to be emptied by the
    // recalculation.
    b.IVAPc = Variant();
    b.RecalcularImportes();
    EXPECT_EQ(ver(b.Imp_E), "s21600");
    EXPECT_EQ(ver(b.Total), "s21600");
    EXPECT_EQ(ver(b.IVA), "Empty");
}

TEST_F(BuffPesTest, AuxiliaryIndexesOutsideOneToSixRaiseAndChangeNothing) {
    BuffPes b;
    // Auxiliaries 1 and 6 are the neighbours of the bad indexes 0 and 7, so a write that slipped
    // by one place would show in the checks after the loop.
    b.setStau(1, 7);
    b.setCdAux(6, 4);
    for (int16_t i : {0, 7, -1}) {
        // Gives the error number, or 0 if nothing was raised, so a call that quietly accepts a bad
        // index fails the comparison.
        auto numero = [](auto fn) {
            try {
                fn();
            } catch (const trebuc::VbError& e) {
                return e.numero;
            }
            return 0;
        };
        EXPECT_EQ(numero([&] { b.stau(i); }), 9);
        EXPECT_EQ(numero([&] { b.setStau(i, 3); }), 9);
        EXPECT_EQ(numero([&] { b.CdAux(i); }), 9);
        EXPECT_EQ(numero([&] { b.setCdAux(i, 1); }), 9);
        EXPECT_EQ(numero([&] { b.NmAux(i); }), 9);
        EXPECT_EQ(numero([&] { b.setNmAux(i, "x"); }), 9);
    }
    EXPECT_EQ(b.stau(1), 7);
    EXPECT_EQ(b.CdAux(6), Variant(4));
    for (int16_t i = 2; i <= 6; ++i) EXPECT_EQ(b.stau(i), 0);
}

TEST_F(BuffPesTest, TransitRowsStoreEmptyTextAsNoValue) {
    General().MascaraMatriculas = QStringList{"NXXXAAA"};
    BuffPes b;
    b.IDent = 42;
    b.NmBas = int16_t(2);
    b.Fecha = fecha(2024, 3, 15);
    // In TRANSITO the day and the full entry time go to separate columns, FCH_ENT and HOR_ENT,
    // while in PESADA it is Hor_E that ends up in FCH_ENT.
    b.Hor_E = fecha(2024, 3, 15, 9, 30);
    b.Matri = "1234BCD";
    b.Remol = "";
    b.idVeh = "V1";
    b.cdCli = 12;
    b.NmCli = "GARCIA";
    b.NmPrv = "";
    b.setCdAux(3, 5);
    b.setNmAux(3, "");
    b.Bruto = 26000.0;
    b.Tara = 8000.0;
    // Decides which weight goes to PES_ENT: with true it is the tare, 8000, and not the gross.
    b.entradatara = true;
    dao::Recordset r = db.OpenRecordset("TRANSITO", dao::dbOpenTable);
    r.AddNew();
    b.Bff2Transito(r);
    r.Update();
    // In DAO, Update does not leave the added record as the current one, so it has to be moved to
    // before reading.
    r.MoveFirst();
    EXPECT_EQ(r.Value("IDENTI"), Variant(int32_t(42)));
    EXPECT_EQ(r.Value("FCH_ENT"), Variant(fecha(2024, 3, 15)));
    EXPECT_EQ(r.Value("HOR_ENT"), Variant(fecha(2024, 3, 15, 9, 30)));
    EXPECT_EQ(r.Value("MATRIC"), Variant("1234BCD"));
    // The buffer holds the plate bare, and the hyphen is put back for this column alone; MATRIC
    // keeps the bare form.
    EXPECT_EQ(r.Value("fMATRI"), Variant("1234-BCD"));
    EXPECT_TRUE(r.Value("REMOLQ").isNull());
    EXPECT_EQ(r.Value("NOMCLI"), Variant("GARCIA"));
    EXPECT_TRUE(r.Value("NOMPRV").isNull());
    EXPECT_TRUE(r.Value("CODPRV").isNull());
    EXPECT_EQ(r.Value("CODAX3"), Variant(int32_t(5)));
    EXPECT_TRUE(r.Value("NOMAX3").isNull());
    EXPECT_EQ(r.Value("PES_ENT"), Variant(8000.0));
    r.Close();
}
