/*
 * Checks the tests an operation must pass before and during weighing: obligatory data, plates
 * already in transit, patterns for typed auxiliaries, and weight limits. Most tests fill a
 * complete screen, spoil one thing, and call comprobar, which runs ComprobarObligatorios and
 * returns its refusal text and the focus it left. An empty text means accepted. Settings live in
 * the shared General(), so the table tests that alter them put them back or set them again for
 * each case. The last tests run the weighing cycle itself to show how a refused weight holds up an
 * exit.
 */
#include "devices/eventosplataforma.h"
#include "operation/datosobligatorios.h"
#include "operation/valornumerico.h"
#include "support/operacionprueba.h"

#include <functional>

namespace {

using trebuc::Variant;

// Acts as a marker: pantallaCompleta sets it, and finding it unchanged after a check means that
// the focus was not moved.
constexpr int16_t kSinFoco = 14; // a focus no check moves to

class Obligatorios : public OperacionPrueba {
protected:
    void SetUp() override {
        // The base fixture is set up first, so the changes to General() below are made on top of
        // it.
        OperacionPrueba::SetUp();
        General().NormalizarMatriculas = true;
        General().MascaraMatriculas = QStringList{QStringLiteral("NNNN-AAA")};
        // These names end up in the refusal texts, as in "Es obligatoria la entrada de un Destino"
        // for auxiliary 2.
        General().NombreAuxSingular[1] = QStringLiteral("Origen");
        General().NombreAuxSingular[2] = QStringLiteral("Destino");
        // Copied last, so that restoring it also brings back the plate mask and the auxiliary
        // names set above.
        m_ajustes = General();
    }
    // The settings as SetUp left them.
    void ajustesIniciales() { General() = m_ajustes; }

    // Every datum filled in as an operator would.
    void pantallaCompleta() {
        DatosPantalla& d = n().Pantalla;
        d.setTexto(Campo::Matri, QStringLiteral("1234-BCD"));
        // The trailer stays empty even on a complete screen, because an empty trailer is accepted.
        d.setTexto(Campo::txRemq, QString());
        for (Campo c : {Campo::LbCli, Campo::LbPrv, Campo::LbPrd, Campo::LbTrp})
            d.setTexto(c, QStringLiteral("Nombre"));
        for (int i = 1; i <= 6; ++i)
            d.setTexto(DatosPantalla::lbAux(i), QStringLiteral("Nombre"));
        d.setTexto(Campo::Precio, QStringLiteral("12.5"));
        d.setTexto(Campo::txMerma, QStringLiteral("0"));
        d.PosicionFoco = kSinFoco;
    }

    // Takes the text of every field in index order, so two lists compare equal only if no field
    // changed.
    QStringList textos() const {
        QStringList t;
        for (int c = 0; c < DatosPantalla::kCampos; ++c)
            t << nucleo->Pantalla.Texto(static_cast<Campo>(c));
        return t;
    }

    // The check's text, with the focus it left (kSinFoco when it did not move it).
    QString comprobar(bool entrada, int16_t& foco) {
        // Old calls are dropped so that the focus calls counted below come from this check alone.
        vista.llamadas.clear();
        const QStringList antes = textos();
        const QString r = n().ComprobarObligatorios(entrada);
        EXPECT_EQ(textos(), antes) << "a check changes no field";
        foco = n().Pantalla.PosicionFoco;
        // The stored focus and the view must agree: no call when the focus stayed, and exactly
        // one, with the same position, when it moved.
        const QStringList enfoques = vista.llamadas.filter(QStringLiteral("EnfocarCampo"));
        if (foco == kSinFoco)
            EXPECT_TRUE(enfoques.isEmpty());
        else
            EXPECT_EQ(enfoques, QStringList{QStringLiteral("EnfocarCampo %1").arg(foco)});
        return r;
    }

    // Writes the row straight into the table with the plate as given, so callers must pass it in
    // its normalised form, such as 1234BCD.
    void transitoCon(const QString& matricula) {
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("TRANSITO"), dao::dbOpenTable);
        rs.AddNew();
        rs.setValue(QStringLiteral("IDENTI"), Variant(int32_t(7)));
        rs.setValue(QStringLiteral("MATRIC"), Variant(matricula));
        rs.Update();
        rs.Close();
    }

    static QString texto(int n) { return Literal::ObtenerTexto(n); }
    // Gives the position in the focus ring, which is the number that PosicionFoco and EnfocarCampo
    // carry.
    static int16_t anillo(Campo c) { return DatosPantalla::PosicionAnillo(c); }

    ConfigGeneral m_ajustes;
};

TEST_F(Obligatorios, AUseWordIsObligatoryOnlyInUseAndForItsKindOfOperation) {
    struct Caso {
        int16_t uso;
        bool entrada, salida;
    };
    // Bit 1 says the datum is in use, 8 makes it obligatory on entries and 16 on exits. So 9 binds
    // entries only, 17 exits only and 25 both, while 8 or 16 without the 1 binds nothing. A 7 is
    // in use but never obligatory.
    const Caso casos[] = {{8, false, false},     {16, false, false},       {1 + 8, true, false},
                          {1 + 16, false, true}, {1 + 8 + 16, true, true}, {7, false, false}};
    for (const Caso& c : casos) {
        EXPECT_EQ(DatosObligatorios::UsoObligatorio(true, c.uso), c.entrada) << c.uso;
        EXPECT_EQ(DatosObligatorios::UsoObligatorio(false, c.uso), c.salida) << c.uso;
    }
}

TEST_F(Obligatorios, TheFirstMissingDatumRefusesAndTakesTheFocus) {
    ConfigGeneral& g = General();
    struct Caso {
        const char* nombre;
        // Runs after the screen has been completed, so it only has to spoil what its case is
        // about; it may also change settings through g.
        std::function<void(DatosPantalla&)> preparar;
        bool entrada;
        QString texto;
        int16_t foco;
    };
    const Caso casos[] = {
        {"complete", [](DatosPantalla&) {}, true, QString(), kSinFoco},
        {"no plate", [](DatosPantalla& d) { d.setTexto(Campo::Matri, QString()); }, true, texto(14),
         anillo(Campo::Matri)},
        {"bad plate", [](DatosPantalla& d) { d.setTexto(Campo::Matri, QStringLiteral("12-AB")); }, false,
         texto(14), anillo(Campo::Matri)},
        {"bad trailer", [](DatosPantalla& d) { d.setTexto(Campo::txRemq, QStringLiteral("12-AB")); }, true,
         texto(14), anillo(Campo::txRemq)},
        {"bad trailer, plate not obligatory",
         [&](DatosPantalla& d) {
             // A 7 lacks the bits 8 and 16, so the plate is optional, and the bad trailer is then
             // let through as well.
             g.UsoMatricula = 7;
             d.setTexto(Campo::Matri, QString());
             d.setTexto(Campo::txRemq, QStringLiteral("12-AB"));
         },
         true, QString(), kSinFoco},
        {"good trailer", [](DatosPantalla& d) { d.setTexto(Campo::txRemq, QStringLiteral("9876 xyz")); },
         true, QString(), kSinFoco},
        {"customer and product missing",
         [&](DatosPantalla& d) {
             // Both names are missing but only the first in checking order is reported. The focus
             // goes to the code field cdCli, not to the empty name.
             g.UsoCliente = g.UsoProducto = 1 + 8;
             d.setTexto(Campo::LbCli, QString());
             d.setTexto(Campo::LbPrd, QString());
         },
         true, texto(15), anillo(Campo::cdCli)},
        {"missing references not obligatory",
         [](DatosPantalla& d) {
             // With the settings as SetUp left them, none of the four references is obligatory.
             for (Campo c : {Campo::LbCli, Campo::LbPrv, Campo::LbPrd, Campo::LbTrp})
                 d.setTexto(c, QString());
         },
         true, QString(), kSinFoco},
        {"customer on exits, an entry",
         [&](DatosPantalla& d) {
             // The 16 binds exits only, so this entry passes; the next case is the same screen
             // refused as an exit.
             g.UsoCliente = 1 + 16;
             d.setTexto(Campo::LbCli, QString());
         },
         true, QString(), kSinFoco},
        {"customer on exits, the exit",
         [&](DatosPantalla& d) {
             g.UsoCliente = 1 + 16;
             d.setTexto(Campo::LbCli, QString());
         },
         false, texto(15), anillo(Campo::cdCli)},
        {"transporter on exits",
         [&](DatosPantalla& d) {
             g.UsoTransportista = 1 + 16;
             d.setTexto(Campo::LbTrp, QString());
         },
         false, texto(18), anillo(Campo::CdTrp)},
        {"auxiliary 2",
         [&](DatosPantalla& d) {
             // Auxiliaries 2 and 5 are both missing, and the lower index is the one named and
             // focused.
             g.UsoAuxiliar[2] = 1 + 8;
             g.UsoAuxiliar[5] = 1 + 8;
             d.setTexto(DatosPantalla::lbAux(2), QString());
             d.setTexto(DatosPantalla::lbAux(5), QString());
         },
         true, QStringLiteral("Es obligatoria la entrada de un Destino"), anillo(Campo::txAux2)},
        {"price not a number",
         [&](DatosPantalla& d) {
             // The price has a text, but one that does not read as a number, which counts as
             // missing when pricing is obligatory on exits.
             g.Valorar = 1 + 16;
             d.setTexto(Campo::Precio, QStringLiteral("abc"));
         },
         false, texto(21), anillo(Campo::Precio)},
        {"price not obligatory", [](DatosPantalla& d) { d.setTexto(Campo::Precio, QStringLiteral("abc")); },
         false, QString(), kSinFoco},
        {"shrinkage empty",
         [&](DatosPantalla& d) {
             g.Rendimiento = 1 + 16;
             d.setTexto(Campo::txMerma, QString());
         },
         false, texto(215), anillo(Campo::txMerma)},
    };
    for (const Caso& c : casos) {
        // Settings and screen are both restored before the case spoils them, so no case inherits
        // the changes of the one before.
        ajustesIniciales();
        pantallaCompleta();
        c.preparar(n().Pantalla);
        int16_t foco = 0;
        EXPECT_EQ(comprobar(c.entrada, foco), c.texto) << c.nombre;
        EXPECT_EQ(foco, c.foco) << c.nombre;
    }
}

TEST_F(Obligatorios, AnEntryWhosePlateIsInTransitIsRefusedWithoutMovingTheFocus) {
    transitoCon(QStringLiteral("1234BCD"));
    // The stored plate has no hyphen and is in capitals. All three typed forms normalise to
    // 1234BCD and must find it.
    for (const char* tecleada : {"1234-BCD", "1234 bcd", "1234bcd"}) {
        pantallaCompleta();
        n().Pantalla.setTexto(Campo::Matri, QString::fromUtf8(tecleada));
        int16_t foco = 0;
        EXPECT_EQ(comprobar(true, foco), texto(22)) << tecleada;
        EXPECT_EQ(foco, kSinFoco);
        EXPECT_EQ(comprobar(false, foco), QString()) << "an exit makes no such search";
    }
    // One digit differs, so the search finds nothing and the entry is accepted.
    n().Pantalla.setTexto(Campo::Matri, QStringLiteral("1235-BCD"));
    int16_t foco = 0;
    EXPECT_EQ(comprobar(true, foco), QString());

    // with the plate not obligatory an unreadable plate has nothing to seek
    General().UsoMatricula = 7;
    n().Pantalla.setTexto(Campo::Matri, QString());
    EXPECT_EQ(comprobar(true, foco), QString());
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from TRANSITO")), 1);
}

TEST_F(Obligatorios, TheTransitCheckComesAfterTheMissingDataAndBeforeThePatterns) {
    transitoCon(QStringLiteral("1234BCD"));
    pantallaCompleta();
    // The 64 turns on the pattern check, and "Nombre" does not fit the single digit "#", so this
    // auxiliary is wrong from the start. The plate in transit is still reported first, and a
    // missing customer comes before both.
    General().UsoAuxiliar[1] = 7 + 64;
    General().UsoDirecto[1].Formatos = QStringList{QStringLiteral("#")};
    int16_t foco = 0;
    EXPECT_EQ(comprobar(true, foco), texto(22));
    General().UsoCliente = 1 + 8;
    n().Pantalla.setTexto(Campo::LbCli, QString());
    EXPECT_EQ(comprobar(true, foco), texto(15));
}

TEST_F(Obligatorios, AnOutsideRequestWithoutItsPlateIsRefusedAndLetsThePlatformGo) {
    // Both permissions are granted, so the empty plate is what is left to stop the start.
    eventos.verificar = RespuestaPermiso::Concedido;
    eventos.maniobra = RespuestaPermiso::Concedido;
    ASSERT_TRUE(n().SeleccionarPlataforma(1, false));
    n().PeticionExterna = TipoOperacion::EntradaTara;
    // Returns true although the operation was refused; the refusal is told through the progress
    // event, with no message shown, and the platform is let go.
    EXPECT_TRUE(n().ArranqueAutomatico());
    EXPECT_EQ(eventos.progresos(), QStringList{QStringLiteral("Progreso 1 1 ") + texto(14)});
    EXPECT_EQ(n().Pantalla.PosicionFoco, anillo(Campo::Matri));
    EXPECT_EQ(n().OperacionEnCurso, 0);
    EXPECT_EQ(n().PlataformaEnOperacion, -1);
    EXPECT_EQ(mensajes.count(), 0);
}

TEST_F(Obligatorios, AnExitOfASharedLoadNeedsThePartnerItIsSharedOn) {
    struct Caso {
        int16_t medianeria;
        Campo vacio;
        QString texto;
    };
    // Medianeria 1 needs the customer, 2 the supplier and 0 neither. The other partner may be
    // empty in each case.
    const Caso casos[] = {{1, Campo::LbCli, texto(15)},
                          {2, Campo::LbPrv, texto(16)},
                          {1, Campo::LbPrv, QString()},
                          {2, Campo::LbCli, QString()},
                          {0, Campo::LbCli, QString()}};
    for (const Caso& c : casos) {
        ajustesIniciales();
        General().Medianeria = c.medianeria;
        pantallaCompleta();
        n().Pantalla.setTexto(c.vacio, QString());
        int16_t foco = 0;
        EXPECT_EQ(comprobar(false, foco), c.texto)
            << c.medianeria << DatosPantalla::Nombre(c.vacio).toStdString();
        // Unlike the ordinary missing data, this refusal leaves the focus where it was.
        EXPECT_EQ(foco, kSinFoco);
        EXPECT_EQ(comprobar(true, foco), QString()) << "entries share nothing";
    }
}

TEST_F(Obligatorios, AFailingTransitTableRefusesTheEntryWithTheEnginesText) {
    pantallaCompleta();
    // The plate search needs this index. Without it the engine's error is returned as the refusal
    // text, its number in front, and the entry is not let through.
    db.TableDefs().Item(QStringLiteral("TRANSITO")).Indexes().Delete(QStringLiteral("MATRIC"));
    int16_t foco = 0;
    const QString sinIndice = comprobar(true, foco);
    EXPECT_TRUE(sinIndice.startsWith(QStringLiteral("(3015)-"))) << sinIndice.toStdString();
    EXPECT_EQ(foco, kSinFoco);
    EXPECT_EQ(comprobar(false, foco), QString()) << "an exit does not look";

    // Now the whole table goes, which gives a different engine number; the check returns that text
    // too instead of throwing.
    db.TableDefs().Delete(QStringLiteral("TRANSITO"));
    const QString sinTabla = comprobar(true, foco);
    EXPECT_TRUE(sinTabla.startsWith(QStringLiteral("(3078)-"))) << sinTabla.toStdString();
    EXPECT_EQ(mensajes.count(), 0) << "the caller shows it";
}

TEST_F(Obligatorios, DirectlyTypedAuxiliariesMustFitOneOfTheirPatterns) {
    struct Caso {
        int16_t uso;
        std::optional<QStringList> formatos;
        const char* valor;
        bool valido;
    };
    const QStringList letras{QStringLiteral("##-[A-Z][A-Z][A-Z]")};
    const Caso casos[] = {
        {7 + 64, QStringList{"##-???"}, "12-ABC", true},
        {7 + 64, QStringList{"##-???"}, "12-abc", true},
        {7 + 64, letras, "12-ABC", true},
        {7 + 64, letras, "12-abc", false},
        {7 + 64, letras, "", false},
        {7 + 64, QStringList{"*"}, "", true},
        {7 + 64, QStringList{"[!0-9]"}, "5", false},
        {7 + 64, QStringList{"[!0-9]"}, "x", true},
        {7 + 64, QStringList{"AB[C"}, "AB[C", false},
        {7 + 64, QStringList{"#", "?#?"}, "A7B", true},
        {7, letras, "12-abc", true},
        {7 + 64, std::nullopt, "12-abc", true},
        {0 + 64, letras, "", false},
    };
    for (const Caso& c : casos) {
        ajustesIniciales();
        General().UsoAuxiliar[2] = c.uso;
        General().UsoDirecto[2].Formatos = c.formatos;
        pantallaCompleta();
        n().Pantalla.setTexto(DatosPantalla::lbAux(2), QString::fromUtf8(c.valor));
        // Asked directly first, then through the whole check below, so that both answers are shown
        // to agree.
        EXPECT_EQ(n().Obligatorios().FormatoAuxiliarValido(2), c.valido) << c.uso << " " << c.valor;
        int16_t foco = 0;
        const QString r = comprobar(false, foco);
        if (c.valido) {
            EXPECT_EQ(r, QString()) << c.valor;
        } else {
            EXPECT_EQ(r, QStringLiteral("El formato de Destino es incorrecto")) << c.valor;
            EXPECT_EQ(foco, anillo(Campo::txAux2));
        }
    }
    // Indexes outside 1 to 6 have no auxiliary and count as valid.
    EXPECT_TRUE(n().Obligatorios().FormatoAuxiliarValido(0));
    EXPECT_TRUE(n().Obligatorios().FormatoAuxiliarValido(7));
}

TEST_F(Obligatorios, TheLiveWeightIsTheGrossAsTheTransitOrElseTheSceneSays) {
    struct Caso {
        Variant btoEnt;
        bool taraEnEntrada, entradaCargada;
        const char* pesoE;
        double bruto, neto;
    };
    // live weight 15000
    const Caso casos[] = {
        {Variant::null(), false, false, "6000", 15000, 9000},
        {Variant::null(), true, true, "20000", 20000, 5000},
        {Variant(int16_t(0)), true, true, "6000", 15000, 9000},
        {Variant(int16_t(-1)), false, false, "20000", 20000, 5000},
        {Variant::null(), false, false, "abc", 15000, 15000},
        {Variant::null(), false, true, "", 0, -15000},
    };
    // NetoNegativo refuses only on exits, so the mode must be set before the loop.
    n().ModoSalida = true;
    for (const Caso& c : casos) {
        DatosPantalla& d = n().Pantalla;
        d.BtoEntTransito = c.btoEnt;
        d.TaraEnEntrada = c.taraEnEntrada;
        d.EntradaCargada = c.entradaCargada;
        d.setTexto(Campo::Peso_E, QString::fromUtf8(c.pesoE));
        EXPECT_DOUBLE_EQ(n().Obligatorios().BrutoDe(15000), c.bruto) << c.pesoE;
        EXPECT_DOUBLE_EQ(n().Obligatorios().NetoDe(15000), c.neto) << c.pesoE;
        EXPECT_EQ(n().NetoNegativo(15000), c.neto < 0) << c.pesoE;
    }
}

TEST_F(Obligatorios, ExitWeightsOutsideTheirLimitsAreRefusedAndTheLimitsTaken) {
    struct Caso {
        float netoMin, netoMax, brutoMin, brutoMax;
        double peso; // live gross over an entry tare of 10000
        bool neto, bruto;
    };
    // The net here is the weight less 10000, and both limits are inclusive: 10500 gives 500 and
    // passes, 10499.9 does not. A maximum of 0 or below the minimum switches the pair off, so a
    // net of 100 passes under 500 and 400.
    const Caso casos[] = {
        {500, 30000, 0, 0, 10500, false, false},      {500, 30000, 0, 0, 40000, false, false},
        {500, 30000, 0, 0, 10499.9, true, false},     {500, 30000, 0, 0, 40000.1, true, false},
        {500, 30000, 0, 0, 40000.0001, false, false}, // 30000 in single precision
        {500, 0, 0, 0, 10100, false, false},          {500, 400, 0, 0, 10100, false, false},
        {0, 0, 12000, 40000, 40000, false, false},    {0, 0, 12000, 40000, 40000.1, false, true},
        {0, 0, 12000, 40000, 11999.9, false, true},   {0, 0, 12000, 11000, 50000, false, false},
    };
    DatosPantalla& d = n().Pantalla;
    // Makes the live weight the gross and the 10000 on screen the tare.
    d.EntradaCargada = false;
    d.setTexto(Campo::Peso_E, QStringLiteral("10000"));
    for (const Caso& c : casos) {
        General().NetoMinimo = c.netoMin;
        General().NetoMaximo = c.netoMax;
        General().BrutoMinimo = c.brutoMin;
        General().BrutoMaximo = c.brutoMax;
        n().ModoSalida = true;
        EXPECT_EQ(n().NetoFueraDeCotas(c.peso), c.neto) << c.peso;
        EXPECT_EQ(n().BrutoFueraDeCotas(c.peso), c.bruto) << c.peso;
        n().ModoSalida = false;
        // The negated weight would give a negative net on an exit, so this shows that the entry
        // mode alone lets it pass.
        EXPECT_FALSE(n().NetoFueraDeCotas(c.peso) || n().BrutoFueraDeCotas(c.peso) ||
                     n().NetoNegativo(-c.peso))
            << "an entry refuses no weight";
    }
}

TEST_F(Obligatorios, AnExitWithGrossBelowTareWaitsUntilTheSceneIsSwapped) {
    General().PesoMinimo = 500;
    empezar(TipoOperacion::Salida);
    DatosPantalla& d = n().Pantalla;
    // The entry counts as the loaded weighing, so gross is 12000 and net 12000 - 15000 = -3000.
    // The cycles keep waiting and write no weight.
    d.EntradaCargada = true;
    d.setTexto(Campo::Peso_E, QStringLiteral("12000"));
    n().CicloOperacion();
    plataformas[0].pesar(15000);
    ciclos(3);
    EXPECT_EQ(n().FaseOperacion, FaseOperacion::EsperandoPeso);
    EXPECT_TRUE(d.Vacio(Campo::Pes));
    // The swap makes the live weight the gross, the net becomes 3000, and the next cycle takes the
    // weight.
    d.EntradaCargada = false;
    n().CicloOperacion();
    EXPECT_EQ(ValorNumerico(d.Texto(Campo::Pes)), 15000);
    EXPECT_FALSE(n().EsperaActiva());
    // One press arms the cancel and the second ends the operation, so none is left open.
    n().Cancela();
    n().Cancela();
}

TEST_F(Obligatorios, AnExitLeftWaitingOnARefusedWeightSaysWhyItMayHaveFailed) {
    General().PesoMinimo = 500;
    General().TiempoEstablidad = 5;
    empezar(TipoOperacion::Salida);
    n().Pantalla.EntradaCargada = true;
    // Same negative net as in the test above, but here the time is left to run out.
    n().Pantalla.setTexto(Campo::Peso_E, QStringLiteral("12000"));
    n().CicloOperacion();
    plataformas[0].pesar(15000);
    n().CicloOperacion();
    // The 5 seconds match TiempoEstablidad, so the wait ends, one message explains it and the
    // operation is closed.
    segundos(5);
    ASSERT_EQ(mensajes.count(), 1);
    EXPECT_TRUE(mensajes.last().texto.contains(texto(267) + texto(268)))
        << mensajes.last().texto.toStdString();
    EXPECT_EQ(n().OperacionEnCurso, 0);
}

} // namespace
