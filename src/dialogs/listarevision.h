#pragma once
// The layout of the review list of weighings, with no widget: its columns by the fields of the
// weighings query, which of them show, and the sizes of the grid and of the form on a screen.
#include <QList>
#include <QString>

struct ColumnaRevision {
    QString titulo;
    int ancho = 0; // pixels
    QString formato;
    bool visible = false;
};

// The first 33 fields of the weighings query; the rest (the date, ID and vehicle) never show.
inline constexpr int kCamposRevision = 33;

// One column per field of the query, in its order; visible as PesadasVisible lists them.
QList<ColumnaRevision> ColumnasRevision();

struct MedidasRevision {
    int anchoGrilla = 0;
    int altoGrilla = 0;
    int izquierdaGrilla = 0;
    int altoForma = 0;
    int arribaForma = 0;
    bool barraHorizontal = false;
};

// The grid holds the visible columns and room for the vertical scroll bar, right-aligned, no
// wider than the screen; its height is a whole number of rows under the title panel, plus the
// horizontal scroll bar when the columns take the whole width.
MedidasRevision MedirRevision(const QList<ColumnaRevision>& columnas, int anchoPantalla, int altoPantalla,
                              int altoFila, int altoPanel);
