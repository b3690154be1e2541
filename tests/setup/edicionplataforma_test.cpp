/*
 * Checks the logic behind the platform editor, from its helpers up to a complete accept. The
 * helpers turn devices into numbered labels and back, decode the Variant kept for a ticket printer
 * into a list position and a name, and convert usage, output boxes and UDP destinations. Cargar
 * builds a page from a platform record, the test edits it, and Guardar writes the record or, when
 * a box is wrong, fills an Errores and writes nothing. Labels and printer positions are read from
 * the global device tables, so those must be filled before a page is loaded.
 */
#include "compat/trebuc/utilidades.h"
#include "devices/catalogomodelos.h"
#include "devices/destinoudp.h"
#include "fixture.h"
#include "setup/edicionplataforma.h"
#include "startup/configplataformas.h"

using namespace EdicionPlataforma;
using trebuc::Variant;

namespace {

class EdicionPlataformaTest : public AjustesTest {
protected:
    void SetUp() override {
        // Must come first: it loads the default tables, which the lines below then replace in
        // part.
        AjustesTest::SetUp();
        CfgCanales()[1].UsoCanal = 0; // RS-485
        CfgCanales()[2].UsoCanal = 1;
        CfgImpresoras().assign(3, CfgImpresora{});
        CfgImpresoras()[0] = impresora("Genérica", 0, true, -1, 0);
        CfgImpresoras()[1] = impresora("Genérica", 1, false, -1, 5);
        CfgImpresoras()[2] = impresora("Genérica", 0, false, 1, 0);
        CfgIndicadores().assign(2, CfgIndicador{});
        CfgIndicadores()[0].Modelo = 1;
        CfgIndicadores()[0].Canal = 1;
        CfgIndicadores()[0].Direccion = 3;
        CfgIndicadores()[1].Modelo = 6;
        CfgIndicadores()[1].Canal = 2;
    }
    static CfgImpresora impresora(const char* tipo, int16_t canal, bool paralelo, int16_t indicador,
                                  int16_t dir) {
        CfgImpresora i;
        i.Tipo = QString::fromUtf8(tipo);
        i.Canal = canal;
        i.Paralelo = paralelo;
        i.Indicador = indicador;
        i.Direccion = dir;
        return i;
    }
    // The Windows printers given to the slot functions: the names listed and, last, the default
    // one.
    const ImpresorasWindows sistema{{"Oficina", "PDF"}, "PDF"};
};

TEST_F(EdicionPlataformaTest, LabelsNameTheDeviceAndWhereItHangs) {
    EXPECT_EQ(EtiquetaImpresora(0), "#1 -Genérica-  (LPT1:)");
    EXPECT_EQ(EtiquetaImpresora(1), "#2 -Genérica-  (COM2 Dir.5)");
    EXPECT_EQ(EtiquetaImpresora(2), "#3 -Genérica- (en indicador #2)");
    EXPECT_EQ(EtiquetaIndicador(0), "#1 -" + CatalogoModelos::NombreModelo(1) + "- (Can.2 Dir.3)");
    EXPECT_EQ(EtiquetaIndicador(1), "#2 -" + CatalogoModelos::NombreModelo(6) + "- (Can.3)");
    CfgRepetidores().assign(1, CfgRepetidor{});
    CfgRepetidores()[0].Tipo = "DIBAL RD-3";
    CfgRepetidores()[0].Canal = 1;
    CfgRepetidores()[0].Direccion = 7;
    EXPECT_EQ(EtiquetaRepetidor(0), "#1 -DIBAL RD-3- (Can.2 Dir.7)");
    // Only the number after "#" matters, so a label with different text still leads to index 2.
    // Text without such a number gives -1.
    for (const QString& e : {EtiquetaImpresora(2), QString("#3 …")})
        EXPECT_EQ(NumeroDeEtiqueta(e), 2) << e.toStdString();
    EXPECT_EQ(NumeroDeEtiqueta("(Ninguna)"), -1);
    EXPECT_EQ(NumeroDeEtiqueta("#x"), -1);
}

TEST_F(EdicionPlataformaTest, SlotsDecodeAndEncode) {
    // guardado is the value in the record, abre the slot as the page shows it, and guarda what is
    // written back. The last may differ from the first because storing normalises: the text "2"
    // returns as the number 2.
    struct Caso {
        Variant guardado;
        Ranura abre;
        Variant guarda;
    };
    // Position 0 means no printer, so line printer n sits at n + 1: stored 1 opens at 2. The
    // Windows entry gets its position from the last line printer, here 2, so both calls below must
    // receive that same number.
    const int win = IndiceWindows(2);
    const Caso casos[] = {
        {Variant(), {0, ""}, Variant()},
        {Variant(QString()), {0, ""}, Variant()},
        {Variant(int16_t(1)), {2, ""}, Variant(int16_t(1))},
        {Variant("2"), {3, ""}, Variant(int16_t(2))},
        {Variant(int16_t(7)), {0, ""}, Variant()}, // no such line printer: none
        {Variant("W5"), {win, "PDF"}, Variant("W0")},
        {Variant("Oficina"), {win, "Oficina"}, Variant("Oficina")},
        {Variant("Borrada"), {win, "Borrada"}, Variant("Borrada")}, // not listed by this station now
    };
    for (const Caso& c : casos) {
        const Ranura r = LeerRanura(c.guardado, 2, sistema);
        EXPECT_EQ(r, c.abre) << Utilidades::TextoDe(c.guardado).toStdString();
        EXPECT_EQ(ValorRanura(r, 2, sistema), c.guarda) << Utilidades::TextoDe(c.guardado).toStdString();
        // Only the unlisted name is reported as not found. It is kept all the same, so opening and
        // accepting the page does not lose it.
        EXPECT_EQ(NoEncontrada(r, sistema), c.guardado == Variant("Borrada"))
            << Utilidades::TextoDe(c.guardado).toStdString();
    }
    // no system printer listed: a named slot keeps its name, the default stays the default
    EXPECT_EQ(ValorRanura({win, "Oficina"}, 2, ImpresorasWindows{}), Variant("Oficina"));
    EXPECT_EQ(ValorRanura(LeerRanura(Variant("W0"), 2, ImpresorasWindows{}), 2, ImpresorasWindows{}),
              Variant("W0"));
    EXPECT_EQ(EntradaNoEncontrada("Borrada"), "Borrada (no encontrada en este puesto)");
    // Position -1, with nothing selected, stores the same empty value as position 0.
    EXPECT_EQ(ValorRanura({-1, ""}, 2, sistema), Variant());
}

TEST_F(EdicionPlataformaTest, UsageAndOptionRules) {
    struct Caso {
        Usos u;
        ReglasUso r; // entrada, salida, regSola, acAlDet
    };
    const Caso casos[] = {
        {{true, false, false}, {true, false, true, true}}, {{true, true, false}, {true, false, false, true}},
        {{false, true, true}, {true, true, true, false}},  {{false, false, true}, {false, true, true, true}},
        {{true, true, true}, {true, true, false, false}},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(AplicarUsos(c.u), c.r);
        // The codes are compared, not the structures, so DeUsadaPara may return different boxes as
        // long as they give the same code.
        const Usos vuelta = DeUsadaPara(UsadaPara(c.u));
        EXPECT_EQ(UsadaPara(vuelta), UsadaPara(c.u));
    }
    // The code does not follow the order of the members: the second one is worth 4, and the first
    // and third together make 3.
    EXPECT_EQ(UsadaPara({true, false, true}), 3);
    EXPECT_EQ(UsadaPara({false, true, false}), 4);
}

TEST_F(EdicionPlataformaTest, ManoeuvreOutputsAreOneMaskPerState) {
    // Box 8 * state + output belongs to one bit. State 1 with output 7 gives 128, and state 5 with
    // outputs 2 and 3 gives 4 + 8 = 12.
    CasillasManiobra c{};
    c[8 * 0 + 0] = true;
    c[8 * 1 + 7] = true;
    c[8 * 5 + 2] = c[8 * 5 + 3] = true;
    EXPECT_EQ(EstadosManiobra(0, c), (QList<int32_t>{1, 128, 0, 0, 0, 12}));
    // Without a manoeuvre output there are no masks to store, whatever boxes are ticked.
    EXPECT_EQ(EstadosManiobra(-1, c), std::nullopt);
    EXPECT_EQ(LeerEstados(QList<int32_t>{1, 128, 0, 0, 0, 12}), c);
    // A list shorter than six states fills the first ones and leaves the rest clear.
    EXPECT_EQ(LeerEstados(QList<int32_t>{255}), ([] {
                  CasillasManiobra f{};
                  for (int b = 0; b < 8; ++b)
                      f[b] = true;
                  return f;
              }()));
    EXPECT_EQ(LeerEstados(std::nullopt), CasillasManiobra{});
}

TEST_F(EdicionPlataformaTest, RemovingFromAListSelectsItsNeighbour) {
    QStringList l{"a", "b", "c"};
    EXPECT_EQ(Suprimir(l, -1), 0); // only selects the first
    EXPECT_EQ(l.size(), 3);
    EXPECT_EQ(Suprimir(l, 2), 1); // the new last
    EXPECT_EQ(l, QStringList({"a", "b"}));
    // Index 0 now holds "b", the entry that followed the removed one.
    EXPECT_EQ(Suprimir(l, 0), 0);
    EXPECT_EQ(l, QStringList({"b"}));
    // Once the list is empty there is nothing left to select, so the result is -1.
    EXPECT_EQ(Suprimir(l, 0), -1);
    EXPECT_EQ(Suprimir(l, -1), -1);
}

TEST_F(EdicionPlataformaTest, UdpDestinationsFollowThePlatformsGrammar) {
    struct Caso {
        const char* texto;
        const char* host;
        int32_t puerto;
        bool valido;
    };
    // A port alone means broadcast. A destination is valid only with a host and a port from 1 to
    // 65535, so ":9000" fails although its port was read. 70000 is cut to 65536, just past the
    // range; wrapped to 16 bits it would pass as 4464.
    const Caso casos[] = {
        {"9000", "255.255.255.255", 9000, true},
        {"bascula2:9000", "bascula2", 9000, true},
        {"bascula2;9000", "", 0, false},
        {"bascula2:0", "bascula2", 0, false},
        {"bascula2:70000", "bascula2", 65536, false},
        {":9000", "", 9000, false},
        {"", "", 0, false},
        {"0", "", 0, false},
    };
    for (const Caso& c : casos) {
        const DestinoUDP d = LeerDestinoUDP(QString::fromLatin1(c.texto));
        EXPECT_EQ(d.host, QString::fromLatin1(c.host)) << c.texto;
        EXPECT_EQ(d.puerto, c.puerto) << c.texto;
        EXPECT_EQ(d.valido(), c.valido) << c.texto;
    }
}

TEST_F(EdicionPlataformaTest, MasksAreListedAndCheckedAgainstTheirPrinter) {
    // The content makes this a Word format, not its name. Extensions match in either case, and the
    // .TXT file must not be listed.
    escribir("WORD.MSK", "<WORD=ticket.docx>\r\n");
    escribir("lower.msk", "Ticket @01\r\n");
    escribir("NOTAS.TXT", "x");
    QStringList todas = ListaMascaras(true), lineas = ListaMascaras(false);
    // Sorted so that the check does not depend on the order in which the folder is read.
    todas.sort();
    EXPECT_EQ(todas, QStringList({"WORD", "lower"}));
    EXPECT_EQ(lineas, QStringList({"lower"}));

    Pagina p;
    const int win = IndiceWindows(UltimaImpresora());
    // One slot for each mask: a line printer, a Windows printer and another line printer. The same
    // Word format therefore passes in the second slot and fails in the third.
    p.ranuras = {Ranura{1, ""}, Ranura{win, "PDF"}, Ranura{2, ""}};
    p.mascaras = {"lower", "WORD", "WORD"};
    auto e = ComprobarMascaras(p);
    EXPECT_EQ(e[0], "");
    EXPECT_EQ(e[1], "");
    EXPECT_EQ(e[2], "El formato WORD es de Word: sólo se imprime en una impresora de Windows");
    p.mascaras = {"FALTA", "", ""};
    e = ComprobarMascaras(p);
    EXPECT_EQ(e[0], "No se puede leer el formato FALTA");
    // The first slot holds a line printer, so the rule applies there as well.
    p.mascaras = {"WORD", "", ""};
    EXPECT_FALSE(ComprobarMascaras(p)[0].isEmpty());
}

TEST_F(EdicionPlataformaTest, AcceptWritesEveryFieldOrNothing) {
    CfgPlataforma c;
    // The two entry slots differ: printer 0 in one, nothing in the other. The page opens on the
    // empty one, and storing writes that choice to both, which is why both are empty afterwards.
    c.ImprTicket[1][1] = Variant(int16_t(0));
    c.ImprTicket[1][2] = Variant();
    c.UsadaPara = 7;
    c.SumaPesos = ListaIndicadores::lista({0});
    // Division and TeclasMerma are not edited in this test and must come through the store
    // unchanged.
    c.Division = 20;
    c.TeclasMerma = 2;
    Pagina p = Cargar(c, sistema);
    EXPECT_EQ(p.ranuras[0].impresora, 0); // the second entry slot is what shows
    EXPECT_EQ(p.suma, QStringList({EtiquetaIndicador(0)}));
    // The same indicator is added twice on purpose of the list keeping repeats: the stored sum is
    // 0, 1, 1.
    p.suma << EtiquetaIndicador(1) << EtiquetaIndicador(1);
    // Position 0 means no manoeuvre output, stored as -1, so the box ticked next is dropped.
    p.maniobra = 0;
    p.casillas[3] = true;
    p.rx = true;
    p.puertoRx = "9001";
    CfgPlataforma g = c;
    Errores e;
    ASSERT_TRUE(Guardar(p, sistema, g, e));
    EXPECT_TRUE(g.ImprTicket[1][1].isEmpty());
    EXPECT_TRUE(g.ImprTicket[1][2].isEmpty());
    EXPECT_EQ(g.SumaPesos, ListaIndicadores::lista({0, 1, 1}));
    EXPECT_EQ(g.SalidaManiobra, -1);
    EXPECT_EQ(g.EstadosManiobra, std::nullopt);
    EXPECT_EQ(g.PuertoRxUDP, 9001);
    EXPECT_EQ(g.DestinoTxUDP, "");
    EXPECT_EQ(g.Division, 20);
    EXPECT_EQ(g.TeclasMerma, 2);
    EXPECT_FALSE(g.Repetidores.has_value());

    // Sending and receiving exclude each other: with tx on, the receive port becomes 0 although
    // its box still reads "9001". The destination is stored as typed, with or without a host.
    for (const char* destino : {"bascula2:9000", "9000"}) {
        p.rx = false;
        p.tx = true;
        p.destino = QString::fromLatin1(destino);
        ASSERT_TRUE(Guardar(p, sistema, g, e)) << destino;
        EXPECT_EQ(g.DestinoTxUDP, QString::fromLatin1(destino));
        EXPECT_EQ(g.PuertoRxUDP, 0);
    }
    // g holds the result of the last good store, so the comparison shows that a refused page
    // leaves no field half written.
    const CfgPlataforma antes = g;
    p.destino = "bascula2;9000";
    EXPECT_FALSE(Guardar(p, sistema, g, e));
    EXPECT_EQ(e.destino, "Escriba un puerto (1 a 65535) o Host:Puerto");
    EXPECT_EQ(g, antes);
    p.tx = false;
    p.rx = true;
    p.puertoRx = "0";
    EXPECT_FALSE(Guardar(p, sistema, g, e));
    EXPECT_FALSE(e.puertoRx.isEmpty());
    p.rx = false; // neither: both cleared
    ASSERT_TRUE(Guardar(p, sistema, g, e));
    EXPECT_EQ(g.DestinoTxUDP, "");
    EXPECT_EQ(g.PuertoRxUDP, 0);
}

} // namespace
