#pragma once
// The grid adapter of the memorised vehicles with their tares: VEHICU joined with the
// reference table of kind TablaTarasMem (1 customers, 2 suppliers, 3 products,
// 4 transporters), every vehicle listed once, also without a matching reference. The typed
// filter and the order follow the access mode AccesoTarasMem (0 plate, 1 reference code,
// 2 reference name, 3 identifier; any other mode neither filters nor sorts). Columns and
// widths are the general settings TarasMemVisible and TarMeVisibAncho. The database is
// opened on the connection every part of the program shares.
#include "compat/dao/database.h"
#include "ui/toolkit/adaptadorgrilla.h"

class auxVvehi : public AdaptadorGrilla {
public:
    // Opens the database BaseDatos and builds the unfiltered list; the engine's errors reach
    // the caller (3125 for a reference kind outside 1 to 4, which names no table).
    auxVvehi();
    ~auxVvehi() override;
    auxVvehi(const auxVvehi&) = delete;
    auxVvehi& operator=(const auxVvehi&) = delete;

    // The vehicles of the access mode's filter in its order.
    RowQuery Consulta() override { return m_consulta; }
    std::optional<QList<int16_t>> Ver() const override;
    QString Titulo(int16_t i) const override;
    int32_t ancho(int16_t i) override;
    void setAncho(int16_t i, int32_t a) override;
    QString Formato(int16_t i) const override;
    int16_t flxAlign(int16_t i) const override;
    QString NomIden() const override { return QStringLiteral("CODVEH"); }
    // Memorised vehicles are not deleted from this list: always false.
    bool Eliminar(trebuc::Variant& id) override;
    // Sets the filter of the access mode from the typed text and builds the list again: the
    // plate without its separators, the reference code (the number the text begins with,
    // 1 or more), the name or the identifier, each compared as typed (no wildcards).
    void setFiltro(const QString& txt) override;

    // Default widths of fields 0 to 5, in pixels.
    static const QList<int>& AnchosPorDefecto();

private:
    void construir();
    // True when VEHICU has identifiers and every one of them reads as a number.
    bool identificadoresNumericos() const;

    dao::Database m_db;
    RowQuery m_consulta;
    int16_t m_tipo = 0;
    int16_t m_modo = 0;
    QString m_texto;    // modes 0, 2 and 3; empty: no filter
    double m_codigo = 0; // mode 1; below 1: no filter
};

// A LIKE pattern that matches the texts beginning with texto: every character of texto
// stands for itself.
QString PatronPrefijo(const QString& texto);
