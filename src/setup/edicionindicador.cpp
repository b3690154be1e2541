/*
 * Moves an indicator's settings between its record and the dialog's boxes, with one load rule and
 * one save rule per model group. CargarIndicador normalises old model codes, then fills the boxes
 * of that group; GuardarIndicador picks the save rule from the page's model and runs it on a copy,
 * which replaces the record when no error text comes back. Several record fields change meaning
 * with the model, CaracteresProtocolo and Protocolo above all, so the load and save rules of a
 * group have to be changed together.
 */
#include "setup/edicionindicador.h"

#include "compat/trebuc/utilidades.h"
#include "compat/trebuc/vbconv.h"
#include "devices/catalogomodelos.h"
#include "startup/catalogotextos.h"
#include "startup/configcanales.h"
#include "startup/formasini.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace EdicionIndicador {

namespace {

constexpr int16_t kUsoDde = 5;
const char16_t* const kGrupoTextos = u"EditInd";
// Captions of the boxes, named in the refusals.
constexpr int32_t kTxDireccion = 2, kTxMicco = 3, kTxTimeOut = 4, kTxImpr = 5, kTxPeticion = 13,
                  kTxInicio = 14, kTxFinal = 15, kTxCorte = 19, kTxComando = 20,
                  kTxStress = 21;
// Refusals.
constexpr int32_t kTxCaracter = 28, kTxSinPeticion = 29, kTxTimeOutG1 = 30,
                  kTxFueraRango = 31, kTxBarra = 32;
constexpr int32_t kTxInicializacion = 23, kTxPetStatus = 24, kTxPetPeso = 25;

QString texto(int32_t n) {
    return Literal::ObtenerTexto(n, kGrupoTextos);
}

// "@" of a refusal replaced by a box's caption, without its colon and accelerator.
QString conCampo(int32_t motivo, int32_t campo) {
    // Captions come as the dialog shows them, so "&Valor:" goes into the message as "Valor".
    QString c = texto(campo).remove(QLatin1Char('&')).trimmed();
    if (c.endsWith(QLatin1Char(':'))) c.chop(1);
    return texto(motivo).replace(QLatin1Char('@'), c);
}

QString numero(int16_t v) {
    return QString::number(v);
}

// "##": zero shows nothing.
QString numeroOVacio(int16_t v) {
    // The blank survives a round trip, because LeerNumero reads an empty box as 0.
    return v == 0 ? QString() : QString::number(v);
}

// The numbers of a save rule, each read before anything is written.
class Lector {
public:
    // A box that cannot be read gives 0 and the first failure is the one kept, so the user is told
    // about the earliest bad box. Callers must test error() before they use any of the values.
    int16_t operator()(const QString& caja, int32_t campo) {
        int16_t v = 0;
        if (!LeerNumero(caja, v) && m_error.isEmpty()) m_error = conCampo(kTxFueraRango, campo);
        return v;
    }
    const QString& error() const { return m_error; }

private:
    QString m_error;
};

void cargarBasico(const CfgIndicador& rec, Pagina& p) {
    p.addr1 = numero(rec.Direccion);
    p.tout1 = numero(rec.TimeOut);
    // For model 27 CaracteresProtocolo holds the profile text, which must stay as it is; for the
    // rest of the group it is one protocol character and is checked. The box not in use is cleared
    // so that it shows nothing left from a previous model.
    if (rec.Modelo == 27) {
        p.txPetG.clear();
        p.perfil = rec.CaracteresProtocolo;
    } else {
        p.txPetG = NormalizarCaracter(rec.CaracteresProtocolo);
        p.perfil.clear();
    }
}

// The record is not const because a model other than 10 loses its protocol characters here.
// NormalizarModelo has to run before this: it uses those characters to decide what model 3
// becomes.
void cargarCM4(CfgIndicador& rec, Pagina& p) {
    p.tout4 = numero(rec.TimeOut);
    if (rec.Modelo == 10) {
        const auto c = PartirCaracteres(rec.CaracteresProtocolo);
        p.txPet = c[0];
        p.txCI = c[1];
        p.txCF = c[2];
    } else {
        rec.CaracteresProtocolo.clear();
    }
    // For these two models Direccion carries the command number and Protocolo the stress value,
    // not an address and a protocol.
    if (rec.Modelo == 11 || rec.Modelo == 18) {
        p.txPet2 = numeroOVacio(rec.Direccion);
        p.txStress = numeroOVacio(rec.Protocolo);
    }
}

void cargarIE152(const CfgIndicador& rec, Pagina& p) {
    p.addr2 = numero(rec.Direccion);
    p.tout2 = numero(rec.TimeOut);
    p.toutI2 = numero(rec.TmOut_2);
    AsignacionCodigos::CargarFilas(p.filas, rec.AsignarCodigos);
    // Models 21 and 2 show the better protocol as chosen whatever Protocolo holds. Saving stores
    // just 0 or 1, so a larger stored value comes back as 1.
    p.mejora = rec.Protocolo >= 1 || rec.Modelo == 21 || rec.Modelo == 2;
}

void cargarPoste(const CfgIndicador& rec, Pagina& p) {
    const Grupo g = GrupoModelo(rec.Modelo);
    // Model 17 has no numeric address: the address box shows its request character, taken from the
    // first item of the protocol list.
    if (rec.Modelo == 17)
        p.addr3 = PartirCaracteres(rec.CaracteresProtocolo)[0];
    else
        p.addr3 = numero(rec.Direccion);
    p.tout3 = numero(rec.TimeOut);
    p.toutI3 = numero(rec.TmOut_2);
    p.txTx1 = rec.DisplayReposo1;
    p.txTx2 = rec.DisplayReposo2;
    // The two boxes are bits of one number: 1 is the first, 2 the second, and 3 ticks both.
    p.desaten1 = (rec.Desatendido & 1) != 0;
    p.desaten2 = (rec.Desatendido & 2) != 0;
    if (g == GrupoTerminales) {
        p.txCoP = numero(rec.CortadorPapel);
        p.teclado = AsignacionCodigos::CargarAsignacion(rec.AsignarCodigos);
    }
}

void cargarG1(const CfgIndicador& rec, Pagina& p) {
    QString resto = rec.CaracteresProtocolo;
    const QString barra = QStringLiteral("|");
    // The three pieces are cut off the same string one after another, so the order of these calls
    // must match the order in which guardarG1 joins them.
    p.grvIni = Utilidades::CortaHasta(resto, barra);
    p.grvFlg = Utilidades::CortaHasta(resto, barra);
    p.grvPes = Utilidades::CortaHasta(resto, barra);
    p.grvTO = numero(rec.TimeOut);
    p.grvStrss = numero(rec.Protocolo);
}

// The fields every rule writes the same way unless it says otherwise.
void sinExtras(CfgIndicador& rec) {
    // Direccion, TimeOut and Desatendido are not reset here. The save rules set the first two
    // themselves, but a rule that does not assign Desatendido leaves the stored value. Anything
    // cleared here that a rule wants to keep must be copied out before the call.
    rec.TmOut_2 = 0;
    rec.AsignarCodigos.reset();
    rec.Protocolo = 0;
    rec.DisplayReposo1.clear();
    rec.DisplayReposo2.clear();
    rec.CaracteresProtocolo.clear();
    rec.CortadorPapel = 0;
}

int16_t desatendido(const Pagina& p) {
    return static_cast<int16_t>((p.desaten1 ? 1 : 0) + (p.desaten2 ? 2 : 0));
}

QString guardarBasico(const Pagina& p, CfgIndicador& rec) {
    Lector val;
    const int16_t dir = val(p.addr1, kTxDireccion);
    const int16_t to = val(p.tout1, kTxTimeOut);
    // The numbers are all read before the record is touched, so a refused page leaves even the
    // working copy unchanged.
    if (!val.error().isEmpty()) return val.error();
    sinExtras(rec);
    rec.Direccion = dir;
    rec.TimeOut = to;
    rec.CaracteresProtocolo = p.modelo == 27 ? p.perfil : NormalizarCaracter(p.txPetG);
    return QString();
}

QString guardarIE152(const Pagina& p, CfgIndicador& rec) {
    Lector val;
    const int16_t dir = val(p.addr2, kTxMicco);
    const int16_t to = val(p.tout2, kTxTimeOut);
    const int16_t to2 = val(p.toutI2, kTxImpr);
    if (!val.error().isEmpty()) return val.error();
    sinExtras(rec);
    rec.Direccion = dir;
    rec.TimeOut = to;
    rec.TmOut_2 = to2;
    rec.AsignarCodigos = AsignacionCodigos::ListaFilas(p.filas);
    rec.Protocolo = p.mejora ? 1 : 0;
    return QString();
}

QString guardarCM4(const Pagina& p, CfgIndicador& rec) {
    Lector val;
    const int16_t to = val(p.tout4, kTxTimeOut);
    // These models send a command and a stress value; the others in the group use three protocol
    // characters. The same test decides which boxes are read, so a bad value in a box of the other
    // kind cannot block the save.
    const bool conComando = p.modelo == 11 || p.modelo == 18;
    int16_t dir = 0, protocolo = 0;
    QString caracteres;
    if (conComando) {
        dir = val(p.txPet2, kTxComando);
        protocolo = val(p.txStress, kTxStress);
    }
    if (!val.error().isEmpty()) return val.error();
    if (!conComando) {
        // The order of the array is the order of the stored list, request, start and end, which
        // PartirCaracteres returns as items 0, 1 and 2. All three are required here.
        const QString cajas[3] = {p.txPet, p.txCI, p.txCF};
        const int32_t campos[3] = {kTxPeticion, kTxInicio, kTxFinal};
        QStringList partes;
        for (int i = 0; i < 3; ++i) {
            const QString c = NormalizarCaracter(cajas[i]);
            // a comma would split the stored list in the wrong place: "44" stands for it
            if (c.isEmpty() || c.contains(QLatin1Char(','))) return conCampo(kTxCaracter, campos[i]);
            partes << c;
        }
        caracteres = partes.join(QLatin1Char(','));
    }
    // This group has no box for the paper cutter, so its stored value is carried over the reset.
    const int16_t cortador = rec.CortadorPapel;
    sinExtras(rec);
    rec.TimeOut = to;
    rec.Direccion = dir;
    rec.Protocolo = protocolo;
    rec.CaracteresProtocolo = caracteres;
    rec.CortadorPapel = cortador;
    return QString();
}

QString guardarPoste(const Pagina& p, CfgIndicador& rec) {
    const Grupo g = GrupoModelo(p.modelo);
    // The box holds a request character for model 17, which may not be empty; for the other models
    // an empty box is read as address 0.
    if (p.modelo == 17 && p.addr3.isEmpty()) return texto(kTxSinPeticion);
    Lector val;
    const int16_t dir = p.modelo == 17 ? int16_t(0) : val(p.addr3, kTxDireccion);
    const int16_t to = val(p.tout3, kTxTimeOut);
    const int16_t to2 = val(p.toutI3, kTxImpr);
    const int16_t cortador = g == GrupoTerminales ? val(p.txCoP, kTxCorte) : int16_t(0);
    if (!val.error().isEmpty()) return val.error();
    // Model 29 keeps protocol characters that no box on this page shows. They are saved before
    // sinExtras clears them and put back at the end.
    const QString caracteres = rec.CaracteresProtocolo;
    sinExtras(rec);
    rec.Direccion = dir;
    rec.TimeOut = to;
    rec.TmOut_2 = to2;
    rec.DisplayReposo1 = p.txTx1;
    rec.DisplayReposo2 = p.txTx2;
    rec.Desatendido = desatendido(p);
    if (g == GrupoTerminales) {
        rec.AsignarCodigos = AsignacionCodigos::ListaAsignada(p.teclado.asignadas);
        rec.CortadorPapel = cortador;
    }
    if (p.modelo == 17) rec.CaracteresProtocolo = NormalizarCaracter(p.addr3);
    if (p.modelo == 29) rec.CaracteresProtocolo = caracteres;
    return QString();
}

QString guardarG1(const Pagina& p, CfgIndicador& rec) {
    // a bar would split the stored commands in the wrong place: "[124]" stands for it
    const QString comandos[3] = {p.grvIni, p.grvFlg, p.grvPes};
    const int32_t campos[3] = {kTxInicializacion, kTxPetStatus, kTxPetPeso};
    for (int i = 0; i < 3; ++i)
        if (comandos[i].contains(QLatin1Char('|'))) return conCampo(kTxBarra, campos[i]);
    if (!FormasIni::EsNumerico(p.grvTO)) return texto(kTxTimeOutG1);
    Lector val;
    const int16_t to = val(p.grvTO, kTxTimeOut);
    const int16_t protocolo = val(p.grvStrss, kTxStress);
    if (!val.error().isEmpty()) return val.error();
    sinExtras(rec);
    rec.Direccion = 0;
    rec.TimeOut = to;
    rec.Protocolo = protocolo;
    rec.Desatendido = 0;
    // Both bars are written even when a command is empty, so the positions hold: "A", nothing and
    // "C" are stored as "A||C".
    rec.CaracteresProtocolo = p.grvIni + QLatin1Char('|') + p.grvFlg + QLatin1Char('|') + p.grvPes;
    return QString();
}

} // namespace

// Loading, saving and the panel layout all choose through this table, so moving a model to another
// group changes the three together.
Grupo GrupoModelo(int16_t modelo) {
    switch (modelo) {
    case 3:
    case 10:
    case 11:
    case 18:
        return GrupoCM4;
    case 1:
    case 2:
    case 21:
        return GrupoIE152;
    case 5:
    case 8:
    case 15:
        return GrupoPostes;
    case 17:
    case 29:
        return GrupoTerminales;
    case 26:
        return GrupoG1;
    default:
        return GrupoBasico;
    }
}

// Running it again changes nothing, since 1, 10 and 11 are not converted. A record of model 3 with
// "2,3,4" as characters becomes 10; with none it becomes 11.
void NormalizarModelo(CfgIndicador& rec) {
    if (rec.Modelo == 2) {
        rec.Modelo = 1;
        rec.Protocolo = 1;
    } else if (rec.Modelo == 3) {
        rec.Modelo = rec.CaracteresProtocolo.isEmpty() ? int16_t(11) : int16_t(10);
    }
}

// The numeric test comes first, so "5" is taken as a code and not as the character 5. "0dh"
// returns "0DH" and "no" returns "NO", while "300" is too large for a code, fits no other form and
// returns empty.
QString NormalizarCaracter(const QString& s) {
    double v = 0;
    if (FormasIni::EsNumerico(s, &v) && v < 256) return s;
    const QString mayus = s.toUpper();
    static const QRegularExpression hexa(QStringLiteral("^[0-9A-F][0-9A-F]H$"));
    if (hexa.match(mayus).hasMatch()) return mayus;
    if (s.size() == 3 && s.startsWith(QLatin1Char('"')) && s.endsWith(QLatin1Char('"'))) return s;
    if (s.size() == 1) return s;
    if (mayus == QLatin1String("NO")) return mayus;
    return QString();
}

std::array<QString, 3> PartirCaracteres(const QString& src) {
    QString resto = src;
    std::array<QString, 3> c;
    for (QString& item : c)
        item = NormalizarCaracter(Utilidades::CortaHasta(resto, QStringLiteral(",")));
    // An invalid second or third item just comes back empty, but without a valid request character
    // the other two are dropped as well.
    if (c[0].isEmpty()) c = {};
    return c;
}

bool ModeloCabeEnLinea(int16_t modelo, int16_t canal) {
    // The range is tested before the line table is indexed.
    if (canal < 0 || canal >= kNumeroCanales) return true;
    // Both sides must agree: a DDE model on a line of kind 5 fits, and so does an ordinary model
    // on a line of kind 0, but neither fits on the other's line.
    return CatalogoModelos::EsModeloDDE(modelo) == (CfgCanales()[canal].UsoCanal == kUsoDde);
}

bool LeerNumero(const QString& caja, int16_t& valor) {
    // letters would read as 0 and slip into the record unnoticed
    static const QRegularExpression numero(QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)?\s*$)"));
    if (!numero.match(caja).hasMatch()) return false;
    // Rounding comes before the range test: 2.5 becomes 2 and 3.5 becomes 4, while 32767.5 becomes
    // 32768 and is refused. On a refusal valor keeps what it had.
    const double r = trebuc::Vb::roundHalfEven(trebuc::Vb::Val(caja));
    if (!(r >= std::numeric_limits<int16_t>::min() && r <= std::numeric_limits<int16_t>::max())) return false;
    valor = static_cast<int16_t>(r);
    return true;
}

Disposicion DistribuirPaneles(int16_t modelo) {
    Disposicion d;
    d.grupo = GrupoModelo(modelo);
    // The basic group shows either the request character or the profile button, never both,
    // matching the two readings of CaracteresProtocolo in cargarBasico.
    d.frPetG = d.grupo == GrupoBasico && modelo != 27;
    d.detllProt = d.grupo == GrupoBasico && modelo == 27;
    d.frWif = modelo == 10;
    d.frWif2 = modelo == 11 || modelo == 18;
    d.terminal = d.grupo == GrupoTerminales;
    d.prefijoFilas = modelo == 21 ? QStringLiteral("C") : QStringLiteral("Cod ");
    return d;
}

void CargarIndicador(CfgIndicador& rec, Pagina& p) {
    // Normalising before the model is copied means the page never carries codes 2 or 3, so
    // GuardarIndicador writes their successors.
    NormalizarModelo(rec);
    p.modelo = rec.Modelo;
    p.canal = rec.Canal;
    switch (GrupoModelo(rec.Modelo)) {
    case GrupoBasico:
        cargarBasico(rec, p);
        break;
    case GrupoCM4:
        cargarCM4(rec, p);
        break;
    case GrupoIE152:
        cargarIE152(rec, p);
        break;
    case GrupoPostes:
    case GrupoTerminales:
        cargarPoste(rec, p);
        break;
    case GrupoG1:
        cargarG1(rec, p);
        break;
    }
}

CfgIndicador RegistroDeModelo(int16_t modelo, int16_t canal) {
    CfgIndicador r;
    r.Modelo = modelo;
    r.Canal = canal;
    // The model must be in the record by now, since the record is all that the call for the
    // defaults receives.
    CatalogoModelos::DefectosIndicador(r);
    return r;
}

QString GuardarIndicador(const Pagina& p, CfgIndicador& rec) {
    // The save rules work on this copy, which also brings along the fields they do not set. The
    // line is one of them: the page's canal is not written back.
    CfgIndicador copia = rec;
    copia.Modelo = p.modelo;
    QString error;
    switch (GrupoModelo(p.modelo)) {
    case GrupoBasico:
        error = guardarBasico(p, copia);
        break;
    case GrupoCM4:
        error = guardarCM4(p, copia);
        break;
    case GrupoIE152:
        error = guardarIE152(p, copia);
        break;
    case GrupoPostes:
    case GrupoTerminales:
        error = guardarPoste(p, copia);
        break;
    case GrupoG1:
        error = guardarG1(p, copia);
        break;
    }
    if (error.isEmpty()) rec = copia;
    return error;
}

} // namespace EdicionIndicador
