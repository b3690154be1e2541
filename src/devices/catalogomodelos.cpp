/*
 * Answers questions about indicator models, their makers and repeater displays from constant
 * tables. A model or maker code is the position of its entry, so the order of the tables is part
 * of the data, and the range checks in front of them turn an unknown code into a neutral answer
 * instead of a bad access. Most functions only read; DefectosIndicador fills a caller's record,
 * and the two ParametrosCanal functions write serial settings into the shared table of lines.
 * Names left null in the tables are fetched from the text catalogue when asked for.
 */
#include "devices/catalogomodelos.h"

#include "devices/iconosmodelos.h"
#include "startup/catalogotextos.h"
#include "startup/configcanales.h"

#include <array>

namespace CatalogoModelos {

namespace {

// General texts that name a model or a maker in the current language.
constexpr int32_t kTextoMejorado = 214;
// Used for the maker whose name is null in kFabricantes, code 14.
constexpr int32_t kTextoFabricanteGenerico = 287;
// Used for a model without a name of its own, except code 2, which NombreModelo composes.
constexpr int32_t kTextoModeloGenerico = 288;

// One row per model code. A new model takes the next position here and needs its entry in
// kDefectos too.
struct ModeloIndicador {
    const char16_t* nombre; // nullptr: the name comes from the text catalogue
    // Position of the maker in kFabricantes; the rows use 1 to 16.
    int16_t fabricante;
    // False for 2, 3 and 29, which keep their data so that records already holding those codes
    // still resolve. OrdenSelector leaves out the same three.
    bool ofrecido;
    // Name of the controlling class; several models may share one.
    const char16_t* clase;
    int16_t tipoImpresora;
    bool salidas;
    bool rs485;
    // Picture number passed to IconosModelos::Icono; models may share it as well.
    int icono;
    // Baud rate, parity, data bits and stop bits, except for model 14, whose text has another
    // form.
    const char16_t* parametros;
};

// clang-format off
constexpr std::array<ModeloIndicador, kUltimoModelo + 1> kModelos = {{
    /*  0 */ {u"Microgram IE-21",              5, true,  u"ie21",        0, false, true,  102, u"1200,O,7,1"},
    /*  1 */ {u"Microgram IE-152",             5, true,  u"ie152",       2, false, true,  101, u"9600,O,7,1"},
    /*  2 */ {nullptr,                         5, false, u"ie152",       2, false, true,  101, u"9600,O,7,1"},
    /*  3 */ {u"Fidens-Wifols CM4 / IP2",      3, false, u"WifolsCM4",   0, false, false, 103, u"9600,E,7,1"},
    /*  4 */ {u"Rafels BCP-1",                 6, true,  u"RafelsBCP1",  0, false, true,  104, u"9600,E,8,1"},
    /*  5 */ {u"Microgram MBP-1",              5, true,  u"PosteMg",     2, true,  true,  105, u"1200,N,8,1"},
    /*  6 */ {u"Epelsa BCN-060",               2, true,  u"epel_BC060",  0, false, false, 106, u"9600,N,8,1"},
    /*  7 */ {u"HBM WE2108",                   4, true,  u"HBMWE2108",   0, false, false, 107, u"9600,E,8,1"},
    /*  8 */ {u"Microgram DSF-1",              5, true,  u"DosifaMg",    2, true,  true,  105, u"1200,N,8,1"},
    /*  9 */ {u"Bilanciai EV22",               1, true,  u"ev22",        0, false, true,  108, u"4800,E,7,2"},
    /* 10 */ {u"Fidens-Wifols IP2",            3, true,  u"WifolsCM4",   0, false, true,  103, u"9600,E,7,1"},
    /* 11 */ {u"Fidens-Wifols CM4",            3, true,  u"WifolsCM4",   0, false, false, 109, u"9600,E,7,1"},
    /* 12 */ {u"Campesa S-400",                7, true,  u"S400",        0, false, false, 111, u"9600,N,8,1"},
    /* 13 */ {u"DIBAL  VD-310",                8, true,  u"VD310",       0, false, false, 112, u"19200,N,8,1"},
    /* 14 */ {u"HBM TRADE (C.Digital)",        4, true,  u"IndiNulo",    0, false, true,  113, u"TRADE,_#|IO|INPUT|OUTPUT"},
    /* 15 */ {u"Epelsa BI-7000",               2, true,  u"IndiNulo",    1, false, true,  105, u"9600,N,8,1"},
    /* 16 */ {u"Rafels DLT-30",                6, true,  u"RafelsDLT30", 0, false, false, 114, u"9600,E,8,1"},
    /* 17 */ {u"Fidens-Wifols TRF1",           3, true,  u"WifTRF1",     1, true,  true,  115, u"19200,N,8,1"},
    /* 18 */ {u"Fidens-Wifols CM6 V.2 rev.8",  3, true,  u"WifolsCM4",   0, false, false, 109, u"9600,E,7,1"},
    /* 19 */ {u"Sensocar SC-1/SC-10",          9, true,  u"SensoSC1",    0, true,  true,  116, u"9600,N,8,2"},
    /* 20 */ {u"Dataprocess K-21",            10, true,  u"ie21",        0, false, true,  117, u"9600,O,7,1"},
    /* 21 */ {u"Dataprocess KAIROS-2",        10, true,  u"ie152",       2, false, true,  118, u"9600,O,7,1"},
    /* 22 */ {u"Sensocar SC-20 Digital",       9, true,  u"SSC20Digi",   0, false, false, 116, u"9600,N,8,2"},
    /* 23 */ {u"Bilanciai D-410",              1, true,  u"D410",        0, false, false, 119, u"9600,N,8,1"},
    /* 24 */ {u"Arpege ID100/200",            11, true,  u"Arpege",      0, false, true,  120, u"9600,N,8,1"},
    /* 25 */ {u"SHS 43xx",                    12, true,  u"shsIndi",     0, true,  true,  121, u"9600,N,8,1"},
    /* 26 */ {u"Gravitón G1",                 13, true,  u"GravitonG1",  0, false, false, 122, u"9600,N,8,1"},
    /* 27 */ {nullptr,                        14, true,  u"IndiGen",     0, false, true,  123, u"9600,N,8,1"},
    /* 28 */ {u"Giropès GI511P",              15, true,  u"GI511P",      0, false, false, 124, u"9600,N,8,1"},
    /* 29 */ {u"Senel VN1",                   16, false, u"SenelVN1",    1, false, true,  125, u"9600,N,8,1"},
    /* 30 */ {u"Epelsa CYBER C/CN-10",         2, true,  u"epel_BC060",  0, false, false, 126, u"9600,N,8,1"},
}};

// Defaults of a new record. AsignarCódigos: 0 none, 1 the list 0, 2, 1, -1, 2 the single value -1.
struct Defectos {
    // Copied field by field into the record by DefectosIndicador, except asignar, which selects a
    // list there.
    int16_t direccion, timeOut, tmOut2, protocolo;
    int asignar;
    const char16_t* reposo1;
    const char16_t* reposo2;
    const char16_t* caracteres;
    int16_t cortador;
};

constexpr Defectos kComun500   {0,  500,    0, 0, 0, u"", u"", u"", 0};
// The one set with protocolo 1 and with the four-value list of asignar 1; models 1, 2 and 21 share
// it.
constexpr Defectos kIe152      {1,  500, 2000, 1, 1, u"", u"", u"", 0};
constexpr Defectos kCm4Dir1    {1, 1000,    0, 0, 0, u"", u"", u"\"P\",2,3", 0};
// Differs from kCm4Dir1 only in the address, 0 instead of 1; models 11 and 18 use this one, model
// 3 the other.
constexpr Defectos kCm4Dir0    {0, 1000,    0, 0, 0, u"", u"", u"\"P\",2,3", 0};
// Has a second time-out of 4000 besides the first of 1000, as kPoste, kDosificador and kTrf1 do.
constexpr Defectos kLento      {1, 1000, 4000, 0, 0, u"", u"", u"", 0};
constexpr Defectos kPoste      {1, 1000, 4000, 0, 0, u"BASCULA PUBLICA", u"", u"", 0};
constexpr Defectos kEpelsa     {0, 1000,    0, 0, 0, u"", u"", u"$", 0};
constexpr Defectos kComun1000  {0, 1000,    0, 0, 0, u"", u"", u"", 0};
constexpr Defectos kDosificador{1, 1000, 4000, 0, 0, u"AUTO-DOSIFICADOR", u"", u"", 0};
constexpr Defectos kIp2        {1, 1000,    0, 0, 0, u"", u"", u"6,2,3", 0};
constexpr Defectos kComun2000  {0, 2000,    0, 0, 0, u"", u"", u"", 0};
// Model 14 alone uses this set, with both time-outs at 0.
constexpr Defectos kTrade      {0,    0,    0, 0, 0, u"", u"", u"", 0};
// The only set with asignar 2 and with a nonzero cortador.
constexpr Defectos kTrf1       {1, 1000, 4000, 0, 2, u"PONER VEHICULO", u"EN LA PLATAFORMA", u"1", 2};
constexpr Defectos kShs        {1,  500,    0, 0, 0, u"", u"", u"", 0};
// Same numbers as kShs; the idle texts are what set it apart.
constexpr Defectos kVn1        {1,  500,    0, 0, 0, u"PONER VEHICULO", u"EN LA PLATAFORMA", u"", 0};

// Indexed by model code in step with kModelos. An entry forgotten at the end would still compile
// and leave a null pointer, which DefectosIndicador dereferences without a test.
constexpr std::array<const Defectos*, kUltimoModelo + 1> kDefectos = {{
    &kComun500,  &kIe152,    &kIe152,       &kCm4Dir1,  &kLento,     &kPoste,     // 0 to 5
    &kEpelsa,    &kComun1000, &kDosificador, &kLento,   &kIp2,       &kCm4Dir0,   // 6 to 11
    &kComun2000, &kComun500, &kTrade,       &kPoste,    &kLento,     &kTrf1,      // 12 to 17
    &kCm4Dir0,   &kComun2000, &kComun500,   &kIe152,    &kComun2000, &kLento,     // 18 to 23
    &kComun500,  &kShs,      &kComun1000,   &kComun1000, &kComun1000, &kVn1,      // 24 to 29
    &kEpelsa,                                                                     // 30
}};

// Indexed by maker code. The null at 14 marks the generic maker, whose name NombreFabricante takes
// from the text catalogue.
constexpr std::array<const char16_t*, kUltimoFabricante + 1> kFabricantes = {{
    u"", u"BILANCIAI", u"EPELSA", u"FIDENS-WIFOLS", u"HBM", u"MICROGRAM", u"RAFELS", u"CAMPESA", u"DIBAL",
    u"SENSOCAR", u"DATAPROCESS", u"ARPEGE MASTERK", u"SHS", u"GRAVITON", nullptr, u"GIROPÈS", u"SENEL",
}};
// clang-format on

const ModeloIndicador* modelo(int16_t codigo) {
    // The check comes before the cast to size_t, which would turn a negative code into a huge
    // index.
    if (codigo < kPrimerModelo || codigo > kUltimoModelo) return nullptr;
    return &kModelos[static_cast<size_t>(codigo)];
}

QString texto(const char16_t* t) {
    // Reads up to the terminating zero, so callers test the names that may be null before coming
    // here.
    return QString::fromUtf16(t);
}

// Settings given for a model or repeater type that is not in the tables.
const QString kParametrosComunes = QStringLiteral("9600,N,8,1");

struct TipoRepetidor {
    const char16_t* tipo;
    const char16_t* clase;
    const char16_t* parametros;
};
constexpr std::array<TipoRepetidor, 4> kRepetidores = {{
    {u"Sensocar REP/xxx", u"SensoRepX", u"9600,N,8,1"},
    {u"DIBAL RD-3", u"DibalRD3", u"4800,N,8,2"},
    {u"SHS - 5312", u"Shs5312", u"9600,N,8,1"},
    {u"", u"NullRep", u"9600,N,8,1"}, // a plain-text display; not offered
}};

// Exact, case-sensitive search by type name. The pointer returned refers to a constant table and
// stays valid; null means an unknown type.
const TipoRepetidor* repetidor(const QString& tipo) {
    for (const TipoRepetidor& r : kRepetidores)
        if (tipo == texto(r.tipo)) return &r;
    return nullptr;
}

void ponerParametros(int16_t linea, const QString& parametros) {
    // A record may hold a line number outside the table; the settings are then dropped without
    // notice.
    if (linea < 0 || linea >= kNumeroCanales) return;
    // Only the settings text of the line changes; the rest of its record stays.
    CfgCanales()[static_cast<size_t>(linea)].Parametros = parametros;
}

// Adapter that offers the free function DefectosIndicador through the FuenteDefectosIndicador
// interface.
class Fuente final : public FuenteDefectosIndicador {
public:
    void DefectosIndicador(CfgIndicador& registro) const override {
        // The qualification is needed: the bare name would find this member first, and it would
        // call itself without end.
        CatalogoModelos::DefectosIndicador(registro);
    }
};

} // namespace

QString ClaseNula() {
    return QStringLiteral("IndiNulo");
}

QString NombreModelo(int16_t codigo) {
    const ModeloIndicador* m = modelo(codigo);
    // An unknown code gives a null name, unlike a known model without a name, which gets a
    // catalogue text below.
    if (!m) return QString();
    if (m->nombre) return texto(m->nombre);
    // Joins a fixed part with a catalogue text, so the name is built anew on each call.
    if (codigo == 2) return QStringLiteral("Microgram IE-152 ") + Literal::ObtenerTexto(kTextoMejorado);
    return Literal::ObtenerTexto(kTextoModeloGenerico);
}

int NumeroIconoModelo(int16_t codigo) {
    const ModeloIndicador* m = modelo(codigo);
    // An unknown code still gets a picture number, so IconoModelo needs no check of its own.
    return m ? m->icono : kIconoDesconocido;
}

QPixmap IconoModelo(int16_t codigo) {
    return IconosModelos::Icono(NumeroIconoModelo(codigo));
}

int16_t TipoImpresoraModelo(int16_t codigo) {
    const ModeloIndicador* m = modelo(codigo);
    // 0 is also the value of many known models, so it does not tell that a code is unknown.
    return m ? m->tipoImpresora : int16_t(0);
}

bool AdmiteSalidasManiobra(int16_t codigo) {
    const ModeloIndicador* m = modelo(codigo);
    return m && m->salidas;
}

bool AdmiteBusRS485(int16_t codigo) {
    const ModeloIndicador* m = modelo(codigo);
    return m && m->rs485;
}

bool EsModeloDDE(int16_t codigo) {
    // The code is fixed here rather than held in a table column, so it must follow model 14 if the
    // rows ever change.
    return codigo == 14;
}

int16_t FabricanteModelo(int16_t codigo) {
    const ModeloIndicador* m = modelo(codigo);
    return m ? m->fabricante : int16_t(0);
}

bool ModeloOfrecido(int16_t codigo) {
    const ModeloIndicador* m = modelo(codigo);
    return m && m->ofrecido;
}

QString ClaseControlador(int16_t codigo) {
    const ModeloIndicador* m = modelo(codigo);
    // Unknown codes get the null class, so the caller has a class name for every code. Models 14
    // and 15 name that same class in their rows.
    return m ? texto(m->clase) : ClaseNula();
}

void DefectosIndicador(CfgIndicador& r) {
    // A record with an unknown model is left exactly as it came.
    if (!modelo(r.Modelo)) return;
    // Modelo must be set beforehand, as it chooses the defaults. The fields assigned below lose
    // their former values; Modelo and Canal are not touched.
    const Defectos& d = *kDefectos[static_cast<size_t>(r.Modelo)];
    r.Direccion = d.direccion;
    r.TimeOut = d.timeOut;
    r.TmOut_2 = d.tmOut2;
    r.Protocolo = d.protocolo;
    switch (d.asignar) {
    case 1:
        r.AsignarCodigos =
            QStringList{QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("-1")};
        break;
    case 2:
        r.AsignarCodigos = QStringList{QStringLiteral("-1")};
        break;
    default:
        // Removes a list left by the model the record had before.
        r.AsignarCodigos.reset();
        break;
    }
    r.DisplayReposo1 = texto(d.reposo1);
    r.DisplayReposo2 = texto(d.reposo2);
    r.CaracteresProtocolo = texto(d.caracteres);
    r.CortadorPapel = d.cortador;
}

QString ParametrosModelo(int16_t codigo) {
    const ModeloIndicador* m = modelo(codigo);
    return m ? texto(m->parametros) : kParametrosComunes;
}

void ParametrosCanalModelo(const CfgIndicador& indicador) {
    // Takes both the line and the model from the record: with Modelo 13 and a valid Canal, that
    // line's settings become "19200,N,8,1".
    ponerParametros(indicador.Canal, ParametrosModelo(indicador.Modelo));
}

QString NombreFabricante(int16_t fabricante) {
    if (fabricante < kPrimerFabricante || fabricante > kUltimoFabricante) return QString();
    const char16_t* n = kFabricantes[static_cast<size_t>(fabricante)];
    // Only code 14 has a null name within the table, so only it depends on the text catalogue.
    return n ? texto(n) : Literal::ObtenerTexto(kTextoFabricanteGenerico);
}

QPixmap LogoFabricante(int16_t fabricante) {
    if (fabricante < kPrimerFabricante || fabricante > kUltimoFabricante) return QPixmap();
    // Logos are numbered in maker order from kBaseLogos, so maker 5 has picture kBaseLogos + 5.
    return IconosModelos::Icono(kBaseLogos + fabricante);
}

const QList<GrupoFabricante>& OrdenSelector() {
    // Each group is a maker code followed by its models, in display order rather than by number. A
    // model offered in kModelos must be added here by hand, under the same maker. The list is
    // built on the first call and the same one is returned afterwards.
    static const QList<GrupoFabricante> orden = {
        {14, {27}}, {11, {24}},        {1, {9, 23}},          {7, {12}},     {10, {20, 21}},
        {8, {13}},  {2, {6, 30, 15}},  {3, {10, 11, 18, 17}}, {4, {7, 14}},  {15, {28}},
        {13, {26}}, {5, {0, 1, 5, 8}}, {6, {4, 16}},          {9, {19, 22}}, {12, {25}},
    };
    return orden;
}

QStringList TiposRepetidorOfrecidos() {
    QStringList t;
    // An entry with an empty type name is skipped here, though repetidor still searches it.
    for (const TipoRepetidor& r : kRepetidores)
        if (r.tipo[0] != u'\0') t << texto(r.tipo);
    return t;
}

QString ClaseRepetidor(const QString& tipo) {
    const TipoRepetidor* r = repetidor(tipo);
    // An unknown type gives a null text, not a fallback class as ClaseControlador does.
    return r ? texto(r->clase) : QString();
}

bool RepetidorAdmiteBusRS485(const QString&) {
    // The same answer for every type, so the argument goes unnamed.
    return false;
}

QString ParametrosRepetidor(const QString& tipo) {
    const TipoRepetidor* r = repetidor(tipo);
    return r ? texto(r->parametros) : kParametrosComunes;
}

void ParametrosCanalRepetidor(const CfgRepetidor& repetidor) {
    // The parameter hides the lookup function repetidor within this body; the search is made
    // inside ParametrosRepetidor.
    ponerParametros(repetidor.Canal, ParametrosRepetidor(repetidor.Tipo));
}

const FuenteDefectosIndicador& FuenteDefectos() {
    // The object holds no data, so one instance serves every caller, and the reference stays valid
    // after the call.
    static const Fuente fuente;
    return fuente;
}

} // namespace CatalogoModelos
