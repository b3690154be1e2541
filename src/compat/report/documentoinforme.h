#pragma once
// A report laid out in pages: every page's lines are known before any is painted, so a page
// shows its number out of the whole and each one is painted alone when it is asked for.
// Coordinates are points (1/72 inch) from the paper's corner; painting scales to the device.
#include "compat/report/formulasinforme.h"
#include "compat/report/plantillainforme.h"

#include <QDate>
#include <QList>
#include <QPageLayout>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <QVector>

class QPainter;
class QPagedPaintDevice;

namespace report {

// The groups a template's keys ask for with these formulas: none when the first key's value
// has no group; the second only when it has one and differs from the first.
QList<GrupoInforme> GruposActivos(const PlantillaInforme& plantilla, const FormulasInforme& formulas);

// "{name}" in a heading replaced by the formula's value (a date as dd/mm/yyyy); vacia tells
// whether the text has placeholders and all of them are empty.
QString Sustituir(const QString& texto, const FormulasInforme& formulas, bool* vacia = nullptr);

// A column's picture format: "{name}" alone is a number with thousands and that many
// decimals; inside a pattern it stands for that many zeros (none: the decimal point before it
// goes too).
QString FormatoColumna(const QString& formato, const FormulasInforme& formulas);

class DocumentoInforme {
public:
    // Lays out filas (as named by nombres) in the order given; the groups' break columns must
    // be in nombres. fecha is the printing date on every page.
    DocumentoInforme(const PlantillaInforme& plantilla, const FormulasInforme& formulas,
                     QList<QVector<trebuc::Variant>> filas, const QStringList& nombres,
                     const QDate& fecha = QDate::currentDate());

    int Paginas() const { return static_cast<int>(m_paginas.size()); }
    int Filas() const { return static_cast<int>(m_filas.size()); }
    QPageLayout Pagina() const { return m_pagina; }
    QSizeF TamanoPuntos() const { return m_pagina.fullRectPoints().size(); }

    // Paints page n (0 first) with the painter's origin at the paper's corner, at the
    // device's resolution.
    void PintarPagina(QPainter& painter, int n) const;
    // Pages desde to hasta (0 first; -1 the last), one per device page; the device's page
    // layout is set to ours.
    bool Pintar(QPagedPaintDevice& dispositivo, int desde = 0, int hasta = -1) const;
    bool EscribirPdf(const QString& ruta, QString& error) const;

private:
    enum class Tipo { Fila, CabeceraGrupo, PieGrupo, Total };
    struct Linea {
        Tipo tipo;
        int fila = -1; // Fila: the row
        int nivel = 0; // group level, 1 or 2
        QString texto; // a group's title, the total's caption
        QVector<double> sumas;
    };
    struct Columna {
        QVector<int> fuentes; // indexes in the rows
        QString cabecera;
        QString formato;
        Qt::Alignment alineacion;
        bool suma = false;
        double x = 0, ancho = 0;
    };

    QString celda(const QVector<trebuc::Variant>& fila, const Columna& c) const;
    void pintarLinea(QPainter& p, const Linea& l, double y, double escala) const;

    QPageLayout m_pagina;
    QString m_letra;
    double m_puntos = 8;
    double m_alto = 11;                    // a line's height
    double m_cuerpo = 0;                   // where the body starts
    double m_izquierda = 0, m_derecha = 0; // the margins' inner edges
    QStringList m_cabecera;
    QList<Columna> m_columnas;
    QList<QVector<trebuc::Variant>> m_filas;
    QList<Linea> m_lineas;
    QList<QPair<int, int>> m_paginas; // each page's first line and one past its last
    QDate m_fecha;
};

} // namespace report
