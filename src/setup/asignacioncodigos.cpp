/*
 * Keeps two arrangements as plain data: the row of each label, and the keypad's order of reference
 * kinds. Labels are placed through AsignarEtiqueta, which keeps two of them off the same row. On
 * the keypad the available list is derived from the assigned one and the use settings. CargarFilas
 * and CargarAsignacion read the stored lists; ListaFilas and ListaAsignada produce them.
 */
#include "setup/asignacioncodigos.h"

#include "startup/catalogotextos.h"
#include "startup/formasini.h"
#include "startup/general.h"
#include "startup/palabrauso.h"

namespace AsignacionCodigos {

namespace {
constexpr int32_t kTextoCliente = 207; // 207..210 customer, supplier, product, transporter
} // namespace

void DevolverEtiqueta(Filas& f, int etiqueta) {
    if (etiqueta >= 0 && etiqueta < kEtiquetas) f[static_cast<size_t>(etiqueta)] = -1;
}

// With label 0 on row 2, putting label 3 there turns {2, -1, -1, -1} into {-1, -1, -1, 2}. The
// label's own former row becomes free because its entry is overwritten.
void AsignarEtiqueta(Filas& f, int etiqueta, int fila) {
    if (etiqueta < 0 || etiqueta >= kEtiquetas || fila < 0 || fila >= kFilas) return;
    for (int i = 0; i < kEtiquetas; ++i)
        if (f[static_cast<size_t>(i)] == fila) DevolverEtiqueta(f, i);
    f[static_cast<size_t>(etiqueta)] = static_cast<int16_t>(fila);
}

// The tops must ascend. With {40, 80, 120}, y 39 gives row 0, 40 gives 1, 80 gives 2 and 120 gives
// 3; x equal to bordeCasa still counts as a row.
int FilaSoltada(int x, int y, int bordeCasa, const std::array<int, 3>& topes) {
    if (x > bordeCasa) return -1;
    if (y < topes[0]) return 0;
    if (y < topes[1]) return 1;
    if (y >= topes[2]) return 3;
    return 2;
}

// Items are applied in label order, so when two name the same row the later label keeps it and the
// earlier goes home. An item of -1 does not send its label home.
void CargarFilas(Filas& f, const std::optional<QStringList>& lista) {
    if (!lista) return;
    for (int i = 0; i < kEtiquetas && i < lista->size(); ++i) {
        const int16_t fila = FormasIni::Numero<int16_t>(lista->at(i));
        // a row beyond the four (a hand-edited file) leaves the label where it is
        if (fila >= 0 && fila < kFilas) AsignarEtiqueta(f, i, fila);
    }
}

QStringList ListaFilas(const Filas& f) {
    QStringList l;
    for (int16_t fila : f)
        l << QString::number(fila);
    return l;
}

bool ReferenciaEnUso(int16_t tipo) {
    if (tipo < kPrimerTipo || tipo > kUltimoTipo) return false;
    return (General().UsoReferencia(tipo) & UsoActivo) != 0;
}

// Kinds 1 to 4 map to texts 207 to 210, and kinds 5 to 10 to auxiliary names 1 to 6.
QString NombreReferencia(int16_t tipo) {
    if (tipo >= 1 && tipo <= 4) return Literal::ObtenerTexto(kTextoCliente + tipo - 1);
    if (tipo >= 5 && tipo <= kUltimoTipo) return General().NombreAuxSingular[static_cast<size_t>(tipo - 4)];
    return QString();
}

std::optional<QStringList> ListaAsignada(const QList<int16_t>& asignadas) {
    QStringList l;
    for (int16_t t : asignadas)
        if (ReferenciaEnUso(t)) l << QString::number(t);
    if (l.isEmpty()) return std::nullopt;
    return l;
}

QList<int16_t> RellenarDisponibles(const QList<int16_t>& asignadas) {
    QList<int16_t> l;
    for (int16_t t = kPrimerTipo; t <= kUltimoTipo; ++t)
        if (ReferenciaEnUso(t) && !asignadas.contains(t)) l << t;
    return l;
}

Teclado CargarAsignacion(const std::optional<QStringList>& lista) {
    Teclado t;
    if (lista) {
        for (const QString& item : *lista) {
            const int16_t tipo = FormasIni::Numero<int16_t>(item);
            // a kind asked twice would be typed twice on the keypad for one field
            if (ReferenciaEnUso(tipo) && !t.asignadas.contains(tipo)) t.asignadas << tipo;
        }
    }
    t.disponibles = RellenarDisponibles(t.asignadas);
    return t;
}

int PasarAAsignadas(Teclado& t, int i) {
    if (i < 0 || i >= t.disponibles.size()) return -1;
    t.asignadas << t.disponibles.takeAt(i);
    return int(t.asignadas.size()) - 1;
}

// The available list is rebuilt, not appended to, so the kind returns to its place in numeric
// order. The selection stays at the same index, moves to the new last item when the last was
// removed, and is -1 once the list is empty.
int QuitarAsignada(Teclado& t, int i) {
    if (i < 0 || i >= t.asignadas.size()) return -1;
    t.asignadas.removeAt(i);
    t.disponibles = RellenarDisponibles(t.asignadas);
    if (i < t.asignadas.size()) return i;
    return int(t.asignadas.size()) - 1;
}

// The first item has nowhere to go, so its index comes back unchanged, as does one out of range.
int SubirAsignada(Teclado& t, int i) {
    if (i < 1 || i >= t.asignadas.size()) return i;
    t.asignadas.swapItemsAt(i, i - 1);
    return i - 1;
}

int BajarAsignada(Teclado& t, int i) {
    if (i < 0 || i >= t.asignadas.size() - 1) return i;
    t.asignadas.swapItemsAt(i, i + 1);
    return i + 1;
}

} // namespace AsignacionCodigos
