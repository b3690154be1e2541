#pragma once
// The general settings: the program-wide values of section GENERAL of the INI files, named
// after their keys. The main file is read first, then the active work series' file, which
// overrides it; the writer puts every key in the main file and five in the series' file.
#include "compat/trebuc/variant.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

// Direct entry of the codes of one auxiliary reference.
struct CfgEntradaDirecta {
    int16_t Alineacion = 0; // 0 left, 1 right
    int16_t Longitud = 20;
    std::optional<QStringList> Formatos; // accepted input formats; none when not set
    bool operator==(const CfgEntradaDirecta&) const = default;
};

struct ConfigGeneral {
    QString Idioma;
    int16_t BloqueActivo = 0;
    int16_t UltimoBloque = 0;
    QString BaseDatos;
    QString TablaPesadas = QStringLiteral("PESADA");
    int16_t DecimalesPeso = 0;
    int16_t DecimalesPrecio = 2;
    int16_t DecimalesImporte = 2;
    int16_t UsoMatricula = 31;
    bool UsoRemolque = true;
    int16_t UsoCliente = 7;
    int16_t UsoProveedor = 7;
    int16_t UsoProducto = 7;
    int16_t UsoTransportista = 7;
    std::array<int16_t, 7> UsoAuxiliar{0, 7, 7, 7, 7, 7, 7};       // 1..6
    std::array<CfgEntradaDirecta, 7> UsoDirecto{};                 // 1..6
    int16_t Valorar = 7;
    int16_t Rendimiento = 0;
    int16_t Medianeria = 0;
    bool IncrementarPartida = false;
    int16_t TicketEntrada = 0;
    int16_t TicketSalida = 0;
    int16_t TipoSalida = 0;
    float PesoMinimo = 150;
    float PesoDetectar = 20;
    float NetoMinimo = 0, NetoMaximo = 0;
    float BrutoMinimo = 0, BrutoMaximo = 0;
    int16_t TiempoEstablidad = 0;
    int16_t TiempoImprimir = 0;
    int16_t MemorizarVehiculos = 0;
    int16_t MemorizarReferencias = 0;
    // Column lists of the grids: std::nullopt is "not set" (written as an empty value).
    std::optional<QStringList> TransitoVisible = QStringList{"1", "2", "12", "14"};
    std::optional<QStringList> TransVisibAncho;
    std::optional<QStringList> TarasMemVisible = QStringList{"0", "1", "3", "4"};
    std::optional<QStringList> TarMeVisibAncho;
    std::optional<QList<double>> PesadasVisible = QList<double>{0, 1, 4, 9};
    int16_t TablaTarasMem = 2;
    int16_t AccesoTarasMem = 0;
    std::optional<QList<double>> Plataformas = QList<double>{0};
    bool VerVarias = false;
    bool Animacion = true;
    int16_t ToleranciaErrores = 2;
    bool EjecucionOculta = false;
    int32_t Partida = 0;
    int32_t Entrada = 0;
    bool AsignarEnEntrada = false;
    bool MostrarEnEntrada = false;
    QString ImpresoraLPT1, ImpresoraLPT2, ImpresoraLPT3;
    QString FontLPT = QStringLiteral("Courier New");
    int16_t FontLPTTam = 12;
    bool FontLPTNegrita = false;
    bool FontLPTCursiva = false;
    // where the PDF printer leaves its tickets; empty: the program folder
    QString CarpetaPDF;
    bool FicheroTexto = false;
    QString NombreTexto;
    QString MascaraTexto = QStringLiteral("NNNNNNMMMMMMMMMMVVVVVVDDDDDDFFFFFFFFFFEEEEEEEESSSSSSSSBBBBBBBBTTTTTTTT");
    bool NormalizarMatriculas = true;
    std::optional<QStringList> MascaraMatriculas = QStringList{"AXNXXXAX", "NXXXAAA", "ANXXXXX"};
    QString SeparadorMatriculas = QStringLiteral("-");
    // Passwords hold the stored hash (Utilidades::CodificaClave); "" or the hash of "" is no password.
    QString Password1;
    int16_t AccesoPesadasAnteriores = 0;
    QString Password2;
    // The installation's master password, opening both levels: a stored hash like the
    // passwords; "" or the hash of "" disables it (it never opens anything then).
    QString ClaveMaestra;
    int32_t PermisoSalidaOperador = 0;
    int32_t MermaPorMil = -1;
    std::array<double, 5> TiposDeIVA{0, 0, 0, 0, 0}; // 1..4
    int32_t TeclasControlManual = 3;
    int16_t FuncionControlManual = 5;
    int16_t IndicadorPreferido = -1;
    bool TouchScreen = false, TecladoVehiculos = false, TecladoTransitos = false, TecladoDatos = false;
    bool UsoTransitos = true, TransitosSiempreVisible = false;
    bool UsoEntradas = true;
    bool UsoVehiculos = true, VehiculosSiempreVisible = false;
    std::array<QString, 7> NombreAuxSingular, NombreAuxPlural, NombreAuxAbrev; // 1..6
    bool EntradaPorSalida = true;
    bool RepetirVehiculo = true;

    // Set at start, not keys.
    QString SeparadorDecimal = QStringLiteral(".");
    float AltoTeclado = 0;

    // The use word of reference kind t: 1 customer, 2 supplier, 3 product, 4 transporter, 5 to
    // 10 the auxiliary references; 0 for any other kind.
    int16_t UsoReferencia(int16_t t) const;
};

// The program-wide values.
ConfigGeneral& General();

// Height of the on-screen keyboard window in twips: the window keeps it on every screen (only
// its width follows the screen), so the dialogs placed above it can take it from here.
constexpr float kAltoTecladoPorDefecto = 3510;

// Gives every general value its default, then the line, device and platform records and the
// text-import layout theirs.
void ConfiguracionPorDefecto();
// Reads section GENERAL of the main file (principal) or of the active series' file; ok is
// false when the file could not be read or the section is empty (nothing changes then).
void LeerSeccionGeneral(bool principal, bool& ok);
// The main file, then (with bloque) BloqueActivo = bloque, then the series' file.
void LeerGeneral(bool& ok, const trebuc::Variant& bloque = trebuc::Variant());
// Writes GENERAL whole into the main file, and the five series keys into the series' file.
// False when a file could not be written.
bool GrabarGeneral();

QString SeparadorDecimalLocal();
QString TextoModificadores(int32_t mascara);
int32_t MascaraModificadores(const QString& texto);

// Sets a password (a level's, or the master password) from what the operator typed: false
// (nothing changed) when it is longer than the 4 characters a password may have. Stored as a
// salted hash; an empty text clears it.
bool PonerPassword(QString& destino, const QString& tecleado);
// True when no password is set (nothing stored, or the hash of the empty password).
bool SinPassword(const QString& guardado);
// True when the typed text opens a password ("" opens an empty password).
bool PasswordCorrecta(const QString& guardado, const QString& tecleado);
