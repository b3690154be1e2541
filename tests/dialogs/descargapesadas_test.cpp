// The download of an indicator's stored weighings: the list, the line layout, the states
// against a test driver on the virtual clock, and the store into a real weighings table.
#include "dialogs/descargapesadas.h"

#include "compat/dao/dbengine.h"
#include "data/buffpes.h"
#include "descargaprueba.h"
#include "devices/controladorindicador.h"
#include "devices/fabricadispositivos.h"
#include "devices/memoriadepesadas.h"
#include "devices/reservadispositivos.h"
#include "startup/configdispositivos.h"
#include "startup/configplataformas.h"
#include "support/recordingmessages.h"

#include <sqlite3.h>

using trebuc::Variant;

namespace {

// 69 columns: number, entry and exit date-time, plate, four code slots, "T", two weights.
QString linea(const QString& numero, const QString& entrada, const QString& salida, const QString& placa,
              const QString& huecos, const QString& t, const QString& w1, const QString& w2) {
    // Widths are 6, 10, 10, 10, 16, 1, 8 and 8. Only the plate is padded, so the other parts must
    // come at full width or the columns after them shift. Counted from 0, the slots start at 36,
    // the tare mark is at 52 and the weights start at 53 and 61.
    return numero + entrada + salida + placa.leftJustified(10, u' ') + huecos + t + w1 + w2;
}

// The plate starts with a blank that has to be trimmed, and the weights are thousandths: 12.34 as
// tare, then 40.
const QString kLinea1 =
    linea("000007", "0101051200", "3112991430", " 1234ABC", "0011002200330044", "T", "00012340", "00040000");
// No tare mark, so the first weight, 30.5, is the gross and 11.5 the tare.
const QString kLinea2 =
    linea("000008", "0202060800", "0202060815", "9999XYZ", "0001000200030004", " ", "00030500", "00011500");
const QString kLinea3 =
    linea("000009", "0303070900", "0303070930", "5555KLM", "0005000600070008", "T", "00009000", "00021000");

// Stands in for an IE-152 driver: the test sets the line's opening and answers for it.
struct Memoria {
    // -1 while the line is still opening, 0 once it is open, another value when the opening
    // failed.
    int16_t resultOpn = -1;
    QStringList llamadas;
    // Set by RecuPesadas or BorrarPesadas and null until then. Tests call through it to play the
    // driver's answers, so it is usable only while the download exists.
    DestinoPesadas* destino = nullptr;
    AmoIndicador* amo = nullptr;
    // Counts the drivers built; 0 proves that a refused or cancelled request never got as far as
    // creating one.
    int creados = 0;
};

// Has no behaviour of its own: it copies requests into Memoria, and the test decides when and how
// to answer. The state lives outside the driver because the pool owns the driver and can discard
// it during a test.
class DriverDePrueba : public ControladorIndicador, public MemoriaDePesadas {
public:
    // The body uses m_m and not m, which is empty after the move.
    explicit DriverDePrueba(std::shared_ptr<Memoria> m) : m_m(std::move(m)) { ++m_m->creados; }
    // A call with vivo false marks the driver as ended; Zombi then lets the pool collect it.
    void WhoAmI(int16_t, bool vivo) override { m_fin = !vivo; }
    void FreeRun(bool) override {}
    void ElAmo(AmoIndicador* f) override { m_m->amo = f; }
    int16_t ResultOpn() const override { return m_m->resultOpn; }
    bool Zombi() const override { return m_fin; }
    void Respuesta1(const QString&, int16_t) override {}
    void Respuesta2(const QString&, int16_t) override {}
    void RecuPesadas(DestinoPesadas* amo) override {
        m_m->llamadas << QStringLiteral("RecuPesadas");
        m_m->destino = amo;
    }
    void BorrarPesadas(DestinoPesadas* amo) override {
        m_m->llamadas << QStringLiteral("BorrarPesadas");
        m_m->destino = amo;
    }

private:
    // Shared with the fixture and the factory's lambda, so it stays valid whichever of them goes
    // first.
    std::shared_ptr<Memoria> m_m;
    bool m_fin = false;
};

// The channel counts from 0, while the list shows it from 1: canal 1 reads as "canal 2".
CfgIndicador indicador(int16_t modelo, int16_t canal, int16_t direccion) {
    CfgIndicador c;
    c.Modelo = modelo;
    c.Canal = canal;
    c.Direccion = direccion;
    return c;
}

// Runs the download on the virtual clock against the test driver. The usual path is state 1 while
// the line opens, 2 while lines are read or 3 while memory is erased, then 5 with lines to store
// or 0 with none.
class DescargaTest : public CarpetaDescarga {
protected:
    void SetUp() override {
        CarpetaDescarga::SetUp();
        // The lambda holds its own copy of the shared pointer, so each driver it builds reports to
        // the same Memoria.
        FabricaDispositivos::RegistrarIndicador(QStringLiteral("ie152"), [m = memoria](ReservaDispositivos&) {
            return std::make_unique<DriverDePrueba>(m);
        });
        // With a single indicator in the list the download selects it by itself, so most tests can
        // call Traer at once.
        CfgIndicadores() = {indicador(1, 1, 5)};
        PlataformasPorDefecto(false);
    }
    void TearDown() override {
        // Closing the download comes first, since that must give the driver back; the next line
        // checks it for every test of the fixture. The factory is restored only after the pool has
        // collected its drivers.
        descarga.reset();
        EXPECT_EQ(reserva.UsosIndicador(0), 0) << "the driver was not given back";
        reserva.RecogerDispositivosZombi();
        FabricaDispositivos::Restablecer();
        DispositivosPorDefecto();
        PlataformasPorDefecto(false);
        CarpetaDescarga::TearDown();
    }
    // Built at the first call, so a test can still change the indicators and platforms beforehand.
    DescargaPesadas& d() {
        if (!descarga) descarga = std::make_unique<DescargaPesadas>(reserva, &clock);
        return *descarga;
    }
    // A download that reached state 2 with the driver asked for the lines.
    void leyendo() {
        // Traer stops at state 1. The opening is polled on the clock, so it takes a result of 0
        // and a step of 100 ms to reach state 2 and set memoria->destino.
        d().Traer();
        memoria->resultOpn = 0;
        clock.advance(100);
        ASSERT_EQ(d().EstadoDescarga(), 2);
    }
    void descargar(const QStringList& lineas) {
        leyendo();
        for (const QString& l : lineas)
            memoria->destino->ExplotarPesada(l, 0);
        // An empty line ends the transfer, and its second argument is the result: 0 for a complete
        // one.
        memoria->destino->ExplotarPesada(QString(), 0);
        clock.advance(100);
    }
    struct Fila {
        int numpes, numbas, codcli, codprv, codprd, codtrp;
        QString matric;
        QDateTime entrada, salida;
        double pesEnt, pesSal;
        bool esTara;
    };
    // The rows stored by the download (not the ones the test put there first).
    QList<Fila> filas() {
        // ORDER BY ID gives the rows in the order they were inserted, whatever numbers they took.
        QList<Fila> out;
        dao::Recordset rs =
            db.OpenRecordset("SELECT * FROM PESADA WHERE MATRIC <> 'VIEJA' ORDER BY ID", dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            out << Fila{
                rs.Value("NUMPES").toLong(),    rs.Value("NUMBAS").toLong(),    rs.Value("CODCLI").toLong(),
                rs.Value("CODPRV").toLong(),    rs.Value("CODPRD").toLong(),    rs.Value("CODTRP").toLong(),
                rs.Value("MATRIC").toString(),  rs.Value("FCH_ENT").toDate(),   rs.Value("FCH_SAL").toDate(),
                rs.Value("PES_ENT").toDouble(), rs.Value("PES_SAL").toDouble(), rs.Value("ES_TARA").toBool()};
        }
        return out;
    }
    // The plate VIEJA marks a row as the test's own, which filas() leaves out.
    void pesadaExistente(int numpes) {
        db.Execute("INSERT INTO PESADA (NUMPES, MATRIC) VALUES (?, 'VIEJA')", {Variant(numpes)});
    }

    std::shared_ptr<Memoria> memoria = std::make_shared<Memoria>();
    ReservaDispositivos reserva;
    RecordingMessages mensajes;
    std::unique_ptr<DescargaPesadas> descarga;
};

// ---- the list -------------------------------------------------------------------------------

TEST_F(DescargaTest, ListsTheIndicatorsOfTheFamilyWithTheirPlatform) {
    // Models 1, 21 and 2 belong to the family and 3 does not, so the second indicator is skipped.
    // The item keeps its index from 0, while its text counts from 1: index 2 reads "Nº 3".
    CfgIndicadores() = {indicador(1, 1, 5), indicador(3, 0, 1), indicador(21, 0, 7), indicador(2, 3, 12)};
    CfgPlataformas()[0].SumaPesos = ListaIndicadores::lista({0});
    AgregarPlataforma();
    // The first indicator is now in both platforms, and its text names the first of them.
    CfgPlataformas()[1].SumaPesos = ListaIndicadores::lista({3, 0});
    const auto e = DescargaPesadas::ElementosLista();
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].texto, QStringLiteral("Nº 1, en canal 2, MICCO 5, (Platf. 1)"));
    EXPECT_EQ(e[1].texto, QStringLiteral("Nº 3, en canal 1, MICCO 7, (sin Platf.)"));
    EXPECT_EQ(e[2].texto, QStringLiteral("Nº 4, en canal 4, MICCO 12, (Platf. 2)"));
    EXPECT_EQ(e[1].indicador, 2);
    EXPECT_EQ(e[1].plataforma, -1);
    EXPECT_EQ(e[2].plataforma, 1);
    // several items: none chosen for the technician
    EXPECT_EQ(d().Seleccion(), -1);
}

TEST_F(DescargaTest, TheNumbersDoNotDependOnTheListTexts) {
    Literal::PonerTexto(QStringLiteral("Indicador número"), 196);
    Literal::PonerTexto(QStringLiteral("Plataforma"), 199);
    // The only item of the list is the second indicator, so list position 0 must lead to index 1.
    // The changed texts show that this index is not read back from the words of the item.
    CfgIndicadores() = {indicador(3, 0, 1), indicador(1, 0, 5)};
    CfgPlataformas()[0].SumaPesos = ListaIndicadores::lista({1});
    // a single item is chosen at once
    EXPECT_EQ(d().Seleccion(), 0);
    d().Traer();
    EXPECT_EQ(reserva.UsosIndicador(1), 1);
    // The texts are global, so the base ones are restored here, and giving the indicator back must
    // work after that change too.
    Literal::CargarTextosBase();
    d().ClickEstado();
    EXPECT_EQ(reserva.UsosIndicador(1), 0);
}

// ---- the line layout ------------------------------------------------------------------------

TEST_F(DescargaTest, FechaDeTexto) {
    // The text is day, month, two-digit year, hour and minute. Years 80 to 99 belong to the 1900s
    // and 00 to 79 to the 2000s: 79 gives 2079 and 80 gives 1980. 31 February, hour 24 and blanks
    // give a null value, not a corrected date.
    const struct {
        const char* texto;
        QDateTime esperada; // invalid: no date
    } casos[] = {
        {"3112991430", QDateTime(QDate(1999, 12, 31), QTime(14, 30))},
        {"0101051200", QDateTime(QDate(2005, 1, 1), QTime(12, 0))},
        {"0101790000", QDateTime(QDate(2079, 1, 1), QTime(0, 0))},
        {"0101800000", QDateTime(QDate(1980, 1, 1), QTime(0, 0))},
        {"3102991430", {}},
        {"0101992400", {}},
        {"01019912 0", {}},
        {"          ", {}},
    };
    for (const auto& c : casos) {
        const Variant v = DescargaPesadas::FechaDeTexto(QString::fromLatin1(c.texto));
        if (c.esperada.isValid())
            EXPECT_EQ(v.toDate(), c.esperada) << c.texto;
        else
            EXPECT_TRUE(v.isNull()) << c.texto;
    }
}

// The array names a slot for customer, supplier, product and carrier, with -1 for none and code 0
// as its result. The third argument counts from 0 while NmBas counts from 1, so 0 gives 1 and -1
// gives 0.
TEST_F(DescargaTest, LineaAPesadaTakesTheWeightsByTheTareMark) {
    const QDateTime ahora(QDate(2026, 5, 4), QTime(10, 11, 12));
    BuffPes b;
    DescargaPesadas::LineaAPesada(kLinea1, b, 0, {-1, 1, -1, 3}, ahora);
    EXPECT_TRUE(b.entradatara);
    EXPECT_DOUBLE_EQ(b.Tara.toDouble(), 12.34);
    EXPECT_DOUBLE_EQ(b.Bruto.toDouble(), 40);
    // Gross less tare, 40 - 12.34. The difference is not exact in binary, hence the tolerance.
    EXPECT_NEAR(b.Neto1.toDouble(), 27.66, 1e-9);
    EXPECT_EQ(b.NmPes.toLong(), 7);
    EXPECT_EQ(b.NmBas.toLong(), 1);
    EXPECT_EQ(b.Matri.toString(), QStringLiteral("1234ABC"));
    EXPECT_EQ(b.cdCli.toLong(), 0);
    EXPECT_EQ(b.CdPrv.toLong(), 22); // slot 1: columns 41 to 44
    EXPECT_EQ(b.CdPrd.toLong(), 0);
    EXPECT_EQ(b.CdTrp.toLong(), 44);
    EXPECT_EQ(b.Hor_S.toDate(), QDateTime(QDate(1999, 12, 31), QTime(14, 30)));
    EXPECT_EQ(b.Hor_E.toDate(), QDateTime(QDate(2005, 1, 1), QTime(12, 0)));

    QString sinTara = kLinea1;
    // Column 52 holds the tare mark. With anything but T there, the same weights change places, so
    // the net is 12.34 - 40.
    sinTara[52] = u'X';
    BuffPes g;
    DescargaPesadas::LineaAPesada(sinTara, g, -1, {-1, -1, -1, -1}, ahora);
    EXPECT_FALSE(g.entradatara);
    EXPECT_DOUBLE_EQ(g.Bruto.toDouble(), 12.34);
    EXPECT_DOUBLE_EQ(g.Tara.toDouble(), 40);
    EXPECT_NEAR(g.Neto1.toDouble(), -27.66, 1e-9); // no absolute value
    EXPECT_EQ(g.NmBas.toLong(), 0);
}

TEST_F(DescargaTest, DatesThatAreNoDatesBecomeNow) {
    const QDateTime ahora(QDate(2026, 5, 4), QTime(10, 11, 12));
    // Both dates name 31 February, so neither the entry nor the exit can be read.
    const QString mala =
        linea("000001", "3102990000", "3102991430", "A", "0000000000000000", "T", "00000001", "00000002");
    BuffPes b;
    DescargaPesadas::LineaAPesada(mala, b, -1, {-1, -1, -1, -1}, ahora);
    EXPECT_EQ(b.Hor_S.toDate(), ahora);
    EXPECT_EQ(b.Hor_E.toDate(), ahora);
    // Fecha carries the day alone, with the time at midnight.
    EXPECT_EQ(b.Fecha.toDate(), QDateTime(QDate(2026, 5, 4), QTime(0, 0)));
}

TEST_F(DescargaTest, LineaValida) {
    QString letras = kLinea1;
    // Column 56 falls in the first weight, which takes up columns 53 to 60.
    letras[56] = u'A';
    QString codigo = kLinea1;
    // Column 41 falls in slot 1. The line is refused when some kind reads that slot and accepted
    // when only slot 2 is read.
    codigo[41] = u'x'; // slot 1
    const struct {
        QString linea;
        std::array<int16_t, 4> hueco;
        bool valida;
    } casos[] = {
        {kLinea1, {-1, -1, -1, -1}, true},
        {kLinea1.left(68), {-1, -1, -1, -1}, false},
        {letras, {-1, -1, -1, -1}, false},
        {codigo, {-1, 1, -1, -1}, false},
        {codigo, {-1, 2, -1, -1}, true}, // a slot no kind reads does not matter
        {QStringLiteral("000001 12000 04000 08000"), {-1, -1, -1, -1}, false},
    };
    // A line one column short is refused, even though the characters it has are good.
    for (const auto& c : casos)
        EXPECT_EQ(DescargaPesadas::LineaValida(c.linea, c.hueco), c.valida) << qPrintable(c.linea);
}

// ---- the code slots -------------------------------------------------------------------------

TEST_F(DescargaTest, TheIndicatorsAssignmentIsAppliedWhenChosen) {
    // Each position is a kind and each value the slot it reads.
    CfgIndicadores()[0].AsignarCodigos = QStringList{"1", "1", "-1", "3"};
    EXPECT_EQ(d().Seleccion(), 0);
    // customer and supplier both name slot 1: the later one keeps it
    EXPECT_EQ(d().HuecoDeTipo(), (std::array<int16_t, 4>{-1, 1, -1, 3}));
    // Kind 2 dropped on slot 1 pushes out the supplier that held it, because a slot serves one
    // kind at a time.
    d().SoltarEtiqueta(2, false, 1);
    EXPECT_EQ(d().HuecoDeTipo(), (std::array<int16_t, 4>{-1, -1, 1, 3}));
    // With true the kind is left without a slot and the slot argument does not count: 0 is not
    // assigned.
    d().SoltarEtiqueta(3, true, 0);
    EXPECT_EQ(d().HuecoDeTipo(), (std::array<int16_t, 4>{-1, -1, 1, -1}));
}

// A label's top already belongs to its own slot: 99 gives 0 and 100 gives 1. Heights above the
// first label fall in slot 0 and those past the last stay in slot 3.
TEST_F(DescargaTest, HuecoPorAltura) {
    // slot labels 1, 2 and 3 at tops 100, 200 and 300
    const struct {
        double y;
        int16_t hueco;
    } casos[] = {{0, 0}, {99, 0}, {100, 1}, {199, 1}, {200, 2}, {299, 2}, {300, 3}, {900, 3}};
    for (const auto& c : casos)
        EXPECT_EQ(DescargaPesadas::HuecoPorAltura(c.y, 100, 200, 300), c.hueco) << c.y;
}

// ---- the states -----------------------------------------------------------------------------

TEST_F(DescargaTest, FetchWithoutAnItemAsksForOne) {
    // Two items leave the selection empty, so both requests must stop at the message without
    // building a driver.
    CfgIndicadores() = {indicador(1, 0, 1), indicador(2, 0, 2)};
    d().Traer();
    d().Borrar();
    ASSERT_EQ(mensajes.count(), 2);
    EXPECT_EQ(mensajes.messages()[0].texto, QStringLiteral("Debe escoger un indicador"));
    EXPECT_EQ(d().EstadoDescarga(), 0);
    EXPECT_EQ(memoria->creados, 0);
}

TEST_F(DescargaTest, FetchWaitsForTheLineThenReadsTheLines) {
    d().Traer();
    EXPECT_EQ(d().EstadoDescarga(), 1);
    EXPECT_EQ(d().TextoEstado(), QStringLiteral("Abriendo Indicador"));
    EXPECT_EQ(reserva.UsosIndicador(0), 1);
    EXPECT_EQ(memoria->amo, &d());
    // The result is still -1, so three polls pass without a request to the driver and without a
    // message.
    clock.advance(300); // still opening
    EXPECT_EQ(d().EstadoDescarga(), 1);
    EXPECT_TRUE(memoria->llamadas.isEmpty());
    memoria->resultOpn = 0;
    clock.advance(100);
    EXPECT_EQ(d().EstadoDescarga(), 2);
    EXPECT_EQ(memoria->llamadas, QStringList{"RecuPesadas"});
    memoria->destino->ExplotarPesada(kLinea1, 0);
    // While lines are arriving the list is disabled, so another indicator cannot be picked midway.
    EXPECT_FALSE(d().ListaHabilitada());
    memoria->destino->ExplotarPesada(kLinea2, 0);
    // The end of the transfer moves to state 5 and gives the indicator back within this call, with
    // no clock step.
    memoria->destino->ExplotarPesada(QString(), 0);
    EXPECT_EQ(d().LasPesadas(), kLinea1 + "\r\n" + kLinea2 + "\r\n");
    EXPECT_EQ(d().EstadoDescarga(), 5);
    EXPECT_EQ(reserva.UsosIndicador(0), 0);
    EXPECT_EQ(mensajes.count(), 0);
}

TEST_F(DescargaTest, ALineThatDoesNotOpenGivesTheIndicatorBack) {
    d().Traer();
    // A result that is neither -1 nor 0 ends the opening: the next poll reports it, gives the
    // indicator back and asks the driver for nothing.
    memoria->resultOpn = 14;
    clock.advance(100);
    ASSERT_EQ(mensajes.count(), 1);
    EXPECT_EQ(mensajes.last().texto, QStringLiteral("Hay problemas para abrir el canal"));
    EXPECT_EQ(mensajes.last().botones.toLong(), BotonesMensaje::Stop);
    EXPECT_EQ(d().EstadoDescarga(), 0);
    EXPECT_EQ(reserva.UsosIndicador(0), 0);
    EXPECT_TRUE(memoria->llamadas.isEmpty());
}

TEST_F(DescargaTest, AnInterruptedTransferKeepsTheLinesReceived) {
    leyendo();
    memoria->destino->ExplotarPesada(kLinea1, 0);
    // An empty line with a result other than 0 means a broken transfer. The lines already in the
    // box stay storable, so the state is 5 and not 0.
    memoria->destino->ExplotarPesada(QString(), 6);
    ASSERT_EQ(mensajes.count(), 1);
    EXPECT_EQ(mensajes.last().texto, QStringLiteral("Error en comunicación: Transferencia interrumpida"));
    EXPECT_EQ(d().LasPesadas(), kLinea1 + "\r\n");
    EXPECT_EQ(d().EstadoDescarga(), 5);
    EXPECT_EQ(reserva.UsosIndicador(0), 0);
}

TEST_F(DescargaTest, AClickOnTheStatusAbandons) {
    d().Traer();
    d().ClickEstado();
    EXPECT_EQ(d().EstadoDescarga(), 0);
    EXPECT_EQ(reserva.UsosIndicador(0), 0);
    // The line opens after the abandonment; an opening poll left running would now ask for the
    // lines.
    memoria->resultOpn = 0;
    clock.advance(500);
    EXPECT_TRUE(memoria->llamadas.isEmpty());
}

TEST_F(DescargaTest, ClosingWhileReadingGivesTheIndicatorBack) {
    leyendo();
    // The destructor has to release the driver itself, since no end of transfer will come.
    descarga.reset();
    EXPECT_EQ(reserva.UsosIndicador(0), 0);
}

TEST_F(DescargaTest, EraseAsksFirstAndCancelDoesNothing) {
    mensajes.answer(RespuestaMensaje::Cancelar);
    d().Borrar();
    ASSERT_EQ(mensajes.count(), 1);
    EXPECT_EQ(mensajes.last().texto, QStringLiteral("Va a borrar las pesadas memorizadas por el indicador: "
                                                    "Nº 1, en canal 2, MICCO 5, (Platf. 1)"));
    EXPECT_EQ(mensajes.last().botones.toLong(),
              BotonesMensaje::Exclamacion + BotonesMensaje::AceptarCancelar);
    EXPECT_EQ(d().EstadoDescarga(), 0);
    // The question comes before the indicator is opened, so cancelling leaves no driver to give
    // back.
    EXPECT_EQ(memoria->creados, 0);
}

// The erase passes through states 1 and 3 and returns to 5, not 0, because the downloaded lines
// are still waiting to be stored. The opening result is still 0 from the download, so one poll is
// enough to get through state 1.
TEST_F(DescargaTest, AnEraseAfterADownloadKeepsTheLinesStorable) {
    descargar({kLinea1});
    ASSERT_EQ(d().EstadoDescarga(), 5);
    mensajes.answer(RespuestaMensaje::Aceptar);
    d().Borrar();
    EXPECT_EQ(d().EstadoDescarga(), 1);
    clock.advance(100);
    EXPECT_EQ(d().EstadoDescarga(), 3);
    EXPECT_EQ(memoria->llamadas.last(), QStringLiteral("BorrarPesadas"));
    // Respuesta1 with result 0 confirms the erase; the state changes at the next clock step.
    memoria->destino->Respuesta1(QString(), 0);
    clock.advance(100);
    EXPECT_EQ(d().EstadoDescarga(), 5);
    EXPECT_EQ(reserva.UsosIndicador(0), 0);
    EXPECT_EQ(mensajes.count(), 1);
    d().AlSistema();
    EXPECT_EQ(filas().size(), 1);
    EXPECT_EQ(d().EstadoDescarga(), 0);
}

TEST_F(DescargaTest, AFailedEraseIsReported) {
    mensajes.answer(RespuestaMensaje::Aceptar);
    d().Borrar();
    memoria->resultOpn = 0;
    clock.advance(100);
    // Result 6 marks the erase as failed. The second message is the error, after the question, and
    // with no lines in the box the state goes back to 0.
    memoria->destino->Respuesta1(QString(), 6);
    clock.advance(100);
    ASSERT_EQ(mensajes.count(), 2);
    EXPECT_EQ(mensajes.last().texto, QStringLiteral("Error en comunicación: Transferencia interrumpida"));
    EXPECT_EQ(d().EstadoDescarga(), 0);
    EXPECT_EQ(reserva.UsosIndicador(0), 0);
}

// ---- storing --------------------------------------------------------------------------------

TEST_F(DescargaTest, NumbersConsecutivelyAfterTheHighest) {
    // The higher number goes in first, so the next must come from the maximum, 121, and not from
    // the last row, which would give 16.
    pesadaExistente(120);
    pesadaExistente(15);
    CfgIndicadores()[0].AsignarCodigos = QStringList{"0", "1", "2", "3"};
    descargar({kLinea1, kLinea2, kLinea3});
    QStringList estados;
    // Collects the texts shown while the rows are being stored; after AlSistema returns they can
    // no longer be seen.
    d().alCambiar = [&] { estados << d().TextoEstado(); };
    const int32_t partida = General().Partida;
    d().AlSistema();
    EXPECT_TRUE(estados.contains(QStringLiteral("Grabando Pesada Nº 000121")));
    EXPECT_TRUE(estados.contains(QStringLiteral("Grabando Pesada Nº 000123")));
    const auto f = filas();
    ASSERT_EQ(f.size(), 3);
    EXPECT_EQ(f[0].numpes, 121);
    EXPECT_EQ(f[1].numpes, 122);
    EXPECT_EQ(f[2].numpes, 123);
    // the first weight goes to PES_ENT whichever it was
    EXPECT_DOUBLE_EQ(f[0].pesEnt, 12.34);
    EXPECT_DOUBLE_EQ(f[0].pesSal, 40);
    EXPECT_TRUE(f[0].esTara);
    EXPECT_DOUBLE_EQ(f[1].pesEnt, 30.5);
    EXPECT_DOUBLE_EQ(f[1].pesSal, 11.5);
    EXPECT_FALSE(f[1].esTara);
    EXPECT_EQ(f[0].numbas, 1);
    EXPECT_EQ(f[0].matric, QStringLiteral("1234ABC"));
    EXPECT_EQ((QList<int>{f[1].codcli, f[1].codprv, f[1].codprd, f[1].codtrp}), (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(f[0].salida, QDateTime(QDate(1999, 12, 31), QTime(14, 30)));
    EXPECT_EQ(f[0].entrada, QDateTime(QDate(2005, 1, 1), QTime(12, 0)));
    // The rows count as already printed and counted, and not as manual. Fields the line has no
    // data for stay null instead of becoming 0.
    dao::Recordset rs = db.OpenRecordset("SELECT * FROM PESADA WHERE NUMPES = 121", dao::dbOpenSnapshot);
    EXPECT_TRUE(rs.Value("IMPRESA").toBool());
    EXPECT_TRUE(rs.Value("CONTADA").toBool());
    EXPECT_FALSE(rs.Value("ES_MANUAL").toBool());
    for (const char* c : {"Precio", "Importe", "Descto", "DesctoPc", "IVA", "IVAPc", "Dinero", "REMOLQ"})
        EXPECT_TRUE(rs.Value(c).isNull()) << c;
    // Numbering starts from the table, so the program's own counter must not move.
    EXPECT_EQ(General().Partida, partida);
    EXPECT_TRUE(d().LasPesadas().isEmpty());
    EXPECT_TRUE(d().ListaHabilitada());
    EXPECT_EQ(d().EstadoDescarga(), 0);
}

TEST_F(DescargaTest, KeepsTheLinesOwnNumbers) {
    descargar({kLinea1, kLinea3});
    // With this off, the numbers 7 and 9 come from the lines and the gap between them stays.
    d().numerar = false;
    d().AlSistema();
    const auto f = filas();
    ASSERT_EQ(f.size(), 2);
    EXPECT_EQ(f[0].numpes, 7);
    EXPECT_EQ(f[1].numpes, 9);
    EXPECT_EQ(f[0].codcli, 0); // no kind assigned: code 0
}

TEST_F(DescargaTest, LinesWithoutTheLayoutStayInTheBox) {
    const QString corta = QStringLiteral("000001 12000 04000 08000");
    QString letras = kLinea2;
    // A letter in the number field spoils a line of the right length; corta fails by its length.
    letras[0] = u'X';
    descargar({kLinea1, corta, letras, kLinea3});
    d().AlSistema();
    EXPECT_EQ(filas().size(), 2);
    // The table starts empty, so kLinea1 takes 1 and kLinea3 takes 2, although two refused lines
    // lie between them.
    EXPECT_EQ(filas()[1].numpes, 2); // the lines left take no number
    EXPECT_EQ(d().LasPesadas(), corta + "\r\n" + letras + "\r\n");
    EXPECT_EQ(d().EstadoDescarga(), 5);
    ASSERT_EQ(mensajes.count(), 1);
    EXPECT_TRUE(
        mensajes.last().texto.startsWith(QStringLiteral("Estas líneas no tienen la forma de una pesada")));
    EXPECT_TRUE(mensajes.last().texto.contains(corta));
    EXPECT_TRUE(mensajes.last().texto.contains(letras));
}

TEST_F(DescargaTest, ALanguageFileNamesTheLinesLeftInItsOwnWords) {
    // Only the heading comes from the language texts; the refused lines follow it as received,
    // after a line break.
    Literal::PonerTexto(QStringLiteral("Lines not stored:"), 10, GrupoTextos(QStringLiteral("TraePes")));
    descargar({QStringLiteral("000001 corta")});
    d().AlSistema();
    ASSERT_EQ(mensajes.count(), 1);
    EXPECT_EQ(mensajes.last().texto, QStringLiteral("Lines not stored:\r\n000001 corta"));
}

TEST_F(DescargaTest, AnEngineErrorStoresNothingAndKeepsEveryLine) {
    descargar({kLinea1, kLinea2, kLinea3});
    sqlite3* otra = nullptr;
    ASSERT_EQ(sqlite3_open(qPrintable(General().BaseDatos), &otra), SQLITE_OK);
    // The trigger, added through a second connection, refuses number 2. The first line has been
    // inserted by then, so an empty table afterwards proves that the whole batch is one
    // transaction.
    ASSERT_EQ(sqlite3_exec(otra,
                           "CREATE TRIGGER falla BEFORE INSERT ON PESADA WHEN NEW.NUMPES = 2 "
                           "BEGIN SELECT RAISE(ABORT, 'rechazada'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(otra);
    General().FicheroTexto = true;
    General().NombreTexto = dir.file("export.txt");
    const QString antes = d().LasPesadas();
    d().AlSistema();
    EXPECT_TRUE(filas().isEmpty());
    EXPECT_EQ(d().LasPesadas(), antes);
    EXPECT_EQ(d().EstadoDescarga(), 5);
    ASSERT_EQ(mensajes.count(), 1);
    EXPECT_EQ(mensajes.last().botones.toLong(), BotonesMensaje::Stop);
    // The export must wait until the rows are final, or it would list weighings that were rolled
    // back.
    EXPECT_FALSE(dir.exists("export.txt")) << "an export line for a row rolled back";
}

TEST_F(DescargaTest, StoredRowsGoToTheExportFile) {
    General().FicheroTexto = true;
    General().NombreTexto = dir.file("export.txt");
    descargar({kLinea1, kLinea2});
    d().AlSistema();
    const QList<QByteArray> lineas = dir.read("export.txt").split('\n');
    // Two lines, each ended by a line feed, split into three parts, the last one empty.
    ASSERT_EQ(lineas.size(), 3);
    EXPECT_TRUE(lineas[0].startsWith("000001")) << lineas[0].constData();
    EXPECT_TRUE(lineas[1].startsWith("000002")) << lineas[1].constData();
    EXPECT_EQ(mensajes.count(), 0);
}

TEST_F(DescargaTest, AFailedExportReportsTheWriteErrorAndKeepsTheRow) {
    General().FicheroTexto = true;
    General().NombreTexto = dir.file("no/existe/aqui/export.txt");
    // A plain file called "no" makes it impossible to create the folder no/existe/aqui, so the
    // export fails while the database still works. The row stays stored and the user is told of
    // the write error.
    QFile bloqueo(dir.file("no"));
    ASSERT_TRUE(bloqueo.open(QIODevice::WriteOnly)); // a file where the folder should be
    bloqueo.close();
    descargar({kLinea1});
    d().AlSistema();
    EXPECT_EQ(filas().size(), 1);
    ASSERT_EQ(mensajes.count(), 1);
    EXPECT_EQ(mensajes.last().texto, QStringLiteral("Error al escribir fichero de texto"));
}

} // namespace
