/*
 * Applies a drop to the device tables, the platform table and the line uses. The two drop
 * functions check the piece and the target, then pass to a rule that decides whether the record is
 * new, clears what cannot share the target, and only then writes the new connection. Removing a
 * device renumbers the ones after it, so the dragged number travels in a Conservado and is read
 * back after each clearing. A new indicator or remote display gets its model in the dialog, so its
 * line is checked again afterwards.
 */
#include "setup/reglasarrastre.h"

#include "devices/catalogomodelos.h"
#include "setup/ediciondiagrama.h"
#include "startup/catalogotextos.h"
#include "startup/configcanales.h"
#include "startup/configdispositivos.h"
#include "startup/configplataformas.h"

namespace ReglasArrastre {

using DiagramaLayout::Zona;
using EdicionDiagrama::Conservado;
using EdicionDiagrama::Tipo;

namespace {

constexpr int16_t kTextoSinImpresora = 41;
constexpr int16_t kTextoSinManiobra = 266;
constexpr int16_t kTextoModeloDeOtraLinea = 2; // of the diagram's own group

Tipo tipoDe(Clase c) {
    switch (c) {
    case Clase::Indicador:
        return Tipo::Indicador;
    case Clase::Impresora:
        return Tipo::Impresora;
    case Clase::Maniobra:
        return Tipo::Maniobra;
    case Clase::Repetidor:
        return Tipo::Repetidor;
    case Clase::Plataforma:
        break;
    }
    return Tipo::Ninguno;
}

void agregar(Tipo t) {
    switch (t) {
    case Tipo::Indicador:
        AgregarIndicador();
        break;
    case Tipo::Impresora:
        AgregarImpresora();
        break;
    case Tipo::Maniobra:
        AgregarManiobra();
        break;
    case Tipo::Repetidor:
        AgregarRepetidor();
        break;
    case Tipo::Ninguno:
        break;
    }
}

// A reference into the live table: assigning to it changes the line's use.
int16_t& uso(int16_t k) {
    return CfgCanales()[k].UsoCanal;
}

Resultado cambiado(int16_t n) {
    return {Efecto::Cambiado, QString(), -1, n};
}

// The line clearing keeps the dragged device by number; a palette picture has no record to keep.
Conservado conservado(Tipo t, int16_t n, bool nuevo) {
    return nuevo ? Conservado{} : Conservado{t, n};
}

// Every device of a moved indicator follows it to its new line.
void llevarHospedados(int16_t n, int16_t k) {
    for (Tipo t : {Tipo::Impresora, Tipo::Maniobra, Tipo::Repetidor})
        for (int16_t i = 0; i <= EdicionDiagrama::Ultimo(t); ++i)
            if (CfgDispositivo* d = EdicionDiagrama::Dispositivo(t, i); d->Indicador == n) d->Canal = k;
}

Resultado indicadorEnLinea(int16_t n, int16_t k, const AbridorDialogo& abrir) {
    const bool nuevo = n > UltimoIndicador();
    if (!nuevo) {
        const int16_t modelo = CfgIndicadores()[n].Modelo;
        // DDE models and lines of use 5 go only with each other. A new indicator skips this test
        // because its model is not chosen until the dialog; CanalCompatible judges it then.
        if (CatalogoModelos::EsModeloDDE(modelo) != (uso(k) == 5)) return {};
        // Set before CanalAdmiteOtro is asked, so that it judges the line by its new use.
        if (!CatalogoModelos::AdmiteBusRS485(modelo)) uso(k) = 1;
    }
    Conservado c = conservado(Tipo::Indicador, n, nuevo);
    if (!EdicionDiagrama::CanalAdmiteOtro(k, c.numero, c.tipo)) return {};
    if (nuevo) {
        AgregarIndicador();
        n = UltimoIndicador();
    } else {
        // Clearing the line may have shifted the record, so the number passed in can no longer be
        // used.
        n = c.numero;
    }
    CfgIndicadores()[n].Canal = k;
    // Only an indicator that already existed can have hosted devices to take along.
    if (!nuevo) {
        llevarHospedados(n, k);
        return cambiado(n);
    }
    if (abrir) abrir(Clase::Indicador, n);
    // The record may have been deleted from its dialog; nothing below may index it then.
    if (n > UltimoIndicador()) return cambiado(-1);
    // The model chosen in the dialog does not suit this line, so the record just created is taken
    // out again and the message says why.
    if (!EdicionDiagrama::CanalCompatible(n, k)) {
        EdicionDiagrama::Quitar(Tipo::Indicador, n);
        return {Efecto::Descartado, Literal::ObtenerTexto(kTextoModeloDeOtraLinea, "CfgLins"), -1, -1};
    }
    // A model without RS-485 turns the line to use 1, and the line is then cleared again under
    // that use with n as the device to keep.
    if (!CatalogoModelos::AdmiteBusRS485(CfgIndicadores()[n].Modelo)) {
        uso(k) = 1;
        EdicionDiagrama::CanalAdmiteOtro(k, n, Tipo::Indicador);
    }
    CatalogoModelos::ParametrosCanalModelo(CfgIndicadores()[n]);
    return cambiado(n);
}

void colocar(Tipo t, int16_t n, int16_t canal, bool paralelo) {
    CfgDispositivo* d = EdicionDiagrama::Dispositivo(t, n);
    d->Canal = canal;
    // Cuts the link to a former host. The address is left as it was.
    d->Indicador = -1;
    d->Paralelo = paralelo;
}

// A printer needs its line alone: everything else on it goes and a bus becomes RS-232.
Resultado impresoraEnLinea(int16_t n, int16_t k) {
    const bool nuevo = n > UltimaImpresora();
    // Dropped where it already hangs: leave before the clearing, which would remove the other
    // devices on the line for nothing.
    if (!nuevo && EdicionDiagrama::CuelgaDeCanal(Tipo::Impresora, n, k)) return {};
    Conservado c = conservado(Tipo::Impresora, n, nuevo);
    EdicionDiagrama::LimpiarLinea(k, c.numero, c.tipo);
    // Uses 1 and 3 stay. Uses 4 and 5 do not get here, as SoltarEnSuperficie refuses a printer on
    // them.
    if (uso(k) != 1 && uso(k) != 3) uso(k) = 1;
    if (nuevo) AgregarImpresora();
    n = nuevo ? UltimaImpresora() : c.numero;
    colocar(Tipo::Impresora, n, k, false);
    return cambiado(n);
}

Resultado maniobraORepetidorEnLinea(Tipo t, int16_t n, int16_t k, const AbridorDialogo& abrir) {
    const bool nuevo = n > EdicionDiagrama::Ultimo(t);
    if (!nuevo && EdicionDiagrama::CuelgaDeCanal(t, n, k)) return {};
    Conservado c = conservado(t, n, nuevo);
    if (!EdicionDiagrama::CanalAdmiteOtro(k, c.numero, c.tipo)) return {};
    if (nuevo) agregar(t);
    n = nuevo ? EdicionDiagrama::Ultimo(t) : c.numero;
    colocar(t, n, k, false);
    // A moved display keeps its settings and opens no dialog; a manoeuvre never opens one.
    if (t == Tipo::Repetidor && nuevo) {
        if (abrir) abrir(Clase::Repetidor, n);
        // As with indicators, the dialog may have deleted the record.
        if (n > UltimoRepetidor()) return cambiado(-1);
        if (!CatalogoModelos::RepetidorAdmiteBusRS485(CfgRepetidores()[n].Tipo)) {
            uso(k) = 1;
            EdicionDiagrama::CanalAdmiteOtro(k, n, Tipo::Repetidor);
        }
        CatalogoModelos::ParametrosCanalRepetidor(CfgRepetidores()[n]);
    }
    return cambiado(n);
}

// A parallel port drives one device of each kind: the one there before is removed.
Resultado enParalelo(Tipo t, int16_t n, int16_t i) {
    const bool nuevo = n > EdicionDiagrama::Ultimo(t);
    if (!nuevo) {
        const CfgDispositivo* d = EdicionDiagrama::Dispositivo(t, n);
        if (d->Paralelo && d->Canal == i) return {};
    }
    Conservado c = conservado(t, n, nuevo);
    // j stays put after a removal because the next record slides into its place. If device 1 goes
    // while 2 is being dragged, the dragged one becomes 1, and c carries that number into the test
    // and on to colocar.
    for (int16_t j = 0; j <= EdicionDiagrama::Ultimo(t);) {
        const CfgDispositivo* d = EdicionDiagrama::Dispositivo(t, j);
        if (d->Paralelo && d->Canal == i && !(c.tipo == t && c.numero == j))
            EdicionDiagrama::Quitar(t, j, &c);
        else
            ++j;
    }
    if (nuevo) agregar(t);
    n = nuevo ? EdicionDiagrama::Ultimo(t) : c.numero;
    colocar(t, n, i, true);
    return cambiado(n);
}

Resultado quitar(const Pieza& p) {
    if (p.clase == Clase::Plataforma)
        EdicionDiagrama::QuitarPlataformaDiagrama(p.numero);
    else
        EdicionDiagrama::Quitar(tipoDe(p.clase), p.numero);
    return cambiado(-1);
}

} // namespace

bool EsNueva(const Pieza& p) {
    // With 2 as the last record, a picture numbered 3 comes from the palette and 2 is an existing
    // platform.
    if (p.clase == Clase::Plataforma) return p.numero > UltimaPlataforma();
    return p.numero > EdicionDiagrama::Ultimo(tipoDe(p.clase));
}

Resultado SoltarEnSuperficie(const Pieza& p, DiagramaLayout::ZonaDiagrama z, const AbridorDialogo& abrir) {
    // Refuses numbers outside the device range before a rule can index a table with them.
    if (p.numero < 0 || p.numero >= kMaxDispositivos) return {};
    switch (z.zona) {
    case Zona::Paleta:
        return quitar(p);
    case Zona::Linea: {
        const int16_t k = z.indice;
        if (k < 0 || k >= kNumeroCanales) return {};
        // A line of use 4 takes no drop at all, and one of use 5 only indicators.
        if (uso(k) == 4 || (uso(k) == 5 && p.clase != Clase::Indicador)) return {};
        // No table changes here, but Cambiado still makes the window redraw.
        if (p.clase == Clase::Plataforma) return cambiado(p.numero);
        switch (p.clase) {
        case Clase::Indicador:
            return indicadorEnLinea(p.numero, k, abrir);
        case Clase::Impresora:
            return impresoraEnLinea(p.numero, k);
        default:
            return maniobraORepetidorEnLinea(tipoDe(p.clase), p.numero, k, abrir);
        }
    }
    case Zona::Paralelo:
        // Parallel ports are numbered 0 to 2. Pieces that cannot go on one only cause a redraw.
        if (p.clase == Clase::Indicador || p.clase == Clase::Plataforma || z.indice < 0 || z.indice > 2)
            return cambiado(p.numero);
        return enParalelo(tipoDe(p.clase), p.numero, z.indice);
    case Zona::Plataformas:
        if (p.clase != Clase::Plataforma) return cambiado(p.numero);
        // An existing platform dropped on its own area is refused; only a palette picture creates
        // one.
        if (!EsNueva(p)) return {};
        AgregarPlataforma();
        return {Efecto::Cambiado, QString(), UltimaPlataforma(), UltimaPlataforma()};
    }
    return {};
}

// Both model checks come before any change, so a refusal with a message leaves the tables
// untouched. The host then keeps one printer and one manoeuvre at most, since the earlier one is
// removed before the new link is written.
Resultado SoltarEnIndicador(const Pieza& p, int16_t t) {
    // a palette picture, or a record on no line, has nothing to hang from
    if (!EdicionDiagrama::IndicadorColocado(t)) return {};
    if (p.clase != Clase::Impresora && p.clase != Clase::Maniobra) return {};
    if (p.numero < 0 || p.numero >= kMaxDispositivos) return {};
    const CfgIndicador& host = CfgIndicadores()[t];
    const bool impresora = p.clase == Clase::Impresora;
    if (impresora && CatalogoModelos::TipoImpresoraModelo(host.Modelo) == 0)
        return {Efecto::Aviso, Literal::ObtenerTexto(kTextoSinImpresora), -1, -1};
    if (!impresora && !CatalogoModelos::AdmiteSalidasManiobra(host.Modelo))
        return {Efecto::Aviso, Literal::ObtenerTexto(kTextoSinManiobra), -1, -1};
    const Tipo tipo = tipoDe(p.clase);
    int16_t n = p.numero;
    const bool nuevo = n > EdicionDiagrama::Ultimo(tipo);
    if (!nuevo && EdicionDiagrama::CuelgaDeIndicador(tipo, n, t)) return {};
    if (nuevo) {
        agregar(tipo);
        n = EdicionDiagrama::Ultimo(tipo);
        // only a new one takes the terminal's printer; one moved here keeps its type
        if (impresora && CatalogoModelos::TipoImpresoraModelo(host.Modelo) == 1)
            CfgImpresoras()[n].Tipo = QStringLiteral("Térmica");
    }
    // Unlike in the line drops, a new record already exists at this point and must be kept too. If
    // the host had printer 0 and the new one is 1, removing 0 makes the new one 0.
    Conservado c{tipo, n};
    if (impresora)
        EdicionDiagrama::QuitarImpresorasDeIndicador(t, &c);
    else
        EdicionDiagrama::QuitarManiobrasDeIndicador(t, &c);
    n = c.numero;
    // Fetched only after the removals, when n is final.
    CfgDispositivo* d = EdicionDiagrama::Dispositivo(tipo, n);
    d->Indicador = t;
    // A hosted device repeats its host's line and address; llevarHospedados updates the line when
    // the host moves.
    d->Canal = CfgIndicadores()[t].Canal;
    d->Direccion = CfgIndicadores()[t].Direccion;
    d->Paralelo = false;
    return cambiado(n);
}

bool QuitarNoAdmitidos(int16_t n) {
    if (n < 0 || n > UltimoIndicador()) return false;
    const int16_t modelo = CfgIndicadores()[n].Modelo;
    bool quitado = false;
    // Looks for a hosted printer first, so the result is true only when there was something to
    // remove.
    if (CatalogoModelos::TipoImpresoraModelo(modelo) == 0 && EdicionDiagrama::ImpresoraDeIndicador(n) >= 0) {
        EdicionDiagrama::QuitarImpresorasDeIndicador(n);
        quitado = true;
    }
    if (!CatalogoModelos::AdmiteSalidasManiobra(modelo) && EdicionDiagrama::ManiobraDeIndicador(n) >= 0) {
        EdicionDiagrama::QuitarManiobrasDeIndicador(n);
        quitado = true;
    }
    return quitado;
}

} // namespace ReglasArrastre
