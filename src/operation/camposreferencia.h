#pragma once
// The reference fields of the operating screen as reactions on its data-entry model: every
// change of a code box looks the code up at once and brings its name, the price, the VAT rate
// and the dosing data of the product, and the partner of the current share; a text that is no
// code opens the lookup popup, whose new names may become master records. Also the shrinkage
// box's cascade. Made once over a core, and lives as long as it (its reactions stay on the
// core's model).
#include "compat/trebuc/variant.h"
#include "data/keyedcollection.h"
#include "operation/datospantalla.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

class NucleoOperativa;
class SelectorReferencia;
class QWidget;

class CamposReferencia {
public:
    // How many times a new code is tried when another station took it meanwhile.
    static constexpr int kIntentosCodigo = 5;

    explicit CamposReferencia(NucleoOperativa& nucleo);
    CamposReferencia(const CamposReferencia&) = delete;
    CamposReferencia& operator=(const CamposReferencia&) = delete;

    // ---- what the screen gives ------------------------------------------------------------
    QWidget* Amo = nullptr;                 // the popup's owner
    SelectorReferencia* Selector = nullptr; // the popup; the installed one when nullptr
    std::function<void()> Siguiente;        // the focus on to the next field (Enter)
    std::function<void()> Reenfocar;        // the focus and colours of the field applied again
    bool Disponiendo = false;               // the layout runs: the auxiliary boxes react not

    // Kinds 5 to 10 whose use word has bit 64: the box holds free text, nothing is looked up.
    static bool EsEntradaDirecta(int16_t tipo);

    // The change of kind tipo's code box.
    void ValidarReferente(int16_t tipo);
    // The lookup of codigo: the name (Empty when not found), the row's data and the price it
    // brings (a customer's or product's, special price first). False when not found.
    struct Referente {
        trebuc::Variant nombre;
        std::optional<KeyedCollection> datos;
        trebuc::Variant precio; // Empty when the kind brings none
    };
    bool BuscarReferente(int16_t tipo, const QString& codigo, Referente& r);
    void RefrescarReferente(int16_t tipo, const QString& codigo);
    void LimpiarDependientes(int16_t tipo);
    // The unit price (nothing with Valorar 0; 0 or less empties it) and, when given, the VAT rate.
    void PonerPrecio(double precio, const std::optional<trebuc::Variant>& iva = std::nullopt);
    // A double click on kind tipo's name label: the popup without filter.
    void ElegirReferente(int16_t tipo);

    // The popup for kind tipo filtered by texto; the chosen (or memorised) code written into the
    // box without its lookup and the name into the label. False when cancelled: the box emptied.
    bool BuscarReferencia(int16_t tipo, const QString& texto);
    // A new master row of kind tipo named nombre with the next free code, read and written in
    // one transaction (the next code again when another station took it). False with the
    // engine's text in error, and no row.
    bool NuevoCodigoReferencia(int16_t tipo, int32_t& codigo, const QString& nombre, QString& error);
    // Writes codigo (at least cifras digits, "" for 0) into caja with every code box's lookup
    // held off, the flags given back as they were.
    void PonerCodigo(int32_t codigo, int16_t cifras, Campo caja);

    // The shrinkage changed: the share's weight, the net after shrinkage and the amounts.
    void CambioMerma();

private:
    static int IndiceSinBusqueda(int16_t tipo) { return tipo >= 5 ? 4 : tipo - 1; }
    void SeguimientoMedianeria(int16_t tipo);
    void TrasBusqueda(int16_t tipo, bool ok);

    NucleoOperativa& m_n;
};
