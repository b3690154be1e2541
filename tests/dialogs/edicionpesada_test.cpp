// The weighing editor's model over real weighings rows: layout, access levels, the boxes filled
// from a loaded buffer, totals, answers, and what a save writes back into the row.
#include "dialogs/edicionpesadaprueba.h"

#include "compat/trebuc/utilidades.h"
#include "startup/edicion.h"
#include "support/recordingmessages.h"

using trebuc::Variant;

// Each case sets the service version, stores one default row and loads it either as a stored
// weighing or as a transit. The transit cases reuse the buffer read from that row, so only the
// flag passed to Cargar tells the editor which mode it is in.
TEST_F(EdicionPesadaPrueba, LayoutByModeAndEdition) {
    struct Caso {
        bool transito;
        int servicio;
        bool salida, eliminar, subidos, pesosSalida, valoracion;
    } casos[] = {
        {false, 0, false, true, true, true, true},
        {true, 0, true, false, false, false, false},
        {true, 1, false, true, true, false, false},
    };
    for (const Caso& c : casos) {
        setVersionServicioParaPruebas(c.servicio);
        pesada({});
        BuffPes b;
        cargar(b);
        ed->Cargar(b, c.transito);
        SCOPED_TRACE(testing::Message() << c.transito << c.servicio);
        EXPECT_EQ(ed->Visible(CampoEd::DoySalida), c.salida);
        EXPECT_EQ(ed->Visible(CampoEd::Eliminar), c.eliminar);
        EXPECT_EQ(ed->BotonesSubidos(), c.subidos);
        EXPECT_EQ(ed->Visible(CampoEd::frPSal), c.pesosSalida);
        EXPECT_EQ(ed->Visible(CampoEd::frPNet), c.pesosSalida);
        EXPECT_EQ(ed->Visible(CampoEd::frVal), c.valoracion);
        // The keys are checked for the stored case only. Key 117 is accepted there and leaves
        // Imprimir as the answer, while 115 is refused.
        if (!c.transito) {
            EXPECT_FALSE(ed->Tecla(115)); // F4 does nothing on a stored weighing
            EXPECT_TRUE(ed->Tecla(117));
            EXPECT_EQ(ed->Resultado(), RespuestaEdicion::Imprimir);
        }
        // cargar reads the first row of the table, so a row left behind by this case could be
        // loaded in the next one.
        db.Execute("DELETE FROM PESADA");
    }
    // The version outlives this test's objects. Leaving it at the last case's 1 would change the
    // layout seen by tests that run later.
    setVersionServicioParaPruebas(-1);
}

// The settings are read by a new editor, so each block changes General() first and then calls
// abrir, which builds the editor again over one default row.
TEST_F(EdicionPesadaPrueba, FramesFollowTheUseWords) {
    General().UsoCliente = 0;
    General().Valorar = 0;
    General().Rendimiento = 1;
    General().NombreAuxSingular[2] = "Origen";
    General().UsoAuxiliar[2] = 3;
    abrir();
    // The whole list is compared, so both order and membership count: with UsoCliente and Valorar
    // at 0 there is no frCli between frMat and frPrv, and no frVal at the end.
    const std::vector<CampoEd> esperado{CampoEd::frMat,  CampoEd::frPrv,  CampoEd::frPrd,  CampoEd::frTrp,
                                        CampoEd::frAux1, CampoEd::frAux2, CampoEd::frAux3, CampoEd::frAux4,
                                        CampoEd::frAux5, CampoEd::frAux6};
    EXPECT_EQ(ed->MarcosApilados(), esperado);
    EXPECT_TRUE(ed->Visible(CampoEd::frNet1));
    EXPECT_TRUE(ed->Visible(CampoEd::frMerma));
    EXPECT_EQ(ed->Texto(CampoEd::lbAux2), "Origen");

    // With both words at 7 the customer frame comes second, right after frMat, and the valuation
    // frame comes last. Rendimiento at 0 hides frNet1 and frMerma but leaves frNet2 showing.
    General().UsoCliente = 7;
    General().Valorar = 7;
    General().Rendimiento = 0;
    abrir();
    EXPECT_EQ(ed->MarcosApilados().back(), CampoEd::frVal);
    EXPECT_EQ(ed->MarcosApilados()[1], CampoEd::frCli);
    EXPECT_FALSE(ed->Visible(CampoEd::frNet1));
    EXPECT_FALSE(ed->Visible(CampoEd::frMerma));
    EXPECT_TRUE(ed->Visible(CampoEd::frNet2));
    EXPECT_TRUE(ed->Bloqueado(CampoEd::txPre));
    // Bit 0x20 of Valorar is what unlocks the price box: 7 leaves it locked, 7 | 0x20 = 39 opens
    // it.
    General().Valorar = 7 | 0x20;
    abrir();
    EXPECT_FALSE(ed->Bloqueado(CampoEd::txPre));
}

// Levels add up: -1 and 0 open nothing, 1 opens the data boxes and the save and delete buttons,
// and 2 opens the weights as well. Cancel and print stay enabled at all four levels.
TEST_F(EdicionPesadaPrueba, AccessLevelsOpenDataThenWeights) {
    struct Caso {
        int16_t nivel;
        bool datos, pesos;
    } casos[] = {{-1, false, false}, {0, false, false}, {1, true, false}, {2, true, true}};
    for (const Caso& c : casos) {
        // The level has to be set before abrir, because the new editor takes its access from the
        // setting.
        General().AccesoPesadasAnteriores = c.nivel;
        abrir();
        SCOPED_TRACE(c.nivel);
        EXPECT_EQ(ed->Editable(CampoEd::txCCli), c.datos);
        EXPECT_EQ(ed->Editable(CampoEd::txDes), c.datos);
        EXPECT_EQ(ed->Editable(EdicionPesada::txNAux(6)), c.datos);
        EXPECT_EQ(ed->Habilitado(CampoEd::Actualizo), c.datos);
        EXPECT_EQ(ed->Habilitado(CampoEd::Eliminar), c.datos);
        EXPECT_EQ(ed->Editable(CampoEd::txEnt), c.pesos);
        EXPECT_EQ(ed->Editable(CampoEd::txMer), c.pesos);
        // The weighing number and the platform stay closed even at level 2, so they are expected
        // false in each case and have no column in the table.
        EXPECT_FALSE(ed->Editable(CampoEd::txNum));
        EXPECT_FALSE(ed->Editable(CampoEd::txPt));
        EXPECT_TRUE(ed->Habilitado(CampoEd::Cancelo));
        EXPECT_TRUE(ed->Habilitado(CampoEd::Imprimo));
        EXPECT_EQ(ed->Tecla(113), c.datos); // F2 only while its button is enabled
    }
}

// The button shows when a password is set and there is still something to unlock. Level 2 already
// opens the weights, so it hides the button even with a password.
TEST_F(EdicionPesadaPrueba, PasswordButtonAndGrantedAccess) {
    QString clave;
    bool ok = false;
    Utilidades::CodificaClave("1234", clave, ok);
    // Three of the cases use the encoded password, so the test stops here if the encoding did not
    // work.
    ASSERT_TRUE(ok);
    struct Caso {
        QString password;
        int16_t nivel;
        bool boton;
    } casos[] = {{"", 0, false}, {clave, 0, true}, {clave, 1, true}, {clave, 2, false}};
    for (const Caso& c : casos) {
        General().Password1 = c.password;
        General().AccesoPesadasAnteriores = c.nivel;
        abrir();
        EXPECT_EQ(ed->Visible(CampoEd::passwd), c.boton) << c.nivel;
    }
    General().AccesoPesadasAnteriores = 0;
    abrir();
    // Granted access opens weights and data together, although the setting is still 0. The grant
    // belongs to this editor and is not written to General(), which is why the editor built next
    // is closed again.
    ed->AccesoConcedido();
    EXPECT_TRUE(ed->Editable(CampoEd::txEnt));
    EXPECT_TRUE(ed->Editable(CampoEd::txCCli));
    abrir(); // the next dialog is back at the setting
    EXPECT_FALSE(ed->Editable(CampoEd::txEnt));
}

// Columns not given here come from the fixture's default row: platform 1, customer 12 and the
// entry date of 15 March 2024 at 9:30.
TEST_F(EdicionPesadaPrueba, BoxesFromTheBuffer) {
    pesada({{"NUMPES", 42},
            {"ES_TARA", true},
            {"PES_ENT", 12000.0},
            {"PES_SAL", 30000.0},
            {"CODPRD", Variant::null()},
            {"MATRIC", "1234BCD"}});
    BuffPes b;
    cargar(b);
    // These three fields are changed after the row is read and before the editor loads the buffer.
    // With stpv at 0 the supplier code box stays empty even though CdPrv holds 9.
    b.stpv = 0;
    b.CdPrv = 9;
    b.NmCli = "OLD NAME"; // a name kept with the record, not the master's current one
    ed->Cargar(b, false);
    EXPECT_EQ(ed->Texto(CampoEd::txNum), "000042");
    EXPECT_EQ(ed->Texto(CampoEd::txPt), "1");
    EXPECT_EQ(ed->Texto(CampoEd::txEnt), FormatoPeso(12000));
    // ES_TARA is true, so the entry weight is labelled as the tare and the exit weight as the
    // gross; the net is 30000 - 12000 = 18000.
    EXPECT_EQ(ed->Texto(CampoEd::lbEntrada), "(tara)");
    EXPECT_EQ(ed->Texto(CampoEd::txSal), FormatoPeso(30000));
    EXPECT_EQ(ed->Texto(CampoEd::lbSalida), "(bruto)");
    EXPECT_EQ(ed->Texto(CampoEd::txCCli), "000012");
    EXPECT_EQ(ed->Texto(CampoEd::txNCli), "OLD NAME");
    EXPECT_EQ(ed->Texto(CampoEd::txCPrv), ""); // not in use
    // A null product code gives an empty box, not a row of zeros.
    EXPECT_EQ(ed->Texto(CampoEd::txCPrd), "");
    // The stored plate has no hyphen; the box puts one between the digits and the letters.
    EXPECT_EQ(ed->Texto(CampoEd::txMat), "1234-BCD");
    EXPECT_EQ(ed->Texto(CampoEd::txNet1), FormatoPeso(18000));
    EXPECT_EQ(ed->FechaEntrada(), fecha(2024, 3, 15, 9, 30));
}

// The truck entered as the tare with 12000. An exit of 10000 is lighter, so the entry has to
// become the gross and ES_TARA must turn False, while each weight stays in its own column.
TEST_F(EdicionPesadaPrueba, ExitTypedLighterSwapsTheTare) {
    General().AccesoPesadasAnteriores = 2;
    pesada({{"ES_TARA", true}, {"PES_ENT", 12000.0}, {"PES_SAL", 30000.0}, {"MERMA", 0.0}});
    const QStringList fila = guardarTras([this] { ed->Escribir(CampoEd::txSal, "10000"); });
    // Appending the row's own tail makes the comparison depend on the first three columns only:
    // ES_TARA, PES_ENT and PES_SAL.
    EXPECT_EQ(fila, QStringList({"False", "12000", "10000"}) + fila.mid(3));
    BuffPes b;
    cargar(b);
    // The buffer is read back from the saved row, so the net has to follow the swapped roles:
    // 12000 - 10000 = 2000.
    EXPECT_EQ(b.Neto1.toDouble(), 2000);
}

// Covers what Guardar puts in the buffer for boxes that were emptied, could not be read or were
// not touched. Only the buffer is checked; the row is not written.
TEST_F(EdicionPesadaPrueba, CopyBackRules) {
    General().AccesoPesadasAnteriores = 2;
    pesada({{"ES_TARA", false},
            {"PES_ENT", 30000.0},
            {"PES_SAL", 12000.0},
            {"PORCEN", Variant::null()},
            {"MERMA", 0.0}});
    BuffPes b;
    cargar(b);
    ed->Cargar(b, false);
    ed->Escribir(CampoEd::txCCli, "");  // the picker double cancels: no reference
    ed->Escribir(CampoEd::txMat, "XX"); // does not parse
    ASSERT_TRUE(ed->Tecla(113));
    ed->Guardar(b);
    // With no reference chosen, both the customer code and the name end up empty, so the old name
    // cannot stay behind without its code.
    EXPECT_TRUE(b.cdCli.isEmpty());
    EXPECT_EQ(b.NmCli.toString(), "");
    EXPECT_EQ(b.Merma.toDouble(), 0);
    EXPECT_TRUE(b.Matri.isEmpty());
    // The row's null PORCEN comes out as 100, so the part is the whole net: 30000 - 12000 = 18000.
    EXPECT_EQ(b.Porct.toDouble(), 100);
    EXPECT_EQ(b.Parci.toDouble(), 18000);
    // The product was not touched and keeps the 3 of the default row.
    EXPECT_EQ(b.CdPrd.toLong(), 3);
}

// The buffer is filled by hand because a transit has only its entry weight. With a tare of 9000
// and a gross of 0 the tare is the larger figure, yet the roles must not be swapped as they are
// for a finished weighing.
TEST_F(EdicionPesadaPrueba, TransitEnteredAsTareStaysSoAndSavesWithAnswer1) {
    General().AccesoPesadasAnteriores = 2;
    BuffPes b;
    b.entradatara = true;
    b.Tara = 9000;
    b.Bruto = 0;
    b.NmBas = int16_t(2);
    b.Hor_E = Variant(fecha(2024, 5, 6, 8, 15));
    b.Fecha = Variant(fecha(2024, 5, 5));
    ed->Cargar(b, true);
    EXPECT_TRUE(ed->Texto(CampoEd::txNum).isEmpty());
    // The new entry falls on another day than both Hor_E and Fecha, so the check on Fecha below
    // shows that it follows the edited entry and drops the time of day.
    ed->setFechaEntrada(fecha(2024, 5, 7, 10, 0));
    ASSERT_TRUE(ed->Tecla(113)); // a transit has no number: the platform is enough
    EXPECT_EQ(ed->Resultado(), RespuestaEdicion::Guardar);
    ed->Guardar(b);
    EXPECT_TRUE(b.entradatara);
    EXPECT_EQ(b.Tara.toDouble(), 9000);
    EXPECT_EQ(b.Fecha.toDate(), fecha(2024, 5, 7));
    EXPECT_TRUE(b.NmPes.isEmpty());
}

// The row has no number, which refuses keys 113, 115 and 117 although level 1 enables the save
// button. Esc and delete do not need the number.
TEST_F(EdicionPesadaPrueba, AnswersAndTheirConditions) {
    RecordingMessages mensajes;
    General().AccesoPesadasAnteriores = 1;
    pesada({{"NUMPES", Variant::null()}});
    BuffPes b;
    cargar(b);
    ed->Cargar(b, false);
    for (int tecla : {113, 115, 117})
        EXPECT_FALSE(ed->Tecla(tecla)) << tecla;
    EXPECT_TRUE(ed->Tecla(27));
    EXPECT_EQ(ed->Resultado(), RespuestaEdicion::Cancelar);

    // delete: Cancel and a closed message keep the dialog open, only OK deletes
    mensajes.answer(RespuestaMensaje::Cancelar);
    // Pulsar returns true only when the press ends the dialog, so a refused delete gives false and
    // the same editor can be pressed again.
    EXPECT_FALSE(ed->Pulsar(CampoEd::Eliminar));
    mensajes.answer(RespuestaMensaje::Ninguna);
    EXPECT_FALSE(ed->Pulsar(CampoEd::Eliminar));
    mensajes.answer(RespuestaMensaje::Aceptar);
    EXPECT_TRUE(ed->Pulsar(CampoEd::Eliminar));
    EXPECT_EQ(ed->Resultado(), RespuestaEdicion::Borrar);
    // One message is expected for each of the three presses. Stopping on a wrong count also keeps
    // last() from reading an empty list.
    ASSERT_EQ(mensajes.count(), 3);
    EXPECT_EQ(mensajes.last().texto, "Va a borrar 1 pesadas de la Base de Datos ¿ESTÁ SEGURO?");
    EXPECT_EQ(mensajes.last().botones.toLong(), 49);
    EXPECT_EQ(mensajes.last().titulo.toString(), "Modificar / Imprimir una pesada");
}

// Typing changes the editor's boxes, and the buffer is meant to change only through Guardar, which
// is not called here.
TEST_F(EdicionPesadaPrueba, CancelLeavesTheBufferAsItWas) {
    General().AccesoPesadasAnteriores = 2;
    pesada({{"PES_ENT", 12000.0}, {"PES_SAL", 30000.0}, {"Precio", 2.0}});
    BuffPes b;
    cargar(b);
    // Taken before Cargar, so a change made to the buffer while loading would show up too.
    const QStringList antes = instantanea(b);
    ed->Cargar(b, false);
    ed->Escribir(CampoEd::txSal, "10000");
    ed->Escribir(EdicionPesada::txNAux(1), "OTRO");
    ed->Escribir(CampoEd::txPre, "9");
    ASSERT_TRUE(ed->Tecla(27));
    EXPECT_EQ(ed->Resultado(), RespuestaEdicion::Cancelar);
    EXPECT_EQ(instantanea(b), antes);
}

// Worked example for the fifth case: 30000 - 12000 = 18000, less 500 is 17500, times 2.5 is 43750,
// less 10 % is 39375, plus 18 % VAT is 46462.5. A discount without the percent sign is an amount:
// 43750 - 1000 = 42750. A loss above the net gives a negative second net, and a missing exit
// weight leaves all five totals blank.
TEST_F(EdicionPesadaPrueba, Totals) {
    struct Caso {
        QString ent, sal, mer, pre, des, iva;
        QString net1, net2, imp, tot, oficial;
    } casos[] = {
        {"12000", "30000", "", "", "", "", "18,000", "18,000", "", "", ""},
        {"30000", "12000", "", "", "", "", "18,000", "18,000", "", "", ""},
        {"12000", "30000", "500", "", "", "", "18,000", "17,500", "", "", ""},
        {"12000", "30000", "20000", "", "", "", "18,000", "-2,000", "", "", ""},
        {"12000", "30000", "500", "2.5", "10 %", "18", "18,000", "17,500", "43,750.00", "39,375.00",
         "46,462.50"},
        {"12000", "30000", "500", "2.5", "1000", "18", "18,000", "17,500", "43,750.00", "42,750.00",
         "50,445.00"},
        {"12000", "30000", "500", "2.5", "1000", "", "18,000", "17,500", "43,750.00", "42,750.00",
         "42,750.00"},
        {"12000", "", "500", "2.5", "", "18", "", "", "", "", ""},
    };
    General().AccesoPesadasAnteriores = 2;
    for (const Caso& c : casos) {
        // The VAT rate is not typed but comes with the row, so the case's rate has to be stored
        // before loading. A null rate makes the official total equal to the total before VAT.
        pesada({{"IVAPc", c.iva.isEmpty() ? Variant::null() : Variant(c.iva.toDouble())}, {"Precio", 1.0}});
        BuffPes b;
        cargar(b);
        ed->Cargar(b, false);
        // Empty texts are written as well, so that they clear what the row loaded, such as its
        // price of 1.
        for (const auto& [campo, texto] : {std::pair{CampoEd::txEnt, c.ent}, std::pair{CampoEd::txSal, c.sal},
                                           std::pair{CampoEd::txMer, c.mer}, std::pair{CampoEd::txPre, c.pre},
                                           std::pair{CampoEd::txDes, c.des}})
            ed->Escribir(campo, texto);
        // The five boxes are compared as one list, so a failure shows all of them together with
        // the case's inputs.
        EXPECT_EQ(
            QStringList({ed->Texto(CampoEd::txNet1), ed->Texto(CampoEd::txNet2), ed->Texto(CampoEd::txImp),
                         ed->Texto(CampoEd::txTot), ed->Texto(CampoEd::TotalOficial)}),
            QStringList({c.net1, c.net2, c.imp, c.tot, c.oficial}))
            << c.sal.toStdString() << " " << c.des.toStdString() << " " << c.iva.toStdString();
        db.Execute("DELETE FROM PESADA");
    }
}

// Guardar stores the valuation only if Valorar is on and a price is given; otherwise all eight
// fields are Empty, even the VAT rate that the row had.
TEST_F(EdicionPesadaPrueba, ValuationOnSave) {
    struct Caso {
        int16_t valorar;
        QString pre, des;
        Variant iva;
        // The texts come from ver, which marks a Single with an "s", so the type is checked along
        // with the figure. An amount typed as discount is kept as a Single, while one worked out
        // from a percentage is not.
        QStringList valores; // Pre_E, Imp_E, DesctPc, Desct, Im2_E, IVAPc, IVA, Total
    } casos[] = {
        {7, "2.5", "10 %", 18.0, {"2.5", "43750", "s10", "4375", "39375", "s18", "7087.5", "s46462.5"}},
        {7, "2.5", "0 %", 18.0, {"2.5", "43750", "Empty", "Empty", "43750", "s18", "7875", "s51625"}},
        {7, "2.5", "", 18.0, {"2.5", "43750", "Empty", "Empty", "43750", "s18", "7875", "s51625"}},
        {7, "2.5", "1000", 18.0, {"2.5", "43750", "Empty", "s1000", "42750", "s18", "7695", "s50445"}},
        {7,
         "2.5",
         "10 %",
         Variant::null(),
         {"2.5", "43750", "s10", "4375", "39375", "Empty", "0", "39375"}}, // no VAT: 0, as the exit stores it
        {7, "", "10 %", 18.0, {"Empty", "Empty", "Empty", "Empty", "Empty", "Empty", "Empty", "Empty"}},
        {0, "2.5", "10 %", 18.0, {"Empty", "Empty", "Empty", "Empty", "Empty", "Empty", "Empty", "Empty"}},
    };
    General().AccesoPesadasAnteriores = 2;
    for (const Caso& c : casos) {
        General().Valorar = c.valorar;
        // The row's price of 3 differs from the typed ones, so it would be noticed if it survived
        // the save. The net to value is 30000 - 12000 - 500 = 17500.
        pesada({{"PES_ENT", 12000.0}, {"PES_SAL", 30000.0}, {"IVAPc", c.iva}, {"Precio", 3.0}});
        BuffPes b;
        cargar(b);
        ed->Cargar(b, false);
        ed->Escribir(CampoEd::txMer, "500");
        ed->Escribir(CampoEd::txPre, c.pre);
        ed->Escribir(CampoEd::txDes, c.des);
        ASSERT_TRUE(ed->Tecla(113));
        ed->Guardar(b);
        EXPECT_EQ(QStringList({ver(b.Pre_E), ver(b.Imp_E), ver(b.DesctPc), ver(b.Desct), ver(b.Im2_E),
                               ver(b.IVAPc), ver(b.IVA), ver(b.Total)}),
                  c.valores)
            << c.valorar << " " << c.pre.toStdString() << " " << c.des.toStdString();
        db.Execute("DELETE FROM PESADA");
    }
}

// Only an auxiliary name is edited. Weights with decimals and a plate that is not of the usual
// digits-and-letters form must return to the row exactly as they were.
TEST_F(EdicionPesadaPrueba, UntouchedWeightsAndPlatesSurviveASave) {
    General().DecimalesPeso = 2;
    General().AccesoPesadasAnteriores = 1;
    pesada({{"ES_TARA", false},
            {"PES_ENT", 12345.67},
            {"PES_SAL", 2000.25},
            {"MERMA", 10.5},
            {"MATRIC", "ZZ12"}});
    const QStringList fila = guardarTras([this] { ed->Escribir(EdicionPesada::txNAux(1), "NUEVO NOMBRE"); });
    // filaGuardada lists its columns in a fixed order: the first five are ES_TARA, PES_ENT,
    // PES_SAL, MERMA and MATRIC, and the sixth is NOMAX1. Changing that order breaks these
    // positions.
    EXPECT_EQ(fila.mid(0, 5), QStringList({"False", "12345.67", "2000.25", "10.5", "ZZ12"}));
    EXPECT_EQ(fila.at(5), "NUEVO NOMBRE");
}

// The net is 32000 - 12000 = 20000 and the price 1, so 21 % gives 4200 of VAT and an official
// total of 24200.
TEST_F(EdicionPesadaPrueba, TheRecordsOwnVatRate) {
    pesada({{"PES_ENT", 12000.0}, {"PES_SAL", 32000.0}, {"Precio", 1.0}, {"IVAPc", 21.0}});
    BuffPes b;
    cargar(b);
    ed->Cargar(b, false);
    EXPECT_EQ(ed->Texto(CampoEd::lbPcIVA), "21");
    EXPECT_EQ(ed->Texto(CampoEd::TotalOficial), "24,200.00");
    ed->Escribir(CampoEd::txPre, "1"); // priced again: the valuation is worked out anew
    // Leaving with the print key also allows a save, so Guardar is checked here after 117 instead
    // of after F2.
    ASSERT_TRUE(ed->Tecla(117));
    ed->Guardar(b);
    EXPECT_EQ(b.IVAPc.toDouble(), 21);
    EXPECT_EQ(b.IVA.toDouble(), 4200);
}
