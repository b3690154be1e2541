/*
 * Follows an exit weighing from the buffer to the database and the export file. salida() stores a
 * transit, begins the exit and adds the weighing row with RegistrarMedia; RegistrarSalida then
 * completes that PESADA row, removes or updates the transit, may memorise the vehicle and queues
 * the export line. All this belongs to one operation: ConfirmarOperacion keeps it, while
 * LiberarOperacion without a confirm undoes it. EntregarExportaciones writes queued lines to the
 * file once the operation is over.
 */
#include "compat/trebuc/codec1252.h"
#include "compat/trebuc/utilidades.h"
#include "printing/datosexportacion.h"
#include "support/operacionprueba.h"

#include <QFile>

using trebuc::Variant;

namespace {

class RegistroSalidaTest : public OperacionPrueba {
protected:
    // An exit begun on a transit stored before, with its weighing row added.
    void salida(const Variant& btoEnt = Variant::null()) {
        int32_t id = 0;
        // The transit is stored before empezar, outside the exit's own operation, so undoing the
        // exit leaves it in place. A failed assertion here leaves only this helper; the calling
        // test goes on.
        ASSERT_EQ(n().Almacen.RegistroTransitoConIncremento(id), QString());
        ident = id;
        empezar(TipoOperacion::Salida);
        ASSERT_TRUE(n().Almacen.ActivarTransito(ident));
        n().Pantalla.BtoEntTransito = btoEnt;
        BuffPes& b = n().PesadaActual;
        b.IDent = Variant(ident);
        b.NmBas = Variant(int16_t(1));
        b.Matri = Variant("1234BCD");
        b.idVeh = Variant("");
        // The weights agree with each other: 40000 less 14000 is 26000, and with no shrinkage both
        // nets are equal.
        b.Bruto = Variant(40000.0);
        b.Tara = Variant(14000.0);
        b.Neto1 = Variant(26000.0);
        b.Merma = Variant(0.0);
        b.Neto2 = Variant(26000.0);
        b.Hor_E = Variant(QDateTime(QDate(2026, 12, 17), QTime(8, 0)));
        b.Hor_S = Variant(QDateTime(QDate(2026, 12, 17), QTime(9, 30)));
        ASSERT_TRUE(n().RegistrarMedia(b, true));
    }
    bool registrar() {
        error.clear();
        return n().RegistrarSalida(n().PesadaActual, error);
    }
    Variant pesada(const QString& columna) {
        // Reads the first row without a condition, so a test must have just one PESADA row; that
        // is why the loops below delete it after each round.
        return db.OpenRecordset("SELECT " + columna + " FROM PESADA", dao::dbOpenSnapshot).Value(0);
    }
    int64_t transitos() { return cuenta("SELECT COUNT(*) FROM TRANSITO"); }
    int64_t bandeja() { return cuenta("SELECT COUNT(*) FROM ExportacionPendiente"); }
    QByteArray fichero() {
        QByteArray b;
        // The result of the read is not checked: a file not yet written simply shows as empty
        // bytes.
        Utilidades::LeeBytes(dir.file("export.txt"), b);
        return b;
    }

    int32_t ident = 0;
    QString error;
};

TEST_F(RegistroSalidaTest, TheExitRowTakesEveryColumn) {
    salida();
    ASSERT_TRUE(registrar()) << error.toStdString();
    n().ConfirmarOperacion();
    n().LiberarOperacion();
    // The buffer holds an empty text for the vehicle, and the row stores it as Null.
    EXPECT_TRUE(pesada("CODVEH").isNull());
    EXPECT_EQ(pesada("MATRIC").toString(), "1234BCD");
    EXPECT_EQ(pesada("NUMBAS").toLong(), 1);
    EXPECT_TRUE(pesada("IMPRESA").toBool());
    EXPECT_TRUE(pesada("CONTADA").toBool());
    EXPECT_FALSE(pesada("ES_MANUAL").toBool());
    EXPECT_EQ(pesada("NETOM").toDouble(), 26000.0);
    EXPECT_EQ(pesada("PORCEN").toLong(), 100);
    EXPECT_EQ(pesada("FCH_SAL").toDate(), QDateTime(QDate(2026, 12, 17), QTime(9, 30)));
    EXPECT_EQ(pesada("NUMPES").toLong(), n().PesadaActual.NmPes.toLong());
    // the last share: the transit goes
    EXPECT_EQ(transitos(), 0);
}

TEST_F(RegistroSalidaTest, TheEntryWeightFollowsHowTheTransitWasFirstWeighed) {
    // The tare, 14000, is the entry weight only when esTara is true and btoEnt is not 1; otherwise
    // the gross, 40000, came first. ES_TARA keeps the flag as it is, so the third case stores true
    // beside a gross entry.
    struct Caso {
        bool esTara;
        Variant btoEnt;
        double entrada, salida;
    } casos[] = {
        {true, Variant::null(), 14000, 40000},
        {false, Variant::null(), 40000, 14000},
        {true, Variant(int16_t(1)), 40000, 14000},
        {false, Variant(int16_t(1)), 40000, 14000},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.esTara);
        salida();
        n().PesadaActual.entradatara = c.esTara;
        n().PesadaActual.invertir = c.btoEnt;
        ASSERT_TRUE(registrar());
        n().ConfirmarOperacion();
        n().LiberarOperacion();
        EXPECT_EQ(pesada("ES_TARA").toBool(), c.esTara);
        EXPECT_EQ(pesada("PES_ENT").toDouble(), c.entrada);
        EXPECT_EQ(pesada("PES_SAL").toDouble(), c.salida);
        db.Execute("DELETE FROM PESADA");
    }
}

TEST_F(RegistroSalidaTest, WeightStillToShareKeepsTheTransitForTheNextExit) {
    // Only a positive remainder keeps the transit; zero and an empty value both mean that nothing
    // is left to share.
    for (const Variant& pendiente : {Variant(16000.0), Variant(0.0), Variant()}) {
        salida();
        n().PesoPendiente = pendiente;
        n().PorcentajePendiente = Variant(40.0);
        // The weight on the screen at this exit is what the kept transit stores in PSALIDA.
        n().Pantalla.setTexto(Campo::Pes, "23500");
        ASSERT_TRUE(registrar());
        n().ConfirmarOperacion();
        n().LiberarOperacion();
        if (pendiente.isNumeric() && pendiente.toDouble() > 0) {
            dao::Recordset t =
                db.OpenRecordset("SELECT FALTAKG, FALTAPC, PSALIDA FROM TRANSITO WHERE IDENTI = ?",
                                 dao::dbOpenSnapshot, {Variant(ident)});
            ASSERT_FALSE(t.Eof());
            EXPECT_EQ(t.Value(0).toDouble(), 16000.0);
            EXPECT_EQ(t.Value(1).toDouble(), 40.0);
            EXPECT_EQ(t.Value(2).toDouble(), 23500.0);
            t.Close();
            // The kept transit is removed so that the count in the next round can reach 0.
            db.Execute("DELETE FROM TRANSITO");
        } else {
            EXPECT_EQ(transitos(), 0);
        }
    }
}

TEST_F(RegistroSalidaTest, AmountsAreStoredOnlyWithValuation) {
    for (int16_t valorar : {int16_t(0), int16_t(7)}) {
        SCOPED_TRACE(valorar);
        General().Valorar = valorar;
        salida();
        BuffPes& b = n().PesadaActual;
        b.Pre_E = Variant(2.5f);
        b.Imp_E = Variant(65000.0f);
        // An empty amount is stored as Null, while the IVA of 0.0 below is stored as 0, so "none"
        // and "zero" stay distinct in the row.
        b.Desct = Variant(); // no discount
        b.DesctPc = Variant();
        b.IVA = Variant(0.0);
        b.IVAPc = Variant();
        b.Total = Variant(65000.0f);
        ASSERT_TRUE(registrar());
        n().ConfirmarOperacion();
        n().LiberarOperacion();
        if (valorar == 0) {
            // The buffer carries a price and a total in this round too; the setting alone keeps
            // them out of the row.
            for (const char* c : {"Precio", "Importe", "Descto", "DesctoPc", "IVA", "IVAPc", "Dinero"})
                EXPECT_TRUE(pesada(c).isNull()) << c;
        } else {
            EXPECT_EQ(pesada("Precio").toDouble(), 2.5);
            EXPECT_EQ(pesada("Dinero").toDouble(), 65000.0);
            EXPECT_EQ(pesada("IVA").toDouble(), 0.0);
            EXPECT_TRUE(pesada("Descto").isNull());
            EXPECT_TRUE(pesada("IVAPc").isNull());
        }
        db.Execute("DELETE FROM PESADA");
    }
}

TEST_F(RegistroSalidaTest, TheVehicleIsMemorisedAsTheSettingSays) {
    // memorizar 0 stores nothing, 1 asks the operator and 2 stores without asking. With 1, an
    // outside request stores the vehicle unasked. A btoEnt of 0, as opposed to Null, prevents
    // storing even with 2.
    struct Caso {
        int16_t memorizar;
        Variant btoEnt;
        int16_t peticion;
        int32_t respuesta;
        int preguntas;
        int64_t vehiculos;
    } casos[] = {
        {2, Variant(int16_t(0)), 0, 0, 0, 0}, // a load order's transit: never
        {0, Variant::null(), 0, 0, 0, 0},
        {1, Variant::null(), 0, RespuestaMensaje::Si, 1, 1},
        {1, Variant::null(), 0, RespuestaMensaje::No, 1, 0},
        {1, Variant::null(), 3, 0, 0, 1}, // an outside request: no question
        {2, Variant::null(), 0, 0, 0, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QString("%1 %2 %3").arg(c.memorizar).arg(c.peticion).arg(c.respuesta).toStdString());
        General().MemorizarVehiculos = c.memorizar;
        salida(c.btoEnt);
        n().PeticionExterna = c.peticion;
        mensajes.clear();
        // An answer is queued only where a question is expected, so none is left over for a later
        // round.
        if (c.preguntas) mensajes.answer(c.respuesta);
        ASSERT_TRUE(registrar());
        n().ConfirmarOperacion();
        n().LiberarOperacion();
        EXPECT_EQ(mensajes.count(), c.preguntas);
        if (c.preguntas) {
            EXPECT_EQ(mensajes.last().texto, Literal::ObtenerTexto(256));
            EXPECT_EQ(mensajes.last().botones.toLong(), 36);
            EXPECT_EQ(mensajes.last().titulo.toString(), " ");
        }
        EXPECT_EQ(cuenta("SELECT COUNT(*) FROM VEHICU"), c.vehiculos);
        db.Execute("DELETE FROM VEHICU");
        mensajes.clear();
    }
}

TEST_F(RegistroSalidaTest, TheExportLineGoesOutOnlyAfterTheCommit) {
    General().FicheroTexto = true;
    General().NombreTexto = dir.file("export.txt");
    salida();
    ASSERT_TRUE(registrar());
    // inside the transaction nothing reaches the file, whatever asks for it
    EXPECT_FALSE(n().EntregarExportaciones());
    EXPECT_TRUE(fichero().isEmpty());
    n().ConfirmarOperacion();
    n().LiberarOperacion();
    EXPECT_TRUE(n().EntregarExportaciones());
    EXPECT_EQ(fichero(), trebuc::Cp1252::encode(LineaExportacion(n().PesadaActual)) + "\r\n");
    // A delivered line leaves the queue, so the next delivery does not write it again.
    EXPECT_EQ(bandeja(), 0);

    // rolled back: no line, no waiting row
    salida();
    ASSERT_TRUE(registrar());
    // Released without a confirm: the waiting row was written in the same transaction and
    // disappears with it.
    n().LiberarOperacion();
    EXPECT_EQ(bandeja(), 0);
    // Having nothing to deliver counts as success.
    EXPECT_TRUE(n().EntregarExportaciones());
    EXPECT_EQ(fichero().count("\r\n"), 1);

    // no file named: nothing queued, nothing shown
    General().NombreTexto.clear();
    salida();
    ASSERT_TRUE(registrar());
    n().ConfirmarOperacion();
    n().LiberarOperacion();
    EXPECT_EQ(bandeja(), 0);
    EXPECT_EQ(mensajes.count(), 0);
}

TEST_F(RegistroSalidaTest, AnEngineErrorAnswersFalseWithItsTextAndQueuesNoLine) {
    General().FicheroTexto = true;
    General().NombreTexto = dir.file("export.txt");
    salida();
    n().PesadaActual.Matri = Variant(QString(30, 'X')); // longer than the column
    EXPECT_FALSE(registrar());
    // The text begins with the engine's error number in brackets, followed by a dash.
    EXPECT_TRUE(error.startsWith("(3163)-")) << error.toStdString();
    // Ends the operation unconfirmed, which also removes the PESADA row that RegistrarMedia added;
    // the transit stored before the operation remains.
    n().TerminarOperacion();
    EXPECT_EQ(bandeja(), 0);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM PESADA"), 0);
    EXPECT_EQ(transitos(), 1);
    // no rows remembered at all
    n().Almacen.CerrarPesadas();
    EXPECT_FALSE(n().RegistrarSalida(n().PesadaActual, error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
