#pragma once
// The direct-entry parameters dialog without its widgets: one row per auxiliary reference in
// use, with its alignment, its length and its input formats joined by "|".
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

struct CfgEntradaDirecta;
struct ConfigGeneral;

namespace EntradaDirecta {

constexpr int kLargoLongitud = 2;
constexpr int kLargoFormatos = 50;

struct Fila {
    bool visible = false; // the reference is in use
    QString nombre;       // its plural name
    int alineacion = 0;   // 0 left, 1 right
    QString longitud;     // "" for 0
    QString formatos;
};

// Row i (1..6) as the dialog shows it.
Fila Cargar(const ConfigGeneral& g, int i);
// The formats joined by "|"; "" when there are none.
QString UnirFormatos(const std::optional<QStringList>& formatos);
// Cut at each "|": "" gives none, an empty piece between two separators stays, a separator at
// the end adds nothing.
std::optional<QStringList> PartirFormatos(const QString& texto);
// What the row's boxes give.
CfgEntradaDirecta Leer(const Fila& f);
// Puts the shown rows into g; rows not shown keep their parameters.
void Guardar(ConfigGeneral& g, const Fila (&filas)[7]);

} // namespace EntradaDirecta
