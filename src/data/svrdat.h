#pragma once
// The master-data service: names, prices and whole rows of the references by kind
// (TipoReferencia 1 customer, 2 supplier, 3 product, 4 transporter, 5 to 10 auxiliary
// references 1 to 6), type-ahead completion of names typed into a text box, memorised
// vehicles, special prices per customer and the load orders of dosed products.
//
// Each instance opens its own Database on the file named by BaseDatos; the engine shares one
// connection per file, so whatever it writes belongs to any workspace transaction open at the
// time. A file that cannot be opened leaves the instance working with empty results. Engine
// errors pass to the caller; nothing here shows a message.
#include "compat/dao/dao.h"
#include "data/keyedcollection.h"
#include "data/textbox.h"

#include <array>
#include <cstdint>
#include <optional>

class BuffPes;

class SvrDat {
public:
    SvrDat();
    ~SvrDat();
    SvrDat(const SvrDat&) = delete;
    SvrDat& operator=(const SvrDat&) = delete;

    // Whether the connection opened.
    bool Abierta() const { return m_abierta; }

    // Type-ahead: the table of kind t stays open (as a table on its name index) while any
    // caller started it and has not ended it. False when the connection is not open.
    bool IniciarServicioAutoescritura(int16_t t);
    bool TerminarServicioAutoescritura(int16_t t);
    // Called each time the text of tx changes: completes the name typed so far with the first
    // stored name it begins, selects the completed part and shows the code (six digits) in lb;
    // lb is emptied when nothing fits or the text did not grow. sv is the length typed so far,
    // kept by the caller between calls.
    void Autoescritura(int16_t t, int16_t& sv, TextBox& lb, TextBox& tx);

    // Load orders: vehicles (VEHICU rows) whose product is dosed.
    dao::Recordset OrdenesCarga();
    // The next free order code: pfx, a number of lon digits and sfx (with an EAN-13 check
    // digit when ean and the three make 12 characters). "" when no lon-digit number is free.
    QString SiguienteOrdenCarga(const QString& pfx, int16_t lon, const QString& sfx, bool ean);
    bool NuevaOrdenCarga(const KeyedCollection& dat);
    std::optional<KeyedCollection> ConsultarOrden(const QString& id);
    bool ActualizarOrden(const QString& id, const KeyedCollection& dat);
    bool EliminarOrden(const QString& id);
    bool EliminarTransito(const QString& id);

    // Codes and names of kind t as "Codigo" and "Nombre", by name (alf) or by code; none when
    // the connection is not open.
    dao::Recordset ListaReferentes(int16_t t, bool alf = false);
    // The name of the reference: "" when there is no such row (or its name has no value);
    // Empty when key is not a usable code or the connection is not open.
    trebuc::Variant ServicioNombre(int16_t t, const trebuc::Variant& key);
    // PRECIO1 of the product: Null when key is not a usable code or there is no such product;
    // Empty when the connection is not open.
    trebuc::Variant ServicioPrecio(const trebuc::Variant& key);
    // The row of one reference under generic keys ("NOM", "DIR1".."DIR4", "NIF", "PRECIO",
    // "IVAPc", "DOSIFICAR", "PESO_COLA", "NUM_TOLVA", "AUXILIAR"); none when there is no row.
    std::optional<KeyedCollection> BuscaLosDatos(int16_t i, const trebuc::Variant& ky);
    // Remembers the vehicle of a weighing in VEHICU: the stored vehicle with the same plate and
    // trailer is updated, or a new one is added with the next free code "AUTO" and (at least)
    // four digits.
    void MemorizarVehiculo(const BuffPes& bff);
    // Replaces the customer's special prices with the elements of dat ((product, price) or
    // (product, name, price)); prices of 0 or less are dropped. The number stored; 0 and
    // nothing changed when dat is no list or an element has another shape.
    int16_t setPreciosCliente(int32_t cli, const trebuc::Variant& dat);
    // Every product as (code, name, special price or 0); Empty when there are no products.
    trebuc::Variant getPreciosCliente(int32_t cli);
    // The customer's special price of one product; Null when there is none.
    trebuc::Variant UnPrecioCliente(int32_t cli, int32_t prd);

    // A value as a query number: numbers as they are, text read as a number (a decimal comma
    // too); anything else Null.
    static trebuc::Variant NumeroSQL(const trebuc::Variant& v);
    // A value as a query code: a 32-bit integer (halves to even) when set and numeric; else Null.
    static trebuc::Variant CodigoSQL(const trebuc::Variant& v);
    // Set, numeric and not 0; codigo gets it as a 32-bit integer.
    static bool CodigoUtil(const trebuc::Variant& key, int32_t& codigo);

private:
    std::optional<dao::Recordset> ConsultaReferente(int16_t t, const trebuc::Variant& code);
    void AbrirTablaIndice(int16_t t);
    void CerrarTablaIndice(int16_t t);
    QString ConsultaOrdenesCarga() const;
    trebuc::VariantList ValoresOrden(const KeyedCollection& dat) const;

    dao::Database m_db;
    bool m_abierta = false;
    std::array<dao::Recordset, 11> m_tablas; // 1..10
    std::array<int16_t, 11> m_usos{};
    bool m_completando = false;
};
