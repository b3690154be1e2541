#pragma once
// What a data source of the grid browser (clsGrilla3D) offers. Fields are numbered in the
// order of the source's query; columns show the fields that Ver lists, in that order.
#include "compat/dao/recordset.h"
#include "compat/trebuc/variant.h"
#include "ui/toolkit/rowquery.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

class AdaptadorGrilla {
public:
    virtual ~AdaptadorGrilla() = default;

    // The field numbers shown, one per column in column order; no list shows nothing.
    virtual std::optional<QList<int16_t>> Ver() const = 0;
    // Header text, width in twips, format picture and grid alignment code (1 left, 4 centre,
    // 7 right, all vertically centred) of the column showing field i.
    virtual QString Titulo(int16_t i) const = 0;
    virtual int32_t ancho(int16_t i) = 0;
    // Stores a width the user gave the column of field i.
    virtual void setAncho(int16_t i, int32_t a) = 0;
    virtual QString Formato(int16_t i) const = 0;
    virtual int16_t flxAlign(int16_t i) const = 0;
    // The records to show: a query on the adapter's database in the list's order, keyed by
    // NomIden. The browser reads its keys once per fill and its cells as rows are shown.
    virtual RowQuery Consulta() = 0;
    // The same records as a record set in that order.
    dao::Recordset Recordset() { return Consulta().open(); }
    // The field whose value identifies a record.
    virtual QString NomIden() const = 0;
    // Deletes the record with that identifier; true when one was deleted.
    virtual bool Eliminar(trebuc::Variant& id) = 0;
    // Stores a filter text and makes the query a filtered one; sources that filter nothing
    // ignore it.
    virtual void setFiltro(const QString& txt) { (void)txt; }
};

// The width lists of the grids are general settings indexed by field number. Before one is
// read or written it is made a list (an empty one when it is not) and completed with the
// default width of each missing field number, given in pixels; a field number the defaults
// do not cover has width 0 and stores nothing.
int32_t LeerAnchoColumna(std::optional<QStringList>& lista, const QList<int>& defectosPixeles, int16_t i);
void GrabarAnchoColumna(std::optional<QStringList>& lista, const QList<int>& defectosPixeles, int16_t i,
                        int32_t a);
// A column list setting as field numbers; no list when the setting is not set.
std::optional<QList<int16_t>> CamposVisibles(const std::optional<QStringList>& lista);
