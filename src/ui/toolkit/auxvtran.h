#pragma once
// The grid adapter of the vehicles in transit: the stored query QTRANS over TRANSITO, all
// transits in the order the query gives them. Columns and widths are the general settings
// TransitoVisible and TransVisibAncho. The database is opened on the connection that every
// part of the program shares, so an operation's open transaction never blocks the list.
#include "compat/dao/database.h"
#include "ui/toolkit/adaptadorgrilla.h"

class auxVtran : public AdaptadorGrilla {
public:
    // Opens the database BaseDatos and the query; the engine's errors reach the caller.
    auxVtran();
    ~auxVtran() override;
    auxVtran(const auxVtran&) = delete;
    auxVtran& operator=(const auxVtran&) = delete;

    std::optional<QList<int16_t>> Ver() const override;
    QString Titulo(int16_t i) const override;
    int32_t ancho(int16_t i) override;
    void setAncho(int16_t i, int32_t a) override;
    QString Formato(int16_t i) const override;
    int16_t flxAlign(int16_t i) const override;
    // QTRANS as the query gives its rows (it sorts nothing).
    RowQuery Consulta() override;
    QString NomIden() const override { return QStringLiteral("IDENTI"); }
    // Deletes the TRANSITO rows of that identifier, asking nothing; false when no row went,
    // whatever the reason.
    bool Eliminar(trebuc::Variant& id) override;

    // Default widths of fields 0 to 24, in pixels.
    static const QList<int>& AnchosPorDefecto();

private:
    dao::Database m_db;
};
