/*
 * Keeps the program-wide settings in one object and moves them to and from section GENERAL of the
 * main and series INI files. One table pairs a key with a reader and a writer bound to that
 * object: reading hands a line to the first key that accepts it, writing walks the table in order.
 * Numbered keys have no reader there and are parsed apart. Defaults have to be set first, since
 * reading changes just the keys it finds. The last functions turn typed passwords into stored
 * hashes and check them.
 */
#include "startup/general.h"

#include "compat/trebuc/utilidades.h"
#include "compat/trebuc/vbconv.h"
#include "compat/trebuc/vbformat.h"
#include "startup/almacenini.h"
#include "startup/catalogotextos.h"
#include "startup/configregistros.h"
#include "startup/edicion.h"
#include "startup/programa.h"

#include <QLocale>
#include <functional>
#include <limits>

using trebuc::Variant;
namespace Vb = trebuc::Vb;

// Kinds 5 to 10 map onto slots 1 to 6 of UsoAuxiliar by taking 4 off: kind 7 reads slot 3. An
// unknown kind gives 0.
int16_t ConfigGeneral::UsoReferencia(int16_t t) const {
    switch (t) {
    case 1:
        return UsoCliente;
    case 2:
        return UsoProveedor;
    case 3:
        return UsoProducto;
    case 4:
        return UsoTransportista;
    default:
        return t >= 5 && t <= 10 ? UsoAuxiliar[static_cast<size_t>(t - 4)] : int16_t(0);
    }
}

// Built at the first call and kept until the program ends. The key table relies on its address not
// changing, as it keeps a pointer to this object.
ConfigGeneral& General() {
    static ConfigGeneral g;
    return g;
}

namespace {

// ---- value forms -------------------------------------------------------------------------

template <typename T> T aEntero(double d) {
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Rounding comes before the
    // range check so that the value tested is the one converted.
    const double r = Vb::roundHalfEven(d);
    // Out-of-range values stop at the limit of the type: 40000 read into an int16_t gives 32767.
    // The negated comparison also catches NaN, which would otherwise reach the cast, where the
    // result is undefined.
    if (!(r >= std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
    if (!(r <= std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
    return static_cast<T>(r);
}

// Number form: the leading number of the text, then the value's type.
template <typename T> void leerNumero(const QString& v, T& out) {
    if constexpr (std::is_floating_point_v<T>) out = static_cast<T>(Vb::Val(v));
    else out = aEntero<T>(Vb::Val(v));
}

QString numero(qint64 n) { return Vb::Str(static_cast<double>(n)); }
QString numeroSingle(float f) { return Vb::Str(f, 7); }
QString entero(qint64 n) { return QString::number(n); }
QString booleano(bool b) { return Utilidades::BoolATexto(b); }

// A list that is not set and one that is empty both give an empty text, so the file does not tell
// them apart.
QString unirTextos(const std::optional<QStringList>& l, const QString& sep) { return l ? l->join(sep) : QString(); }

QString unirNumeros(const std::optional<QList<double>>& l) {
    if (!l) return QString();
    QStringList parts;
    for (double d : *l) parts << Vb::Str(d).trimmed();
    return parts.join(',');
}

// A password field holds the stored hash. Anything that is not a valid hash (including the
// reversible forms of older files) reads as no password.
QString leerClave(const QString& stored) { return Utilidades::EsClaveValida(stored) ? stored : QString(); }

// The stored form of a password; "no password" gets the hash of the empty password, kept in
// memory too so that the file does not change at every write.
QString escribirClave(QString& password) {
    if (!Utilidades::EsClaveValida(password)) {
        bool ok = false;
        Utilidades::CodificaClave(QString(), password, ok);
    }
    return password;
}

// The sign takes one of the four places, so 7 gives 0007 and -7 gives -007: the text stays four
// characters long for levels from -999 to 9999.
QString textoNivel(int16_t nivel) {
    return nivel >= 0 ? Utilidades::CerosIzquierda(nivel, 4) : "-" + Utilidades::CerosIzquierda(-nivel, 3);
}

QString textoIva(double v) {
    // "#0.0" with the decimal separator of the settings
    QString t = QString::number(Vb::roundHalfAway(v, 1), 'f', 1);
    // QString::number writes a point whatever the locale, so the swap can count on it: 21 becomes
    // 21.0 and then 21,0 when the setting is a comma.
    return t.replace('.', General().SeparadorDecimal);
}

// One key of the section. leer is null for the numbered keys, which leerLinea parses after the
// table; escribir is set in each entry, as GrabarGeneral calls it without a test.
struct Clave {
    const char* nombre;
    std::function<void(const QString&)> leer;
    std::function<QString()> escribir;
};

// Built once, at first use. The order of the entries is the order of the written lines, and nombre
// is matched against the file as it stands, so altering one leaves the stored value unread. The
// entries reach the members through the address of General(), so they see later changes, a reset
// to defaults included.
const std::vector<Clave>& claves() {
    static const std::vector<Clave> tabla = [] {
        ConfigGeneral* g = &General();
        std::vector<Clave> t;
        auto texto = [&](const char* k, QString ConfigGeneral::*m) {
            t.push_back({k, [g, m](const QString& v) { g->*m = v; }, [g, m] { return g->*m; }});
        };
        auto num16 = [&](const char* k, int16_t ConfigGeneral::*m) {
            t.push_back({k, [g, m](const QString& v) { leerNumero(v, g->*m); }, [g, m] { return numero(g->*m); }});
        };
        auto num32 = [&](const char* k, int32_t ConfigGeneral::*m) {
            t.push_back({k, [g, m](const QString& v) { leerNumero(v, g->*m); }, [g, m] { return numero(g->*m); }});
        };
        auto ent32 = [&](const char* k, int32_t ConfigGeneral::*m) {
            t.push_back({k, [g, m](const QString& v) { leerNumero(v, g->*m); }, [g, m] { return entero(g->*m); }});
        };
        auto boo = [&](const char* k, bool ConfigGeneral::*m) {
            t.push_back({k, [g, m](const QString& v) { g->*m = Utilidades::TextoABool(v); },
                         [g, m] { return booleano(g->*m); }});
        };
        // Two values in one line: 150&#124;20 sets a to 150 and b to 20. CortaHasta takes the part
        // before the bar off rest, so the order of the two calls decides which member gets which
        // number.
        auto par = [&](const char* k, float ConfigGeneral::*a, float ConfigGeneral::*b) {
            t.push_back({k,
                         [g, a, b](const QString& v) {
                             QString rest = v;
                             leerNumero(Utilidades::CortaHasta(rest, "|"), g->*a);
                             leerNumero(Utilidades::CortaHasta(rest, "|"), g->*b);
                         },
                         [g, a, b] { return numeroSingle(g->*a) + "|" + numeroSingle(g->*b); }});
        };
        auto listaTextos = [&](const char* k, std::optional<QStringList> ConfigGeneral::*m) {
            t.push_back({k,
                         [g, m](const QString& v) {
                             // Splitting an empty text would give a list with one empty name, so
                             // an empty value becomes an empty list instead. The list is then set,
                             // not std::nullopt.
                             g->*m = v.isEmpty() ? QStringList{} : v.split(',');
                         },
                         [g, m] { return unirTextos(g->*m, ","); }});
        };
        // Packs two flags into one digit: 0 for neither, 1 for uso alone, 2 for both. Another
        // number reads as 0, and the writer looks at uso first, so siempre without uso is written
        // as 0.
        auto usoDoble = [&](const char* k, bool ConfigGeneral::*uso, bool ConfigGeneral::*siempre) {
            t.push_back({k,
                         [g, uso, siempre](const QString& v) {
                             const double n = Vb::Val(v);
                             g->*uso = n == 1 || n == 2;
                             g->*siempre = n == 2;
                         },
                         [g, uso, siempre] { return QString(!(g->*uso) ? "0" : (g->*siempre) ? "2" : "1"); }});
        };

        texto("Idioma", &ConfigGeneral::Idioma);
        num16("BloqueActivo", &ConfigGeneral::BloqueActivo);
        num16("UltimoBloque", &ConfigGeneral::UltimoBloque);
        t.push_back({"BaseDatos",
                     [g](const QString& v) {
                         if (!EsVersionServicio()) {
                             g->BaseDatos = v;
                             return;
                         }
                         // the service edition keeps only the file name, in the station's remote folder
                         const int cut = std::max(v.lastIndexOf('\\'), v.lastIndexOf('/'));
                         g->BaseDatos = Utilidades::UneRuta(CarpetaRemota(), cut < 0 ? v : v.mid(cut + 1));
                     },
                     [g] { return g->BaseDatos; }});
        texto("TablaPesadas", &ConfigGeneral::TablaPesadas);
        num16("DecimalesPeso", &ConfigGeneral::DecimalesPeso);
        num16("DecimalesPrecio", &ConfigGeneral::DecimalesPrecio);
        num16("DecimalesImporte", &ConfigGeneral::DecimalesImporte);
        t.push_back({"UsoMartrícula",
                     [g](const QString& v) {
                         QString rest = v;
                         leerNumero(Utilidades::CortaHasta(rest, "|"), g->UsoMatricula);
                         g->UsoRemolque = Utilidades::TextoABool(rest);
                     },
                     [g] { return numero(g->UsoMatricula) + "|" + booleano(g->UsoRemolque); }});
        num16("UsoCliente", &ConfigGeneral::UsoCliente);
        num16("UsoProveedor", &ConfigGeneral::UsoProveedor);
        num16("UsoProducto", &ConfigGeneral::UsoProducto);
        num16("UsoTransportista", &ConfigGeneral::UsoTransportista);
        t.push_back({"UsoAuxiliar",
                     [g](const QString& v) {
                         QString rest = v;
                         for (int i = 1; i <= 6; ++i) leerNumero(Utilidades::CortaHasta(rest, ","), g->UsoAuxiliar[i]);
                     },
                     [g] {
                         QStringList p;
                         for (int i = 1; i <= 6; ++i) p << entero(g->UsoAuxiliar[i]);
                         return p.join(',');
                     }});
        // UsoDirecto1..6 are indexed keys: read apart, written here in their place
        for (int i = 1; i <= 6; ++i) {
            static const char* nombres[] = {"", "UsoDirecto1", "UsoDirecto2", "UsoDirecto3",
                                            "UsoDirecto4", "UsoDirecto5", "UsoDirecto6"};
            t.push_back({nombres[i], nullptr, [g, i] {
                             // The formats are added just when they are set, so default values
                             // give 0,20 and an entry with two formats gives 1,8,AA|BB. leerLinea
                             // takes this shape apart again.
                             const CfgEntradaDirecta& d = g->UsoDirecto[i];
                             QString s = entero(d.Alineacion) + "," + entero(d.Longitud);
                             if (d.Formatos) s += "," + d.Formatos->join('|');
                             return s;
                         }});
        }
        num16("Valorar", &ConfigGeneral::Valorar);
        num16("Rendimiento", &ConfigGeneral::Rendimiento);
        t.push_back({"Medianería",
                     [g](const QString& v) {
                         QString rest = v;
                         leerNumero(Utilidades::CortaHasta(rest, ","), g->Medianeria);
                         g->IncrementarPartida = rest.startsWith('S');
                     },
                     [g] { return numero(g->Medianeria) + "," + booleano(g->IncrementarPartida); }});
        num16("TicketEntrada", &ConfigGeneral::TicketEntrada);
        num16("TicketSalida", &ConfigGeneral::TicketSalida);
        num16("TipoSalida", &ConfigGeneral::TipoSalida);
        par("PesoMínimo", &ConfigGeneral::PesoMinimo, &ConfigGeneral::PesoDetectar);
        par("CotasNeto", &ConfigGeneral::NetoMinimo, &ConfigGeneral::NetoMaximo);
        par("CotasBruto", &ConfigGeneral::BrutoMinimo, &ConfigGeneral::BrutoMaximo);
        num16("TiempoEstablidad", &ConfigGeneral::TiempoEstablidad);
        num16("TiempoImprimir", &ConfigGeneral::TiempoImprimir);
        num16("MemorizarVehículos", &ConfigGeneral::MemorizarVehiculos);
        num16("MemorizarReferencias", &ConfigGeneral::MemorizarReferencias);
        listaTextos("TránsitoVisible", &ConfigGeneral::TransitoVisible);
        listaTextos("TránsVisibAncho", &ConfigGeneral::TransVisibAncho);
        listaTextos("TarasMemVisible", &ConfigGeneral::TarasMemVisible);
        listaTextos("TarMeVisibAncho", &ConfigGeneral::TarMeVisibAncho);
        t.push_back({"PesadasVisible",
                     [g](const QString& v) {
                         // An empty value keeps the list already in memory, unlike the text lists
                         // above, which it empties.
                         if (v.isEmpty()) return;
                         QList<double> l;
                         QString rest = v;
                         while (!rest.isEmpty()) {
                             const QString part = Utilidades::CortaHasta(rest, ",");
                             // The first empty part ends the list: 0,1,,9 gives 0 and 1.
                             if (part.isEmpty()) break;
                             l << Vb::Val(part);
                         }
                         g->PesadasVisible = l;
                     },
                     [g] {
                         if (!g->PesadasVisible || g->PesadasVisible->isEmpty()) return QString();
                         QStringList p;
                         for (double d : *g->PesadasVisible) p << entero(aEntero<int32_t>(d));
                         return p.join(',');
                     }});
        t.push_back({"AccesoTarasMem",
                     [g](const QString& v) {
                         QString rest = v;
                         leerNumero(Utilidades::CortaHasta(rest, ","), g->TablaTarasMem);
                         leerNumero(Utilidades::CortaHasta(rest, ","), g->AccesoTarasMem);
                     },
                     [g] { return entero(g->TablaTarasMem) + "," + entero(g->AccesoTarasMem); }});
        t.push_back({"Plataformas",
                     [g](const QString& v) {
                         // Cleared first because the loop appends: otherwise a second reading
                         // would add its platforms to those of the first. An empty value skips the
                         // loop and leaves the list not set.
                         g->Plataformas.reset();
                         QString rest = v;
                         while (!rest.isEmpty()) {
                             if (!g->Plataformas) g->Plataformas = QList<double>{};
                             g->Plataformas->append(Vb::Val(Utilidades::CortaHasta(rest, ",")));
                         }
                     },
                     [g] { return unirNumeros(g->Plataformas); }});
        boo("VerVarias", &ConfigGeneral::VerVarias);
        boo("Animación", &ConfigGeneral::Animacion);
        num16("ToleranciaErrores", &ConfigGeneral::ToleranciaErrores);
        boo("EjecuciónOculta", &ConfigGeneral::EjecucionOculta);
        num32("Partida", &ConfigGeneral::Partida);
        num32("Entrada", &ConfigGeneral::Entrada);
        boo("AsignarEnEntrada", &ConfigGeneral::AsignarEnEntrada);
        boo("MostrarEnEntrada", &ConfigGeneral::MostrarEnEntrada);
        t.push_back({"ImpresoraLPT",
                     [g](const QString& v) {
                         QString rest = v;
                         g->ImpresoraLPT1 = Utilidades::CortaHasta(rest, ",");
                         g->ImpresoraLPT2 = Utilidades::CortaHasta(rest, ",");
                         g->ImpresoraLPT3 = Utilidades::CortaHasta(rest, ",");
                     },
                     [g] { return g->ImpresoraLPT1 + "," + g->ImpresoraLPT2 + "," + g->ImpresoraLPT3; }});
        t.push_back({"FontLPT",
                     [g](const QString& v) {
                         QString rest = v;
                         g->FontLPT = Utilidades::CortaHasta(rest, ",");
                         leerNumero(Utilidades::CortaHasta(rest, ","), g->FontLPTTam);
                         g->FontLPTNegrita = Utilidades::TextoABool(Utilidades::CortaHasta(rest, ","));
                         g->FontLPTCursiva = Utilidades::TextoABool(Utilidades::CortaHasta(rest, ","));
                     },
                     [g] {
                         return g->FontLPT + "," + entero(g->FontLPTTam) + "," + booleano(g->FontLPTNegrita) + "," +
                                booleano(g->FontLPTCursiva);
                     }});
        boo("FicheroTexto", &ConfigGeneral::FicheroTexto);
        texto("NombreTexto", &ConfigGeneral::NombreTexto);
        texto("MáscaraTexto", &ConfigGeneral::MascaraTexto);
        boo("NormalizarMatrículas", &ConfigGeneral::NormalizarMatriculas);
        t.push_back({"MáscaraMatrículas",
                     [g](const QString& v) {
                         g->MascaraMatriculas.reset();
                         QString rest = v;
                         while (!rest.isEmpty()) {
                             if (!g->MascaraMatriculas) g->MascaraMatriculas = QStringList{};
                             g->MascaraMatriculas->append(Utilidades::CortaHasta(rest, "|"));
                         }
                     },
                     [g] { return unirTextos(g->MascaraMatriculas, "|"); }});
        t.push_back({"SeparadorMatrículas",
                     [g](const QString& v) {
                         // The quotes keep a separator made of blanks from being lost at the end
                         // of the line. With the length test a lone quote is not taken as both
                         // ends and stays as the separator itself.
                         g->SeparadorMatriculas =
                             v.size() >= 2 && v.startsWith('"') && v.endsWith('"') ? v.mid(1, v.size() - 2) : v;
                     },
                     [g] { return "\"" + g->SeparadorMatriculas + "\""; }});
        t.push_back({"Password1",
                     [g](const QString& v) {
                         // Both values are reset before the check, so a line of the wrong shape
                         // leaves no password and level 0 rather than the earlier ones.
                         g->Password1.clear();
                         g->AccesoPesadasAnteriores = 0;
                         // 34 is a bar, 16 characters of hash, 16 of coded level and a bar; hence
                         // the hash starts at position 1 and the level at 17.
                         if (v.size() != 34 || !v.startsWith('|') || !v.endsWith('|')) return;
                         g->Password1 = leerClave(v.mid(1, 16));
                         bool ok = false;
                         const QString nivel = Utilidades::DecodificaNivel(v.mid(17, 16), ok);
                         if (ok) leerNumero(nivel, g->AccesoPesadasAnteriores);
                     },
                     [g] {
                         return "|" + escribirClave(g->Password1) +
                                Utilidades::CodificaNivel(textoNivel(g->AccesoPesadasAnteriores)) + "|";
                     }});
        t.push_back({"Password2",
                     [g](const QString& v) {
                         g->Password2.clear();
                         if (v.size() != 18 || !v.startsWith('|') || !v.endsWith('|')) return;
                         g->Password2 = leerClave(v.mid(1, 16));
                     },
                     [g] { return "|" + escribirClave(g->Password2) + "|"; }});
        t.push_back({"ClaveMaestra",
                     [g](const QString& v) {
                         g->ClaveMaestra.clear();
                         if (v.size() != 18 || !v.startsWith('|') || !v.endsWith('|')) return;
                         g->ClaveMaestra = leerClave(v.mid(1, 16));
                     },
                     [g] { return "|" + escribirClave(g->ClaveMaestra) + "|"; }});
        ent32("PermisoSalidaOperador", &ConfigGeneral::PermisoSalidaOperador);
        ent32("MermaPorMil", &ConfigGeneral::MermaPorMil);
        t.push_back({"TiposDeIVA",
                     [g](const QString& v) {
                         QString rest = v;
                         for (int i = 1; i <= 4; ++i) {
                             // Zero first, so a rate that is missing or is not a number ends as 0
                             // while the others keep their places between the bars.
                             g->TiposDeIVA[i] = 0;
                             bool ok = false;
                             const double d = Vb::textoANumero(Utilidades::CortaHasta(rest, "|"), &ok);
                             if (ok) g->TiposDeIVA[i] = d;
                         }
                     },
                     [g] {
                         QStringList p;
                         for (int i = 1; i <= 4; ++i) p << textoIva(g->TiposDeIVA[i]);
                         return p.join('|');
                     }});
        t.push_back({"ControlManual",
                     [g](const QString& v) {
                         QString rest = v;
                         // MC|5 gives mask 3, from 1 for M and 2 for C, and function 5. A part
                         // that comes out as 0 or less is ignored, and the value in memory stays.
                         const int32_t m = MascaraModificadores(Utilidades::CortaHasta(rest, "|"));
                         if (m > 0) g->TeclasControlManual = m;
                         int16_t f = 0;
                         leerNumero(rest, f);
                         if (f > 0) g->FuncionControlManual = f;
                     },
                     [g] { return TextoModificadores(g->TeclasControlManual) + "|" + entero(g->FuncionControlManual); }});
        t.push_back({"IndicadorPreferido",
                     [g](const QString& v) {
                         bool ok = false;
                         const double d = Vb::textoANumero(v, &ok);
                         g->IndicadorPreferido = ok ? aEntero<int16_t>(d) : int16_t(-1);
                     },
                     [g] { return entero(g->IndicadorPreferido); }});
        t.push_back({"TouchScreen",
                     [g](const QString& v) {
                         QString rest = v;
                         g->TouchScreen = Utilidades::TextoABool(Utilidades::CortaHasta(rest, "|"));
                         const bool on = g->TouchScreen;
                         // With TouchScreen off the three keyboard flags are false whatever the
                         // line says, and the writer then leaves them out. The && also skips the
                         // cut, which changes nothing as rest is not used afterwards.
                         g->TecladoVehiculos = on && Utilidades::TextoABool(Utilidades::CortaHasta(rest, "|"));
                         g->TecladoTransitos = on && Utilidades::TextoABool(Utilidades::CortaHasta(rest, "|"));
                         g->TecladoDatos = on && Utilidades::TextoABool(Utilidades::CortaHasta(rest, "|"));
                     },
                     [g] {
                         QString s = booleano(g->TouchScreen);
                         if (g->TouchScreen)
                             s += "|" + booleano(g->TecladoVehiculos) + "|" + booleano(g->TecladoTransitos) + "|" +
                                  booleano(g->TecladoDatos);
                         return s;
                     }});
        usoDoble("UsoTransitos", &ConfigGeneral::UsoTransitos, &ConfigGeneral::TransitosSiempreVisible);
        boo("UsoEntradas", &ConfigGeneral::UsoEntradas);
        usoDoble("UsoVehiculos", &ConfigGeneral::UsoVehiculos, &ConfigGeneral::VehiculosSiempreVisible);
        // Referente1..6: read by their own pattern, written here in their place
        for (int i = 1; i <= 6; ++i) {
            static const char* nombres[] = {"", "Referente1", "Referente2", "Referente3",
                                            "Referente4", "Referente5", "Referente6"};
            t.push_back({nombres[i], nullptr, [g, i] {
                             return g->NombreAuxSingular[i] + "|" + g->NombreAuxPlural[i] + "|" + g->NombreAuxAbrev[i];
                         }});
        }
        boo("EntradaPorSalida", &ConfigGeneral::EntradaPorSalida);
        boo("RepetirVehículo", &ConfigGeneral::RepetirVehiculo);
        // ours: the PDF printer's folder, after every key the section always had
        texto("CarpetaPDF", &ConfigGeneral::CarpetaPDF);
        return t;
    }();
    return tabla;
}

// Gives nullptr for a name that is not in the table. GrabarGeneral uses the answer without a test,
// so the names it asks for have to match entries letter for letter.
const Clave* buscar(const char* nombre) {
    for (const Clave& c : claves())
        if (qstrcmp(c.nombre, nombre) == 0) return &c;
    return nullptr;
}

// "Referente" + one digit 1..6 + "=", exactly so (no blanks, this letter case).
bool leerReferente(const QString& linea) {
    // The word has 9 letters, so the digit sits at position 9 and the equals sign at 10; the
    // length test of 11 makes both at() calls valid. Referente3= is the shortest kind of line that
    // passes.
    if (linea.size() < 11 || !linea.startsWith(QLatin1String("Referente"))) return false;
    const QChar d = linea.at(9);
    if (d < '1' || d > '6' || linea.at(10) != '=') return false;
    const int i = d.digitValue();
    // blanks only, as every other key: a trimmed CR would not survive the next write
    QString rest;
    AlmacenIni::LeerClave(linea, linea.left(10), rest);
    ConfigGeneral& g = General();
    g.NombreAuxSingular[i] = Utilidades::CortaHasta(rest, "|");
    g.NombreAuxPlural[i] = Utilidades::CortaHasta(rest, "|");
    // the abbreviation ends the written line, whose last blanks a reading drops: drop them now
    QString abrev = Utilidades::CortaHasta(rest, "|");
    while (abrev.endsWith(u' ')) abrev.chop(1);
    g.NombreAuxAbrev[i] = abrev;
    return true;
}

// The first key that accepts the line takes it and ends the search. A line that neither the table
// nor the two numbered forms accept is dropped without changing a value.
void leerLinea(const QString& linea) {
    QString valor;
    for (const Clave& c : claves()) {
        if (!c.leer) continue;
        if (AlmacenIni::LeerClave(linea, QString::fromUtf8(c.nombre), valor)) {
            c.leer(valor);
            return;
        }
    }
    int16_t indice = 0;
    if (AlmacenIni::LeerClaveIndice(linea, QStringLiteral("UsoDirecto"), indice, valor)) {
        // The array has 7 slots with 0 unused, so this stops a number from the file from indexing
        // outside it.
        if (indice < 1 || indice > 6) return;
        CfgEntradaDirecta& d = General().UsoDirecto[indice];
        QString rest = valor;
        leerNumero(Utilidades::CortaHasta(rest, ","), d.Alineacion);
        leerNumero(Utilidades::CortaHasta(rest, ","), d.Longitud);
        // A line without formats has to drop those read earlier, since nothing else would clear
        // them when rest is empty.
        d.Formatos.reset();
        if (!rest.isEmpty()) d.Formatos = rest.split('|');
        return;
    }
    leerReferente(linea);
}

} // namespace

// Resets the object in place, so the table's pointer to it stays good. It has to come before the
// readings, which overwrite just the values they find and would be wiped by a later call.
void ConfiguracionPorDefecto() {
    ConfigGeneral& g = General();
    g = ConfigGeneral{};
    // Passed as a function and not as a number: it reads BloqueActivo at the moment of the call,
    // so a series number changed later, as LeerGeneral does, is seen without registering again.
    AlmacenIni::setActiveBlockSource([] { return General().BloqueActivo; });
    g.SeparadorDecimal = SeparadorDecimalLocal();
    g.BaseDatos = RutaPrograma(QStringLiteral("MirvexBase.MDB"));
    g.NombreAuxSingular[1] = QStringLiteral("Origen");
    g.NombreAuxPlural[1] = QString::fromUtf8("Orígenes");
    g.NombreAuxAbrev[1] = QStringLiteral("Org.");
    g.NombreAuxSingular[2] = QStringLiteral("Destino");
    g.NombreAuxPlural[2] = QStringLiteral("Destinos");
    g.NombreAuxAbrev[2] = QStringLiteral("Dno.");
    for (int n = 3; n <= 6; ++n) {
        // For auxiliaries 3 to 6 the catalogue numbers run in three groups: 3 to 6 singular, 9 to
        // 12 plural, 15 to 18 abbreviation. Auxiliary 4 takes texts 4, 10 and 16.
        g.NombreAuxSingular[n] = Literal::ObtenerTexto(n, QStringLiteral("DfltAux"));
        g.NombreAuxPlural[n] = Literal::ObtenerTexto(n + 6, QStringLiteral("DfltAux"));
        g.NombreAuxAbrev[n] = Literal::ObtenerTexto(n + 12, QStringLiteral("DfltAux"));
    }
    g.AltoTeclado = kAltoTecladoPorDefecto;
    // The second argument is the other of the two signs, so the pair never coincides: point with
    // comma, comma with point.
    Vb::setSeparadores(g.SeparadorDecimal.at(0), g.SeparadorDecimal == "," ? '.' : ',');
    RegistrosPorDefecto();
}

// Reads line by line over the values in memory, so keys the section lacks keep what they had. That
// is what lets the series' file override just part of the main one.
void LeerSeccionGeneral(bool principal, bool& ok) {
    ok = false;
    AlmacenIni::FicheroLeido file;
    if (!file.leer(principal ? AlmacenIni::RutaFicheroPrincipal() : AlmacenIni::RutaFicheroBloque())) return;
    QString body = file.seccion(QStringLiteral("GENERAL"));
    if (body.isEmpty()) return;
    while (!body.isEmpty()) leerLinea(Utilidades::CortaHasta(body, QStringLiteral("\r\n")));
    ok = true;
}

// The main file comes first because it holds BloqueActivo, and that number selects the series'
// file; bloque replaces it between the two readings. ok speaks of the main file alone: without a
// readable series' file, the main file's values stay in force.
void LeerGeneral(bool& ok, const Variant& bloque) {
    LeerSeccionGeneral(true, ok);
    if (!bloque.isEmpty()) General().BloqueActivo = aEntero<int16_t>(Utilidades::NumeroDe(bloque));
    bool okBloque = false;
    LeerSeccionGeneral(false, okBloque);
}

// The five series keys go into both files, and as the series' file is read last its copies win.
// The second file is written even if the first fails. Writing can also change the passwords in
// memory, through escribirClave.
bool GrabarGeneral() {
    QString main;
    for (const Clave& c : claves()) AlmacenIni::AgregarClave(main, QString::fromUtf8(c.nombre), Variant(c.escribir()));
    const bool okMain = AlmacenIni::GrabarSeccion(true, QStringLiteral("GENERAL"), main);
    QString block;
    for (const char* k : {"TablaPesadas", "Partida", "FicheroTexto", "NombreTexto", "MáscaraTexto"})
        AlmacenIni::AgregarClave(block, QString::fromUtf8(k), Variant(buscar(k)->escribir()));
    const bool okBlock = AlmacenIni::GrabarSeccion(false, QStringLiteral("GENERAL"), block);
    return okMain && okBlock;
}

QString SeparadorDecimalLocal() {
    bool ok = false;
    // Lets the system locale parse 1,5: where the comma is the decimal sign it gives 1.5; where it
    // groups digits the text is refused or gives another number, and the point is chosen.
    const double d = QLocale::system().toDouble(QStringLiteral("1,5"), &ok);
    return ok && d == 1.5 ? QStringLiteral(",") : QStringLiteral(".");
}

// The letters come out in the fixed order M, C, A: mask 3 gives MC and 6 gives CA. Other bits are
// dropped.
QString TextoModificadores(int32_t mascara) {
    QString s;
    if (mascara & 1) s += 'M';
    if (mascara & 2) s += 'C';
    if (mascara & 4) s += 'A';
    return s;
}

// Accepts either case and skips unknown letters. S counts the same as M, so SC reads as 3 and is
// written back as MC.
int32_t MascaraModificadores(const QString& texto) {
    int32_t m = 0;
    for (QChar c : texto.toUpper()) {
        if (c == 'C') m += 2;
        else if (c == 'A') m += 4;
        else if (c == 'M' || c == 'S') m += 1;
    }
    return m;
}

// The typed text is trimmed and put in capitals before it is measured and hashed, so ab1 with
// blanks around it gives the hash of AB1. destino is assigned last, which leaves the old password
// in place when hashing fails.
bool PonerPassword(QString& destino, const QString& tecleado) {
    const QString t = tecleado.trimmed().toUpper();
    if (t.size() > 4) return false;
    if (t.isEmpty()) {
        destino.clear();
        return true;
    }
    QString stored;
    bool ok = false;
    Utilidades::CodificaClave(t, stored, ok);
    if (!ok) return false;
    destino = stored;
    return true;
}

// Two forms mean no password: an empty text, as after PonerPassword clears it, and the hash of the
// empty password that escribirClave puts in its place at the next write.
bool SinPassword(const QString& guardado) { return guardado.isEmpty() || Utilidades::EsClaveVacia(guardado); }

bool PasswordCorrecta(const QString& guardado, const QString& tecleado) {
    // With nothing stored there is no hash to compare, so only an empty or blank text opens. A
    // caller for whom no password means closed, as with ClaveMaestra, has to ask SinPassword
    // first.
    if (guardado.isEmpty()) return tecleado.trimmed().isEmpty();
    return Utilidades::CompruebaClave(tecleado.trimmed(), guardado);
}
