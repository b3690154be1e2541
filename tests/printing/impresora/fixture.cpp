/*
 * Puts fakes where the ticket printer expects a line, an indicator driver and the configuration
 * files, and takes them away again after each test. The factories and tables used are global, so
 * SetUp fills them before it creates the pool and TearDown drops the pool before it restores them.
 * The helpers write one printer record and ask the pool for it, which makes the fakes and sets
 * linea or driver.
 */
#include "fixture.h"

#include "compat/ports/portmap.h"
#include "devices/catalogomodelos.h"
#include "devices/fabricacanales.h"
#include "devices/fabricadispositivos.h"
#include "startup/configcanales.h"
#include "startup/configdispositivos.h"
#include "startup/configregistros.h"
#include "startup/programa.h"

trebuc::VariantList Bloque(std::initializer_list<std::pair<int, trebuc::Variant>> valores) {
    // The field code is the index, so codes run from 0 to 93.
    trebuc::VariantList b(94);
    for (const auto& [codigo, valor] : valores) b[codigo] = valor;
    return b;
}

void ImpresoraTest::SetUp() {
    carpeta.write(QStringLiteral("IMPRIM.CFG"), Cp(kImprimPrueba));
    carpetaAnterior = CarpetaPrograma();
    setCarpetaPrograma(carpeta.path());

    CanalesPorDefecto();
    CfgCanales()[0].UsoCanal = 1;
    CanalComunicacion::setFuenteCfgCanal([](int16_t n) { return CfgCanales()[static_cast<size_t>(n)]; });
    FabricaCanales::Registrar(1, [this](int16_t n) {
        auto l = std::make_unique<LineaPrueba>(n);
        // A plain pointer to an object owned elsewhere: it dangles once the pool lets the line go,
        // and a newly made line replaces it.
        linea = l.get();
        return l;
    });

    DispositivosPorDefecto();
    CfgIndicadores().assign(8, CfgIndicador{});
    const auto crearDriver = [this](ReservaDispositivos&) {
        auto d = std::make_unique<DriverImpresor>();
        driver = d.get();
        return d;
    };
    // Models 1 and 17 share one fake, so differences between them come from the printer.
    FabricaDispositivos::RegistrarIndicador(CatalogoModelos::ClaseControlador(1), crearDriver);
    FabricaDispositivos::RegistrarIndicador(CatalogoModelos::ClaseControlador(17), crearDriver);
    impresora::Registrar();
    reserva = std::make_unique<ReservaDispositivos>();
}

void ImpresoraTest::TearDown() {
    reserva.reset();
    // The registered functions capture this fixture and must not outlive it.
    FabricaDispositivos::Restablecer();
    FabricaCanales::Restablecer();
    CanalComunicacion::setFuenteCfgCanal({});
    impresora::setCreadorPuertoParalelo({});
    impresora::setCreadorDocumento({});
    setListaImpresorasSistema(nullptr);
    ports::PortMap::clearParallelDevices();
    DispositivosPorDefecto();
    CanalesPorDefecto();
    setCarpetaPrograma(carpetaAnterior);
}

std::shared_ptr<ControladorImpresora> ImpresoraTest::impresoraConfigurada(const CfgImpresora& cfg) {
    CfgImpresoras().assign(1, cfg);
    // Counts as one use in the pool, to be given back with LiberarImpresora.
    return reserva->ObtenerImpresora(trebuc::Variant(int16_t(0)));
}

std::shared_ptr<ControladorImpresora> ImpresoraTest::impresoraLinea(const QString& perfil) {
    CfgImpresora c;
    c.Tipo = perfil;
    c.TablaCaracteres = QStringLiteral("ASCIIBASE");
    c.Canal = 0;
    return impresoraConfigurada(c);
}

std::shared_ptr<ControladorImpresora> ImpresoraTest::impresoraDispositivo(int16_t modelo, const QString& perfil) {
    CfgIndicadores()[0].Modelo = modelo;
    CfgImpresora c;
    c.Tipo = perfil;
    c.TablaCaracteres = QStringLiteral("ASCIIBASE");
    c.Indicador = 0;
    return impresoraConfigurada(c);
}
