// The platform's tickets on its four printer positions, and what it passes between the
// operating screen and the unattended terminals among its drivers.
#include "banco.h"
#include "compat/trebuc/codec1252.h"
#include "devices/amoterminal.h"
#include "printing/mascaraticket.h"
#include "startup/catalogotextos.h"
#include "startup/configdispositivos.h"
#include "startup/configplataformas.h"
#include "startup/programa.h"
#include "support/tempfolder.h"

namespace {

using trebuc::Variant;

// Platform 0 with an entry printer on position 1 only and both exit positions on one Windows
// printer. The first index of ImprTicket and MaskTicket is the kind of ticket (1 entry, 2 exit),
// the second the position. Tests alter these records before they call activar().
class TicketsTest : public PlataformaTest {
protected:
    void SetUp() override {
        PlataformaTest::SetUp();
        // The program folder is global state; it is kept here and put back in TearDown so that
        // later tests do not look in this fixture's temporary folder.
        carpetaAnterior = CarpetaPrograma();
        setCarpetaPrograma(carpeta.path());
        carpeta.write(QStringLiteral("ENTRADA.MSK"), QByteArray("Entrada @PES_ENT\r\nfin"));
        CfgImpresoras().assign(3, CfgImpresora{});
        CfgImpresoras()[2].Canal = 1;
        CfgImpresoras()[2].Indicador = 3; // line printer 2 hangs from indicator 3
        CfgPlataforma& p = CfgPlataformas()[0];
        p.SumaPesos = ListaIndicadores::lista({1, 3});
        // A number names a line printer, a text a Windows one: 2 shows up on the bench as L2, and
        // both Oficina and W1 reach the one listed as W1.
        p.ImprTicket[1][1] = Variant(int16_t(2));
        p.MaskTicket[1][1] = QStringLiteral("ENTRADA");
        p.ImprTicket[2][1] = Variant(QStringLiteral("Oficina"));
        // No file of this name is written, so exit position 1 has to fall back on the built-in
        // mask.
        p.MaskTicket[2][1] = QStringLiteral("NOHAY");
        p.ImprTicket[2][2] = Variant(QStringLiteral("W1")); // the default printer: the same one
        General().TicketEntrada = 2;
        General().TicketSalida = 2;
        CfgPlataformas()[0].UsadaPara = 3; // exits and first weighings as tare
    }
    void TearDown() override {
        PlataformaTest::TearDown();
        setCarpetaPrograma(carpetaAnterior);
    }
    ImpresoraBanco* impresora(const char* nombre) {
        auto it = impresorasBanco().find(QString::fromLatin1(nombre));
        return it == impresorasBanco().end() ? nullptr : it->second;
    }

    TempFolder carpeta;
    QString carpetaAnterior;
    const trebuc::VariantList campos = trebuc::VariantList(94, Variant(QStringLiteral("x")));
};

TEST_F(TicketsTest, EachTicketGoesToItsPrinterWithItsMask) {
    auto p = activar();
    ASSERT_EQ(mensajes.count(), 0);
    ImpresoraBanco* linea = impresora("L2");
    ImpresoraBanco* windows = impresora("W1");
    ASSERT_NE(linea, nullptr);
    ASSERT_NE(windows, nullptr);

    EXPECT_TRUE(p->TicketEntrada(campos, 1));
    EXPECT_EQ(p->ResultImp(), FaseImpresion::ImprimiendoEntrada);
    EXPECT_EQ(linea->mascaras, QStringList{"Entrada @PES_ENT\r\nfin"});
    EXPECT_EQ(linea->tickets.first().size(), 94);
    EXPECT_EQ(linea->amo, static_cast<AmoImpresora*>(p.get()));
    // Ends the print by hand. Result 0 is success; another value, such as 24 below, is a failure
    // charged to the ticket that was printing, there the exit one.
    linea->terminar(0);
    EXPECT_EQ(p->ResultImp(), FaseImpresion::Impreso);

    // a mask that cannot be read is the built-in one
    EXPECT_TRUE(p->TicketSalida(campos, 1));
    EXPECT_EQ(p->ResultImp(), FaseImpresion::ImprimiendoSalida);
    EXPECT_EQ(windows->mascaras, QStringList{trebuc::Cp1252::decode(MascaraTicketDefecto())});
    windows->terminar(24);
    EXPECT_EQ(p->ResultImp(), FaseImpresion::FalloSalida);
}

// A chosen system printer that left the system is named as the cause: the platform's setup
// is not at fault.
TEST_F(TicketsTest, ATicketOnASystemPrinterThatIsGoneNamesThePrinter) {
    CfgPlataformas()[0].ImprTicket[2][1] = Variant(QStringLiteral("Taller"));
    auto p = activar();
    // Whatever activation said about the printer is dropped, so the single message counted below
    // comes from the ticket itself.
    mensajes.clear();
    EXPECT_FALSE(p->TicketSalida(campos, 1));
    ASSERT_EQ(mensajes.count(), 1);
    EXPECT_EQ(mensajes.last().texto,
              QString::fromUtf8("La impresora \"Taller\" no está en el sistema\n") + Literal::ObtenerTexto(9));
    EXPECT_EQ(p->ResultImp(), FaseImpresion::FalloSalida);
}

// Both files exist, in the program folder and in otra, yet neither is used: the folder in the name
// makes the platform take the built-in mask.
TEST_F(TicketsTest, AMaskNamedWithAFolderIsNotReadFromThere) {
    carpeta.write(QStringLiteral("otra/ENTRADA.MSK"), QByteArray("de otra carpeta"));
    CfgPlataformas()[0].MaskTicket[1][1] = QStringLiteral("otra/ENTRADA");
    auto p = activar();
    EXPECT_EQ(p->MascaraImpresora(1, 1), trebuc::Cp1252::decode(MascaraTicketDefecto()));
}

TEST_F(TicketsTest, ATicketWithoutItsPrinterIsRefusedAndNeverReadsAsPrinted) {
    CfgPlataformas()[0].ImprTicket[2][2] = Variant();
    auto p = activar();
    mensajes.clear();
    // A first ticket is printed to the end so that the phase stands at Impreso; the refusal after
    // it has to replace that old success.
    ASSERT_TRUE(p->TicketEntrada(campos, 1));
    impresora("L2")->terminar(0);
    ASSERT_EQ(p->ResultImp(), FaseImpresion::Impreso);

    EXPECT_FALSE(p->TicketEntrada(campos, 2));
    ASSERT_EQ(mensajes.count(), 1);
    EXPECT_EQ(mensajes.last().texto, QStringLiteral("Impresora de entradas no asignada en esta plataforma"));
    EXPECT_EQ(p->ResultImp(), FaseImpresion::FalloEntrada) << "a later step would take it as printed";
    EXPECT_FALSE(p->TicketSalida(campos, 2));
    EXPECT_EQ(mensajes.last().texto, QStringLiteral("Impresora de salidas no asignada en esta plataforma"));
    EXPECT_EQ(p->ResultImp(), FaseImpresion::FalloSalida);
    // a late end of an earlier ticket changes nothing
    p->TicketYaImpreso(0);
    EXPECT_EQ(p->ResultImp(), FaseImpresion::FalloSalida);
}

TEST_F(TicketsTest, AMissingPrinterIsWarnedOfOnlyWhereTheTicketIsPrintedAndThePositionUsed) {
    struct Caso {
        uint8_t usadaPara;
        int16_t ticketEntrada, ticketSalida;
        bool salidas; // the exit printers are set
        QStringList avisos;
    };
    const QString entrada = QStringLiteral("¡La Plataforma 1 no tiene asignada impresora de entrada!");
    const QString salida = QStringLiteral("¡La Plataforma 1 no tiene asignada impresora de salida!");
    // UsadaPara is a set of bits: 1 brings in the exit positions and 4 the entry ones, while 2
    // alone does not warn of the missing entry printer. With 6 = 2 + 4, entry position 2 has no
    // printer and gives one warning, which goes when TicketEntrada is 0. With 1 and no exit
    // printers both positions are empty, hence the same text twice.
    const Caso casos[] = {
        {2, 2, 2, true, {}},
        {6, 2, 2, true, {entrada}},
        {6, 0, 2, true, {}},
        {1, 2, 0, false, {}},
        {1, 2, 1, false, {salida, salida}},
        {4, 1, 0, true, {entrada}},
    };
    for (const Caso& c : casos) {
        CfgPlataformas()[0].UsadaPara = c.usadaPara;
        General().TicketEntrada = c.ticketEntrada;
        General().TicketSalida = c.ticketSalida;
        CfgPlataformas()[0].ImprTicket[2][1] = c.salidas ? Variant(QStringLiteral("Oficina")) : Variant();
        CfgPlataformas()[0].ImprTicket[2][2] = c.salidas ? Variant(QStringLiteral("W1")) : Variant(QString());
        mensajes.clear();
        auto p = activar();
        QStringList vistos;
        for (const auto& m : mensajes.messages())
            vistos << m.texto;
        EXPECT_EQ(vistos, c.avisos) << "UsadaPara " << int(c.usadaPara) << " tickets " << c.ticketEntrada << "/"
                                    << c.ticketSalida;
    }
}

TEST_F(TicketsTest, TheIndicatorALinePrinterHangsFromPollsAgainAfterTheTicket) {
    auto p = activar();
    IndicadorBanco* tres = indicador(3);
    ASSERT_NE(tres, nullptr);
    for (int16_t res : {0, 24}) {
        // Measured each time round, as the indicator's list keeps growing: one more start is due
        // after the ticket ends, whether it printed (0) or failed (24).
        const auto antes = tres->freeRun.size();
        ASSERT_TRUE(p->TicketEntrada(campos, 1));
        EXPECT_EQ(tres->freeRun.size(), antes);
        impresora("L2")->terminar(res);
        EXPECT_EQ(tres->freeRun.size(), antes + 1) << "after result " << res;
        EXPECT_TRUE(tres->freeRun.last());
    }
    EXPECT_EQ(p->ResultImp(), FaseImpresion::FalloEntrada);
    p->TicketYaImpreso(0);
    EXPECT_EQ(p->ResultImp(), FaseImpresion::FalloEntrada) << "an end with no ticket printing is ignored";

    // a Windows printer restarts nothing
    const auto antes = tres->freeRun.size();
    ASSERT_TRUE(p->TicketSalida(campos, 1));
    impresora("W1")->terminar(0);
    EXPECT_EQ(tres->freeRun.size(), antes);
    // Indicator 1 has no printer hanging from it, so its list still holds a single start.
    EXPECT_EQ(indicador(1)->freeRun, QList<bool>{true});
}

TEST_F(TicketsTest, PrintersGoBackToThePoolAtDeactivation) {
    auto p = activar();
    auto q = activar(); // another object of the same platform, say under review
    // Uses are counted per position: one entry position in each of two platforms makes 2, two exit
    // positions in each makes 4.
    EXPECT_EQ(reserva->UsosImpresora(2), 2);
    EXPECT_EQ(reserva->UsosImpresoraWindows(1), 4);
    // The last argument, false, deactivates the object without destroying it, so its emptied
    // positions can still be looked at; q gives its printers back by being destroyed.
    p->WhoAmI(&amo, 0, false);
    q.reset();
    EXPECT_EQ(reserva->UsosImpresora(2), 0);
    EXPECT_EQ(reserva->UsosImpresoraWindows(1), 0);
    EXPECT_EQ(p->ObjetoImpresora(1, 1), nullptr);
    EXPECT_FALSE(p->TicketEntrada(campos, 1));
}

TEST_F(TicketsTest, APrinterWhoseOutputDoesNotOpenIsReportedOnce) {
    auto p = activar();
    // 14 is reported at the next Tic, while -1 is passed over: only the line printer gives a
    // message at first.
    impresora("L2")->resultOpn = 14;
    impresora("W1")->resultOpn = -1;
    p->Tic();
    ASSERT_EQ(mensajes.count(), 1);
    // The text counts from one: printer record 2 and its Canal 1 are shown as impresora 3 and
    // canal 2.
    EXPECT_EQ(mensajes.last().texto, QStringLiteral("Hay problemas al abrir el canal 2 para la impresora 3\n") +
                                         Literal::ObtenerTexto(31));
    impresora("W1")->resultOpn = 14;
    // The first of these two passes adds the two Windows messages, the second adds none: 1 + 2 =
    // 3.
    p->Tic();
    p->Tic();
    // both exit positions print on the default printer: each reports it, under its own name
    ASSERT_EQ(mensajes.count(), 3);
    const QString windows = QStringLiteral("Hay problemas al abrir el canal (Windows) para la impresora \"%1\"\n") +
                            Literal::ObtenerTexto(31);
    EXPECT_EQ(mensajes.messages()[1].texto, windows.arg(QStringLiteral("Oficina")));
    EXPECT_EQ(mensajes.messages()[2].texto, windows.arg(QStringLiteral("W1")));
}

// Two platforms side by side, each with its own terminal: platform 1 on indicator 1 and platform 0
// on indicator 0. Calls from the owner are made on both with a platform number, and the one whose
// number it is has to act alone.
class TerminalesTest : public PlataformaTest {
protected:
    void SetUp() override {
        PlataformaTest::SetUp();
        CfgPlataformas()[0].SumaPesos = ListaIndicadores::lista({0});
        uno = activar(1);
        cero = activar(0);
    }
    void TearDown() override {
        uno.reset();
        cero.reset();
        PlataformaTest::TearDown();
    }
    std::unique_ptr<Plataforma> uno, cero;
};

TEST_F(TerminalesTest, ProgresoReachesOnlyTheTerminalsOfItsPlatform) {
    for (Plataforma* p : {cero.get(), uno.get()})
        p->ElAmo_Progreso(1, FaseProgreso::Ticket, QStringLiteral("imprimiendo"));
    EXPECT_EQ(indicador(1)->eventos, QStringList{"Progreso 2 imprimiendo"});
    EXPECT_TRUE(indicador(0)->eventos.isEmpty());
}

TEST_F(TerminalesTest, APermissionIsAnsweredByTheAskingPlatformsTerminalsOnly) {
    indicador(0)->permiso = RespuestaPermiso::Denegado;
    indicador(1)->permiso = RespuestaPermiso::Concedido;
    int16_t ok = RespuestaPermiso::Esperar;
    // Platform 0 comes last, so if its terminal were consulted its Denegado would overwrite the
    // Concedido already in ok.
    for (Plataforma* p : {uno.get(), cero.get()})
        p->ElAmo_PermisoParaVerificar(3, ok, 1);
    EXPECT_EQ(ok, RespuestaPermiso::Concedido);

    datManiobra dat;
    dat.IDVehiculo = Variant(QStringLiteral("V7"));
    ok = RespuestaPermiso::Esperar;
    for (Plataforma* p : {uno.get(), cero.get()})
        p->ElAmo_PermisoManiobra(4, dat, ok, 1);
    EXPECT_EQ(ok, RespuestaPermiso::Concedido) << "the other platform's terminal decided";
    EXPECT_EQ(indicador(1)->eventos, (QStringList{"PermisoParaVerificar 3", "PermisoManiobra 4 V7"}));
    EXPECT_TRUE(indicador(0)->eventos.isEmpty());
}

TEST_F(TerminalesTest, TheTerminalsRequestsReachTheScreenWithThePlatform) {
    // a terminal reaches its platform through the owner it was given
    auto* terminal = dynamic_cast<AmoTerminal*>(indicador(1)->amo);
    // Compared as AmoTerminal because the platform has several bases and the addresses of their
    // parts may differ.
    ASSERT_EQ(terminal, static_cast<AmoTerminal*>(uno.get()));
    amo.take();
    amo.conocidos = Variant(trebuc::VariantList{Variant(int16_t(3)), Variant(int16_t(5))});
    // Passed by reference: it goes to the screen as kind 3 and comes back as the list set in
    // amo.conocidos.
    Variant msk(int16_t(3));
    EXPECT_EQ(terminal->ControlExterno(QStringLiteral("000123"), msk).toBool(), true);
    ASSERT_TRUE(msk.isArray()) << "the kinds the vehicle holds come back to the terminal";
    EXPECT_EQ(msk.list().size(), 2);
    EXPECT_EQ(msk.list().at(1).toInteger(), 5);
    terminal->ForzarReferente(3, 42);
    EXPECT_TRUE(terminal->DatoValido(1, QStringLiteral("7")));
    EXPECT_TRUE(terminal->Obligatorio(4));
    terminal->Escape();
    EXPECT_TRUE(terminal->ManiobraSalida());
    EXPECT_EQ(terminal->FaseOrdenCarga(QStringLiteral("V7"), 3).toBool(), true);
    EXPECT_EQ(amo.take(), (QStringList{"ControlExterno 000123 3 1", "ForzarReferente 3 42", "DatoValido 1 7",
                                       "Obligatorio 4", "Escape", "ManiobraSalida", "FaseOrdenCarga V7 3"}));
    EXPECT_EQ(terminal->Estado(), EstadoPlataforma::Reposo);

    // refused: the error state, with its order, for five seconds
    CfgPlataformas()[1].SalidaManiobra = 0;
    // The old platform is released first; assigning alone would activate the new one while the old
    // was still there. The terminal pointer into the old object is dead from here on and is
    // fetched again.
    uno.reset();
    uno = activar(1);
    terminal = dynamic_cast<AmoTerminal*>(indicador(1)->amo);
    amo.respuesta = false;
    Variant nada;
    EXPECT_EQ(terminal->ControlExterno(QStringLiteral("9"), nada).toBool(), false);
    EXPECT_EQ(terminal->Estado(), EstadoPlataforma::Error);
    EXPECT_EQ(ordenes().last(), 0) << "this platform has no orders of its own: outputs off";
    // The clock is moved by exactly the term, and Tic then lets the platform leave the error
    // state.
    clock.advance(Plataforma::kPlazoEstado);
    uno->Tic();
    EXPECT_EQ(uno->Estado(), EstadoPlataforma::Reposo);
}

} // namespace
