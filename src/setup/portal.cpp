/*
 * Works out the portal's state from plain values: a mode, the general settings or a key code goes
 * in, and a structure, number or enum value comes out for the window to apply. Nothing is
 * remembered between calls, so the window passes the current mode, panel position and panel
 * visibility each time. Only the indicator search reads a global table.
 */
#include "setup/portal.h"

#include "startup/configdispositivos.h"
#include "startup/estacionservicio.h"
#include "startup/general.h"
#include "startup/palabrauso.h"

#include <cmath>

namespace Portal {

bool HayIndicadorConMemoria() {
    const auto& tabla = CfgIndicadores();
    for (int16_t n = 0; n <= UltimoIndicador() && n < static_cast<int16_t>(tabla.size()); ++n) {
        const int16_t m = tabla[static_cast<size_t>(n)].Modelo;
        if (m == 1 || m == 2 || m == 21) return true;
    }
    return false;
}

Visibilidad VisibilidadBotones(int16_t modo, bool versionServicio, bool conMemoria) {
    Visibilidad v;
    const bool m1 = modo == kMantenimiento;
    const bool m2 = modo == kServicioTecnico;
    v.Titulo1 = v.tapiz1 = m1;
    v.Servicio = v.botVerPes = v.botTarMem = v.botDatos = v.Salir = m1;
    // Needs all three: maintenance mode, a full version and an indicator with memory.
    v.Trae = m1 && !versionServicio && conMemoria;
    v.Titulo2 = v.tapiz2 = m2;
    v.Lineas = v.cfgFlags = v.Masks = v.Windw = v.Monitor = m2;
    v.frmserie = m2 && !versionServicio;
    v.Volver = m1 || m2;
    v.colorEtiquetas = m1 ? kColorMantenimiento : kColorOtros;
    return v;
}

bool AuxiliarNavegable(int16_t uso) {
    // The direct-entry bit wins over the others: 1 is shown, 64 and 65 are not.
    return uso > 0 && (uso & UsoValorDirecto) == 0;
}

Apilado ColocarDatos(const ConfigGeneral& g, int arribaDisenada,
                     const std::array<int, kBotonesDatos>& altos) {
    Apilado a;
    int arriba = arribaDisenada;
    // A hidden button takes no room and keeps a top of 0. With a designed top of 100, heights of
    // 30 and only buttons 0 and 2 in use, the tops are 100 and 130 and the panel's height is 168.
    auto apilar = [&](int i, bool visible) {
        a.visible[static_cast<size_t>(i)] = visible;
        if (!visible) return;
        a.arriba[static_cast<size_t>(i)] = arriba;
        arriba += altos[static_cast<size_t>(i)];
    };
    apilar(0, g.UsoCliente > 0);
    apilar(1, g.UsoProveedor > 0);
    apilar(2, g.UsoProducto > 0);
    apilar(3, g.UsoTransportista > 0);
    // UsoAuxiliar is read from index 1, so references 1 to 6 fill slots 4 to 9.
    for (int i = 1; i <= 6; ++i)
        apilar(3 + i, AuxiliarNavegable(g.UsoAuxiliar[static_cast<size_t>(i)]));
    a.alto = arriba + 8;
    return a;
}

int PasoPanel(int arriba, int objetivo) {
    // From 0 to 100 the steps are 70, 91, 97, 99, 100. Rounding makes the last pixel a full step,
    // where truncation would stall at 99.
    return arriba + static_cast<int>(std::lround((objetivo - arriba) * 0.7));
}

QString TextoVersion(int mayor, int menor, int revision) {
    const QString t = EstacionServicio::TextoVersion(mayor, menor, revision);
    // Everything before the first point is replaced by the letter.
    return mayor == 0 ? QStringLiteral("E") + t.mid(t.indexOf('.')) : t;
}

QString TextoEmpresa(int mayor, const QString& empresa) {
    return mayor == 0 ? empresa : QString();
}

QString VersionPrograma() {
    return TextoVersion(MIRVEX_VERSION_MAJOR, MIRVEX_VERSION_MINOR, MIRVEX_VERSION_PATCH);
}

QString EmpresaPrograma() {
    // set for this file alone by the build (MIRVEX_COMPANY_NAME)
    return TextoEmpresa(MIRVEX_VERSION_MAJOR, QStringLiteral(MIRVEX_COMPANY_NAME));
}

AccionTecla AccionDeTecla(int codigo, int16_t modo, bool datosVisibles) {
    switch (codigo) {
    case 109:
    case 189: // minus
        // The panel is closed first, so with it open in another mode, minus must be pressed again
        // to reach maintenance. Escape does not look at the panel.
        if (datosVisibles) return AccionTecla::OcultarDatos;
        return modo != kMantenimiento ? AccionTecla::Mantenimiento : AccionTecla::Volver;
    case 107:
    case 187: // plus
        return modo == kMantenimiento ? AccionTecla::Servicio : AccionTecla::Consumida;
    case 27: // Escape
        return modo != kMantenimiento ? AccionTecla::Mantenimiento : AccionTecla::Salir;
    default:
        return AccionTecla::Ninguna;
    }
}

BotonLetra BotonDeCaracter(QChar c) {
    switch (c.toUpper().unicode()) {
    case 'P':
        return BotonLetra::botVerPes;
    case 'V':
        return BotonLetra::botTarMem;
    case 'D':
        return BotonLetra::botDatos;
    case 'L':
        return BotonLetra::Trae;
    default:
        return BotonLetra::Ninguno;
    }
}

} // namespace Portal
