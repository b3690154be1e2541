#include "operation/dialogosoperativa.h"
#include "devices/plataforma.h"
#include "startup/serviciomensajes.h"
#include "support/operacionprueba.h"

#include <QDateTime>
#include <functional>

using trebuc::Variant;
namespace Fase = FaseOperacion;

namespace {

// The review list and the editor answer what the test scripts; each records its calls.
class DialogosPrueba : public SinDialogos {
public:
    // The chosen action goes back through m and the row's id as the result. The callback runs
    // before the return, so a test can delete the row after it was chosen and before it is read
    // for editing.
    int32_t SeleccionRevision(int16_t& m) override {
        ++listas;
        m = accion;
        if (alListar) alListar();
        return id;
    }
    // The buffer is passed by reference, so what the callback writes into it is what gets stored
    // when the answer asks for saving.
    int16_t EditarPesada(BuffPes& bff, bool Entrada) override {
        ++ediciones;
        EXPECT_FALSE(Entrada);
        if (alEditar) alEditar(bff);
        return respuesta;
    }
    // Action 1 opens the editor and 2 prints without it.
    int16_t accion = 0;
    int32_t id = 0;
    // The editor's answer: 1 stores, 3 stores and reprints, 4 deletes the row, and 0 and 2 leave
    // it as it was.
    int16_t respuesta = 0;
    std::function<void()> alListar;
    std::function<void(BuffPes&)> alEditar;
    int listas = 0;
    int ediciones = 0;
};

class RevisionPesadaTest : public OperacionPrueba {
protected:
    void SetUp() override {
        OperacionPrueba::SetUp();
        General().TiempoImprimir = 5;
        // three platforms, the third without a panel
        CfgPlataformas().resize(3, CfgPlataformas()[0]);
        setDialogos(&dialogos);
        // Weighing numbers are 40 plus the id, which later checks rely on. The third argument is
        // NUMBAS, counted from 1: it covers the first platform, the third, none and one above the
        // three configured.
        pesada(1, 41, 1, "1111AAA");
        pesada(2, 42, 3, "2222BBB");
        pesada(3, 43, 0, "3333CCC");
        pesada(4, 44, 7, "4444DDD");
    }
    void TearDown() override {
        // The dialogs are a member of this fixture, so they are unhooked before it is destroyed.
        setDialogos(nullptr);
        OperacionPrueba::TearDown();
    }
    void pesada(int32_t id, int32_t numero, int numbas, const char* matricula) {
        const QDateTime entrada(QDate(2026, 3, 2), QTime(9, 30));
        db.Execute(
            QStringLiteral("INSERT INTO PESADA (ID, NUMPES, NUMBAS, MATRIC, FCH_ENT, FCH_SAL, PES_ENT, "
                           "PES_SAL, MERMA) VALUES (?, ?, ?, ?, ?, ?, 14000, 40000, 0)"),
            {Variant(id), Variant(numero), Variant(int16_t(numbas)), Variant(matricula), Variant(entrada),
             Variant(entrada.addSecs(3600))});
    }
    QString matricula(int32_t id) {
        dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT MATRIC FROM PESADA WHERE ID = %1").arg(id), dao::dbOpenSnapshot);
        return rs.Eof() ? QStringLiteral("<none>") : rs.Value(0).toString();
    }
    void elegir(int16_t accion, int32_t id, int16_t respuesta = 0) {
        dialogos.accion = accion;
        dialogos.id = id;
        dialogos.respuesta = respuesta;
    }
    // The editor changes the plate, as the operator would, and checks nothing is in a transaction.
    void corregir(const char* nueva) {
        dialogos.alEditar = [this, nueva](BuffPes& bff) {
            EXPECT_EQ(nivel(), 0);
            bff.Matri = Variant(nueva);
        };
    }
    // The reprint under way printed on platform p.
    void imprimir(int16_t p) {
        ASSERT_EQ(n().OperacionEnCurso, TipoOperacion::ReimpresionSalida);
        EXPECT_EQ(nivel(), 1);
        // The platform's printing state is moved by hand, with one cycle after each change:
        // printing takes the operation to its waiting phase, and printed ends it and closes the
        // transaction that was open during the reprint.
        plataformas[p].resultImp = FaseImpresion::ImprimiendoSalida;
        ciclos(1);
        ASSERT_EQ(n().FaseOperacion, Fase::EsperandoReimpresion);
        ASSERT_FALSE(plataformas[p].tickets.empty());
        EXPECT_EQ(plataformas[p].tickets.back().tipo, 2);
        plataformas[p].resultImp = FaseImpresion::Impreso;
        ciclos(1);
        EXPECT_EQ(n().OperacionEnCurso, 0);
        EXPECT_EQ(n().PlataformaReimpresion, -1);
        EXPECT_EQ(nivel(), 0);
    }
    // True while the core still holds a recordset on the reviewed weighing; it must be dropped
    // once the review is over.
    bool recordada() { return !n().Almacen.RecordsetPesadas().isNothing(); }

    DialogosPrueba dialogos;
};

TEST_F(RevisionPesadaTest, TheListIsNotOpenedWhileTheScreenIsBusy) {
    struct Caso {
        const char* nombre;
        std::function<void()> preparar;
    };
    const Caso casos[] = {
        {"operation under way", [this] { n().OperacionEnCurso = TipoOperacion::EntradaTara; }},
        {"platform selected", [this] { ASSERT_TRUE(n().SeleccionarPlataforma(0, false)); }},
        {"platform held by a reprint", [this] { n().PlataformaReimpresion = 1; }},
        {"transit token shown", [this] { vista.testigo = true; }},
        {"no platform configured", [] { CfgPlataformas().clear(); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The last case empties the platform list, so a copy is kept and put back before the next
        // case.
        const auto plataformasAntes = CfgPlataformas();
        c.preparar();
        // A full script of edit and save is ready, so an unopened list can only be due to the busy
        // screen.
        elegir(1, 2, 1);
        n().RevisarPesada();
        EXPECT_EQ(dialogos.listas, 0);
        CfgPlataformas() = plataformasAntes;
        vista.testigo = false;
        n().OperacionEnCurso = 0;
        n().PlataformaReimpresion = -1;
        // Only the case that selected a platform has one to release.
        if (n().PlataformaEnOperacion >= 0) n().LiberarPlataforma(false);
    }
}

TEST_F(RevisionPesadaTest, TheEditorsAnswerIsWrittenAtOnceAndTheRowForgotten) {
    struct Caso {
        int16_t respuesta;
        const char* queda; // the row's plate afterwards
    };
    const Caso casos[] = {{0, "2222BBB"}, {1, "9999ZZZ"}, {2, "2222BBB"}, {4, "<none>"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.respuesta);
        // The row is created afresh in each pass because answer 4 deletes it and answer 1 changes
        // its plate.
        pesada(10, 50, 1, "2222BBB");
        elegir(1, 10, c.respuesta);
        corregir("9999ZZZ");
        n().RevisarPesada();
        EXPECT_EQ(dialogos.ediciones, 1);
        EXPECT_EQ(matricula(10), c.queda);
        EXPECT_EQ(n().OperacionEnCurso, 0);
        EXPECT_FALSE(n().Ocupada());
        EXPECT_FALSE(recordada());
        EXPECT_EQ(nivel(), 0);
        EXPECT_EQ(mensajes.count(), 0);
        // a later cancel finds nothing of it to delete
        n().Cancela();
        EXPECT_EQ(matricula(10), c.queda);
        db.Execute(QStringLiteral("DELETE FROM PESADA WHERE ID = 10"));
        dialogos.ediciones = 0;
    }
    EXPECT_EQ(matricula(2), "2222BBB");
}

TEST_F(RevisionPesadaTest, SaveAndPrintStoresThenReprintsOnTheWeighingsOwnPlatform) {
    // NUMBAS 3 is platform 2, which has no panel: an object is lent for the reprint
    ASSERT_FALSE(plataformas.existe(2));
    // Answer 3 stores the correction before the reprint begins, so the new plate is already there
    // while the ticket is still to be printed.
    elegir(1, 2, 3);
    corregir("9999ZZZ");
    n().RevisarPesada();
    EXPECT_EQ(matricula(2), "9999ZZZ");
    EXPECT_EQ(n().PlataformaReimpresion, 2);
    EXPECT_EQ(n().PesadaActual.NmPes.toLong(), 42);
    imprimir(2);
    EXPECT_EQ(plataformas.soltadas, std::vector<int16_t>{2});
    EXPECT_FALSE(plataformas.existe(2));
    EXPECT_EQ(matricula(2), "9999ZZZ");
    EXPECT_EQ(mensajes.count(), 0);
}

TEST_F(RevisionPesadaTest, ACorrectionStaysStoredWhenAnotherPlatformTookTheScreenMeanwhile) {
    elegir(1, 2, 3);
    // The platform is taken while the editor is open, after the checks that would have kept the
    // list closed. The correction must still be written, but the reprint has to give way to the
    // selected platform.
    dialogos.alEditar = [this](BuffPes& bff) {
        bff.Matri = Variant("9999ZZZ");
        ASSERT_TRUE(n().SeleccionarPlataforma(0, false));
    };
    n().RevisarPesada();
    EXPECT_EQ(matricula(2), "9999ZZZ");
    EXPECT_EQ(n().OperacionEnCurso, 0);
    EXPECT_EQ(n().PlataformaReimpresion, -1);
    // only the platform the screen selected, none for a reprint
    EXPECT_EQ(plataformas.creadas, std::vector<int16_t>{0});
    EXPECT_EQ(nivel(), 0);
    EXPECT_EQ(mensajes.count(), 0);
    n().LiberarPlataforma(false);
}

TEST_F(RevisionPesadaTest, PrintReprintsTheRowUnchangedOnlyOnAConfiguredPlatform) {
    struct Caso {
        int32_t id;
        int16_t plataforma; // -1: no reprint
    };
    // NUMBAS 1 → 0; 3 → 2 (lent object); 0 → none (stored without a platform); 7 → above the last
    const Caso casos[] = {{1, 0}, {2, 2}, {3, -1}, {4, -1}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.id);
        elegir(2, c.id);
        // This replaces the callback of any earlier use and fails the test if a plain print opens
        // the editor.
        dialogos.alEditar = [](BuffPes&) { ADD_FAILURE() << "no editor for a print"; };
        const QString antes = matricula(c.id);
        n().RevisarPesada();
        // The buffer is loaded from the row even when no reprint follows: id 3 gives weighing 43
        // though its NUMBAS is 0.
        EXPECT_EQ(n().PesadaActual.NmPes.toLong(), 40 + c.id);
        EXPECT_FALSE(recordada());
        EXPECT_EQ(n().PlataformaReimpresion, c.plataforma);
        if (c.plataforma >= 0) {
            imprimir(c.plataforma);
            EXPECT_EQ(plataformas.soltadas.back(), c.plataforma);
        } else {
            EXPECT_EQ(n().OperacionEnCurso, 0);
            EXPECT_EQ(n().FaseOperacion, Fase::SinPlataforma);
        }
        EXPECT_EQ(matricula(c.id), antes);
        EXPECT_EQ(mensajes.count(), 0);
        EXPECT_EQ(nivel(), 0);
    }
}

TEST_F(RevisionPesadaTest, AFailedReprintRollsBackWithItsMessageAndKeepsTheRow) {
    elegir(2, 1);
    n().RevisarPesada();
    ASSERT_EQ(n().OperacionEnCurso, TipoOperacion::ReimpresionSalida);
    plataformas[0].resultImp = FaseImpresion::ImprimiendoSalida;
    ciclos(1);
    // The failure comes after printing has begun, so the reprint's transaction is already open and
    // has to be rolled back.
    plataformas[0].resultImp = FaseImpresion::FalloSalida;
    ciclos(1);
    EXPECT_EQ(n().OperacionEnCurso, 0);
    EXPECT_EQ(nivel(), 0);
    ASSERT_EQ(mensajes.count(), 1);
    // The message names platforms from 1, so index 0 replaces #P with "1".
    EXPECT_EQ(mensajes.last().texto, Literal::ObtenerTexto(24).replace("#P", "1"));
    EXPECT_EQ(matricula(1), "1111AAA");
}

TEST_F(RevisionPesadaTest, ARowDeletedByAnotherStationIsLeftAlone) {
    // gone between the list and the edit: no editor, the buffer untouched
    n().PesadaActual.NmPes = Variant(int32_t(7));
    elegir(1, 2, 1);
    dialogos.alListar = [this] { db.Execute(QStringLiteral("DELETE FROM PESADA WHERE ID = 2")); };
    n().RevisarPesada();
    EXPECT_EQ(dialogos.ediciones, 0);
    EXPECT_EQ(n().PesadaActual.NmPes.toLong(), 7);
    EXPECT_EQ(mensajes.count(), 0);

    // gone while the editor was open: the engine's refusal is shown and nothing else happens
    elegir(1, 1, 3);
    dialogos.alListar = nullptr;
    // The row disappears after the buffer was loaded, so the write finds nothing to update. Answer
    // 3 also asked for a reprint, and the failed write must stop that too.
    dialogos.alEditar = [this](BuffPes& bff) {
        bff.Matri = Variant("9999ZZZ");
        db.Execute(QStringLiteral("DELETE FROM PESADA WHERE ID = 1"));
    };
    n().RevisarPesada();
    EXPECT_EQ(dialogos.ediciones, 1);
    EXPECT_EQ(matricula(1), "<none>");
    EXPECT_EQ(mensajes.count(), 1);
    EXPECT_EQ(n().OperacionEnCurso, 0);
    EXPECT_EQ(n().PlataformaReimpresion, -1);
    EXPECT_EQ(nivel(), 0);
}

} // namespace
