/*
 * Exercises the split of a load among partners against a real database in a temporary folder.
 * Techos sets the load and the ceilings and AbrirSocios chooses the partners' table, and the
 * fixture does both before a test types anything. Editar is the checked path: it can refuse a
 * value with a text, and it converts percentage and weight into each other. EscribirCelda stores a
 * value without converting it, which lets a test build rows that typing would not give.
 * CompletarReparto then fills the last gap and accepts or refuses the whole, and Volcar copies the
 * rows out.
 */
#include "compat/dao/dao.h"
#include "data/basedatos.h"
#include "dialogs/reparto.h"
#include "startup/bloques.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "startup/programa.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using trebuc::Variant;

namespace {

// Partners 7 in both tables under different names, so that a lookup shows which it read.
class RepartoTest : public ::testing::Test {
protected:
    // The program folder is set first, so that the configuration and the database that follow
    // belong to this test's temporary folder.
    void SetUp() override {
        setCarpetaPrograma(dir.path());
        Literal::CargarTextosBase();
        ConfiguracionPorDefecto();
        GrabarGeneral();
        ASSERT_TRUE(IniciarBaseDatos());
        CambiarBloque();
        ASSERT_TRUE(AbrirBaseDatos(db));
        db.Execute(QStringLiteral("INSERT INTO CLIENTE (CODCLI, NOMCLI) VALUES (?, ?)"),
                   {Variant(7), Variant("ACME")});
        db.Execute(QStringLiteral("INSERT INTO PROVEE (CODPRV, NOMPRV) VALUES (?, ?)"),
                   {Variant(7), Variant("SUMINISTROS")});
        // Empty ceilings stand for the whole load, 100 % and 40,000, and split kind 1 looks
        // partners up in CLIENTE.
        r.Techos(Variant(), Variant(), 40000);
        r.AbrirSocios(db, 1);
    }
    void TearDown() override {
        r.CerrarSocios();
        // A test that stops at a failed assertion may leave its transaction open. Transactions
        // nest, so they are rolled back until none is left, before the database closes.
        while (dao::DBEngine::Workspaces(0).TransactionLevel() > 0)
            dao::DBEngine::Workspaces(0).Rollback();
        db.Close();
        LiberarBaseDatos();
    }

    // Row fila appended and typed into, cell by cell; the first refusal's text ("" all taken).
    QString teclear(int16_t fila, std::initializer_list<std::pair<int16_t, const char*>> celdas) {
        // Rows are appended until fila exists. It must be below kMaximoFilas: once AgregarFila
        // refuses, the count stops growing and the loop would not end.
        while (r.FilasReparto() <= fila)
            r.AgregarFila();
        for (const auto& [col, texto] : celdas) {
            QString error;
            if (!r.Editar(fila, col, QString::fromUtf8(texto), error))
                return error.isEmpty() ? "refused" : error;
        }
        return QString();
    }
    // A share already written: code, percentage, weight, mark.
    void escrita(int16_t fila, double pc, double kg) {
        while (r.FilasReparto() <= fila)
            r.AgregarFila();
        r.EscribirCelda(fila, Reparto::Codigo, Variant(7));
        r.EscribirCelda(fila, Reparto::Porcentaje, Variant(pc));
        r.EscribirCelda(fila, Reparto::Peso, Variant(kg));
        r.EscribirCelda(fila, Reparto::Marca, Variant("*"));
    }
    double num(int16_t fila, int16_t col) const { return r.Celda(fila, col).toDouble(); }

    TempFolder dir;
    dao::Database db;
    Reparto r;
};

TEST_F(RepartoTest, TheLimitsDefaultToTheWholeLoad) {
    struct Caso {
        Variant fal, c;
        int16_t porcentaje;
        int32_t peso;
    };
    // A ceiling that is missing or not a number falls back to the whole load, and a fraction is
    // rounded to the nearest unit: 16000.4 gives 16,000 and 39.6 gives 40. The total does not
    // depend on the ceilings.
    for (const Caso& k :
         {Caso{Variant(), Variant(), 100, 40000}, Caso{Variant(16000), Variant(40), 40, 16000},
          Caso{Variant("abc"), Variant("x"), 100, 40000}, Caso{Variant(16000.4), Variant(39.6), 40, 16000}}) {
        SCOPED_TRACE(k.peso);
        r.Techos(k.fal, k.c, 40000);
        EXPECT_EQ(r.TechoPorcentaje(), k.porcentaje);
        EXPECT_EQ(r.TechoPeso(), k.peso);
        EXPECT_EQ(r.PesoTotal(), 40000);
    }
}

TEST_F(RepartoTest, PercentagesAndWeightsConvertIntoEachOtherAndThePendingFollows) {
    EXPECT_EQ(teclear(0, {{Reparto::Codigo, "7"}, {Reparto::Porcentaje, "60"}}), QString());
    EXPECT_EQ(r.Celda(0, Reparto::Nombre).toString(), QStringLiteral("ACME"));
    EXPECT_EQ(num(0, Reparto::Peso), 24000);
    EXPECT_EQ(r.Pendiente(0), 16000);
    EXPECT_EQ(r.Pendiente(1), 16000) << "from the new-row line too";

    // Of 40,000, a weight of 10,000 is 25 %, and 6,000 of the 16,000 pending remain.
    EXPECT_EQ(teclear(1, {{Reparto::Peso, "10000"}}), QString());
    EXPECT_EQ(num(1, Reparto::Porcentaje), 25);
    EXPECT_EQ(r.Pendiente(1), 6000);

    // an empty cell takes what is still to share
    EXPECT_EQ(teclear(1, {{Reparto::Porcentaje, ""}}), QString());
    // The row's own earlier 25 % does not count against it: the 40 % that the first row leaves is
    // taken, not the 15 % shown as pending.
    EXPECT_EQ(num(1, Reparto::Porcentaje), 40);
    EXPECT_EQ(num(1, Reparto::Peso), 16000);
    EXPECT_EQ(r.Pendiente(1), 0);
}

TEST_F(RepartoTest, RefusalsSayWhyAndKeepTheOldValue) {
    // The first row's 60 % leaves the second at most 40 % and 16,000, so 50 and 16001 are refused
    // for their size and the other texts for their form.
    ASSERT_EQ(teclear(0, {{Reparto::Codigo, "7"}, {Reparto::Porcentaje, "60"}}), QString());
    r.AgregarFila();
    const QString numero = Literal::ObtenerTexto(171);
    const QString porcentaje = Literal::ObtenerTexto(172);
    const QString peso = Literal::ObtenerTexto(173);
    struct Caso {
        int16_t col;
        const char* texto;
        QString error;
    };
    for (const Caso& k : {
             Caso{Reparto::Porcentaje, "0", porcentaje},
             Caso{Reparto::Porcentaje, "50", porcentaje},
             Caso{Reparto::Porcentaje, "abc", numero},
             Caso{Reparto::Peso, "0", peso},
             Caso{Reparto::Peso, "16001", peso},
             Caso{Reparto::Codigo, "abc", numero},
             Caso{Reparto::Codigo, "", numero},
             Caso{Reparto::Codigo, "123", QStringLiteral("El Socio \"000123\" no existe ")},
             Caso{Reparto::Codigo, "1000000", QStringLiteral("El Socio \"1000000\" no existe ")},
         }) {
        SCOPED_TRACE(k.texto);
        QString error;
        EXPECT_FALSE(r.Editar(1, k.col, QString::fromUtf8(k.texto), error));
        EXPECT_EQ(error, k.error);
        EXPECT_EQ(r.Celda(1, k.col).toString(), QString()) << "the old value stays";
    }
    // at the limit exactly
    EXPECT_EQ(teclear(1, {{Reparto::Porcentaje, "40"}}), QString());
}

TEST_F(RepartoTest, TheSplitKindChoosesThePartnersTable) {
    for (int16_t tipo : {1, 2}) {
        SCOPED_TRACE(tipo);
        r.AbrirSocios(db, tipo);
        QString error;
        ASSERT_TRUE(r.AgregarFila() || r.FilasReparto() > 0);
        ASSERT_TRUE(r.Editar(0, Reparto::Codigo, QStringLiteral("7"), error)) << error.toStdString();
        EXPECT_EQ(r.Celda(0, Reparto::Nombre).toString(),
                  tipo == 1 ? QStringLiteral("ACME") : QStringLiteral("SUMINISTROS"));
        EXPECT_EQ(r.Celda(0, Reparto::Codigo).toLong(), 7);
    }
    // no split kind: no partner exists
    r.AbrirSocios(db, 0);
    QString error;
    EXPECT_FALSE(r.Editar(0, Reparto::Codigo, QStringLiteral("7"), error));
    EXPECT_EQ(error, QStringLiteral("El Socio \"000007\" no existe "));
}

// The lookup has to see rows that are not yet committed, so it must read within the same open
// transaction.
TEST_F(RepartoTest, APartnerAddedInsideTheOpenTransactionIsFound) {
    dao::Workspace& ws = dao::DBEngine::Workspaces(0);
    ws.BeginTrans();
    db.Execute(QStringLiteral("INSERT INTO CLIENTE (CODCLI, NOMCLI) VALUES (?, ?)"),
               {Variant(8), Variant("OCHO")});
    EXPECT_EQ(teclear(0, {{Reparto::Codigo, "8"}}), QString());
    EXPECT_EQ(r.Celda(0, Reparto::Nombre).toString(), QStringLiteral("OCHO"));
    ws.Rollback();
}

TEST_F(RepartoTest, AWrittenRowKeepsItsValuesAndCountsForNothing) {
    // The ceilings are already what the written 60 % leaves, 40 % and 16,000. Subtracting the
    // written row again would leave the new one nothing.
    r.Techos(Variant(16000), Variant(40), 40000);
    escrita(0, 60, 24000);
    EXPECT_TRUE(r.Escrita(0));
    QString error;
    EXPECT_FALSE(r.Editar(0, Reparto::Porcentaje, QStringLiteral("10"), error));
    EXPECT_EQ(num(0, Reparto::Porcentaje), 60);
    EXPECT_FALSE(r.SePuedeBorrar(0));

    EXPECT_EQ(teclear(1, {{Reparto::Porcentaje, "41"}}), Literal::ObtenerTexto(172));
    EXPECT_EQ(teclear(1, {{Reparto::Porcentaje, "40"}}), QString());
    EXPECT_EQ(num(1, Reparto::Peso), 16000);
    EXPECT_EQ(r.Pendiente(1), 0);
    EXPECT_EQ(r.Pendiente(0), 0) << "the written row's weight is not pending";
    EXPECT_TRUE(r.SePuedeBorrar(1));
}

TEST_F(RepartoTest, RowsAreAppendedUpToEightAndDeletedUpwards) {
    for (int i = 0; i < Reparto::kMaximoFilas; ++i)
        EXPECT_TRUE(r.AgregarFila());
    EXPECT_FALSE(r.AgregarFila()) << "a ninth row";
    EXPECT_EQ(r.FilasReparto(), 8);
    EXPECT_EQ(r.AnadirFila(), 8) << "the search key's row goes past the limit";
    // Each row is numbered with its index, so that after a deletion the codes tell which row moved
    // where.
    for (int16_t j = 0; j < r.FilasReparto(); ++j)
        r.EscribirCelda(j, Reparto::Codigo, Variant(int32_t(j)));
    // Nine rows become eight: the rows below move up one place, so row 2 now holds 3 and row 7
    // holds 8.
    EXPECT_TRUE(r.BorrarFila(2));
    EXPECT_EQ(r.FilasReparto(), 8);
    EXPECT_EQ(r.Celda(2, Reparto::Codigo).toLong(), 3);
    EXPECT_EQ(r.Celda(7, Reparto::Codigo).toLong(), 8);
    // Index 8 is now past the last row and column 5 past the last column; both are refused without
    // changing a cell.
    EXPECT_FALSE(r.BorrarFila(8));
    EXPECT_FALSE(r.EscribirCelda(8, 0, Variant(1)));
    EXPECT_FALSE(r.EscribirCelda(0, 5, Variant(1)));
}

TEST_F(RepartoTest, AcceptFillsTheOneIncompleteRow) {
    // two rows lacking a weight: not accepted, nothing changed
    r.AgregarFila();
    r.AgregarFila();
    // The first row has only a code and the second nothing, so there is no single row that could
    // take the rest.
    ASSERT_EQ(teclear(0, {{Reparto::Codigo, "7"}}), QString());
    QString error;
    EXPECT_FALSE(r.CompletarReparto(error));
    EXPECT_EQ(error, QString()) << "refused without a word";
    EXPECT_EQ(r.Celda(0, Reparto::Porcentaje).toString(), QString());

    // With 60 % in the second row, only the first is incomplete and it takes the other 40 %, which
    // is 16,000.
    ASSERT_EQ(teclear(1, {{Reparto::Porcentaje, "60"}}), QString());
    EXPECT_TRUE(r.CompletarReparto(error));
    EXPECT_EQ(num(0, Reparto::Porcentaje), 40);
    EXPECT_EQ(num(0, Reparto::Peso), 16000);

    TablaMedias t;
    r.Volcar(t);
    ASSERT_EQ(t.NMedia(), 2);
    EXPECT_EQ(t.Media(0, 1).toString(), QStringLiteral("ACME"));
    EXPECT_EQ(t.Media(1, 3).toDouble(), 24000);
    EXPECT_FALSE(t.Media(1, 4).toBool());

    // no rows at all: accepted, the table handed back empty
    Reparto vacio;
    EXPECT_TRUE(vacio.CompletarReparto(error));
    // The table still holds the two rows from before, so this also shows that Volcar empties it
    // first.
    vacio.Volcar(t);
    EXPECT_EQ(t.NMedia(), 0);
}

TEST_F(RepartoTest, SharesAreWholeWeightsThatAddUpToTheLoadExactly) {
    // 50, 30 and 20 % of 24,263: the row that completes the percentage takes the weight left,
    // in whatever order the percentages are typed
    const std::vector<std::vector<int>> ordenes = {{0, 1, 2}, {2, 1, 0}, {1, 2, 0}};
    for (const std::vector<int>& orden : ordenes) {
        SCOPED_TRACE(orden[0]);
        // A new Reparto has no rows and no partners' table. Percentages alone need no lookup, so
        // only the ceilings are set again.
        r = Reparto();
        r.Techos(Variant(), Variant(), 24263);
        const char* pc[] = {"50", "30", "20"};
        for (int f : orden)
            ASSERT_EQ(teclear(static_cast<int16_t>(f), {{Reparto::Porcentaje, pc[f]}}), QString());
        const double total = num(0, Reparto::Peso) + num(1, Reparto::Peso) + num(2, Reparto::Peso);
        EXPECT_EQ(total, 24263);
        for (int16_t f = 0; f < 3; ++f)
            EXPECT_EQ(num(f, Reparto::Peso), std::round(num(f, Reparto::Peso))) << "whole units";
        EXPECT_EQ(r.Pendiente(0), 0) << "never a negative pending";
        QString error;
        EXPECT_TRUE(r.CompletarReparto(error)) << error.toStdString();
    }
    // These are the weights of the last order, where the 50 % row comes last. 30 % is 7,278.9 and
    // 20 % is 4,852.6, rounded to 7,279 and 4,853, and 12,131 is left for it instead of the 12,132
    // that rounding 12,131.5 up would give.
    EXPECT_EQ(num(0, Reparto::Peso), 12131);
    EXPECT_EQ(num(1, Reparto::Peso), 7279);
    EXPECT_EQ(num(2, Reparto::Peso), 4853);

    // what is left of an earlier exit: 12,131 kg and 50 %
    r = Reparto();
    r.AbrirSocios(db, 1);
    // The percentages still refer to the load of 24,263 and not to what is left: 30 % is 7,279,
    // and the second row gets the remaining 20 % and 4,852.
    r.Techos(Variant(12131), Variant(50), 24263);
    ASSERT_EQ(teclear(0, {{Reparto::Porcentaje, "30"}, {Reparto::Codigo, "7"}}), QString());
    ASSERT_EQ(teclear(1, {{Reparto::Codigo, "7"}}), QString());
    QString error;
    ASSERT_TRUE(r.CompletarReparto(error));
    EXPECT_EQ(num(1, Reparto::Porcentaje), 20);
    EXPECT_EQ(num(0, Reparto::Peso) + num(1, Reparto::Peso), 12131);
}

TEST_F(RepartoTest, SharesThatTakeMoreThanIsPendingAreNeverAccepted) {
    r.Techos(Variant(), Variant(), 24263);
    // 50, 30 and 20 % with their weights rounded each on its own: 12,132 + 7,279 + 4,853
    const double pc[] = {50, 30, 20}, kg[] = {12132, 7279, 4853};
    for (int16_t f = 0; f < 3; ++f) {
        r.AgregarFila();
        r.EscribirCelda(f, Reparto::Codigo, Variant(7));
        // Weight and percentage are both written as given, so neither is worked out again from the
        // other.
        r.EscribirCelda(f, Reparto::Peso, Variant(kg[f]));
        r.EscribirCelda(f, Reparto::Porcentaje, Variant(pc[f]));
    }
    EXPECT_EQ(r.Pendiente(2), -1);
    QString error;
    EXPECT_FALSE(r.CompletarReparto(error));
    EXPECT_EQ(error, Literal::ObtenerTexto(173));
    EXPECT_EQ(num(2, Reparto::Peso), 4853) << "nothing changed";
    // one unit less and it is accepted
    ASSERT_EQ(teclear(2, {{Reparto::Peso, "4852"}}), QString());
    EXPECT_EQ(r.Pendiente(2), 0);
    EXPECT_TRUE(r.CompletarReparto(error)) << error.toStdString();
}

// Both conversions would involve the net: 500 out of 0 is taken as 0 %, and 50 % of 0 is 0. The
// 500 itself is allowed by its ceiling of 1,000.
TEST_F(RepartoTest, ANetOfZeroNeverDivides) {
    r.Techos(Variant(1000), Variant(), 0);
    QString error;
    r.AgregarFila();
    EXPECT_TRUE(r.Editar(0, Reparto::Peso, QStringLiteral("500"), error));
    EXPECT_EQ(num(0, Reparto::Porcentaje), 0);
    EXPECT_TRUE(r.Editar(0, Reparto::Porcentaje, QStringLiteral("50"), error));
    EXPECT_EQ(num(0, Reparto::Peso), 0);
    EXPECT_TRUE(r.CompletarReparto(error));
}

TEST_F(RepartoTest, WhereTheCursorStartsAndSettles) {
    EXPECT_EQ(r.FilaInicial(-1), 0);
    EXPECT_EQ(r.ColumnaInicial(-1), Reparto::Codigo) << "no rows: the new-row line";
    r.AgregarFila();
    r.AgregarFila();
    EXPECT_EQ(r.FilaInicial(1), 1);
    // A row that exists starts at its percentage, while the new-row line starts at the code.
    EXPECT_EQ(r.ColumnaInicial(1), Reparto::Porcentaje);
    EXPECT_EQ(r.FilaInicial(-1), 0);
    EXPECT_EQ(r.FilaElegida(2), 1) << "the new-row line hands back the last row";
    EXPECT_EQ(r.FilaElegida(0), 0);

    struct Caso {
        int16_t col, anterior, queda;
    };
    // Column 1 is never a resting place. Coming from 0 or 1 the cursor goes on to 2, from 2 or 3
    // it goes back to 0, and the other columns keep it.
    for (const Caso& k :
         {Caso{1, 0, 2}, Caso{1, 1, 2}, Caso{1, 2, 0}, Caso{1, 3, 0}, Caso{3, 1, 3}, Caso{4, 3, 4}}) {
        SCOPED_TRACE(k.anterior);
        EXPECT_EQ(Reparto::ColumnaAlEntrar(k.col, k.anterior), k.queda);
    }
}

} // namespace
