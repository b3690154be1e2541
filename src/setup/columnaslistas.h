#pragma once
// The columns the operator chooses for the operating screen's lists of past weighings, of
// transits and of memorised vehicles: which boxes a dialog opens checked, which are out of use,
// the captions of the auxiliary references, and what is stored on accept. No window here.
#include <QList>
#include <QString>

struct ConfigGeneral;

namespace ColumnasListas {

enum class Lista { Pesadas, Transitos };

// Boxes of the list: 30 for the weighings (0-29), 25 for the transits (0-24).
int Columnas(Lista lista);
// False when the column's datum is not in use: its box opens unchecked and disabled.
bool Usable(Lista lista, int columna, const ConfigGeneral& g);
// The box of auxiliary reference i (1 to 6), its code box or its name box.
int CasillaAuxiliar(Lista lista, int i, bool nombre);
// The boxes whose captions serve as the templates of the auxiliary ones (code, name).
int CasillaPlantilla(Lista lista, bool nombre);
// plantilla with "@S" replaced by the singular name of auxiliary reference i.
QString TituloAuxiliar(const QString& plantilla, int i, const ConfigGeneral& g);

// The boxes checked on opening: the stored columns in range that are in use.
QList<bool> Marcadas(Lista lista, const ConfigGeneral& g);
// Stores the checked columns in ascending order (none: Empty). Boxes past the list's range
// are ignored.
void Guardar(Lista lista, const QList<bool>& marcadas, ConfigGeneral& g);

// The memorised vehicles.
inline constexpr int kColumnasTaras = 6;
inline constexpr int kTablasTaras = 4;
inline constexpr int kAccesosTaras = 4;
// The reference tables it can show, as the list offers them.
QList<QString> TablasTaras();
// The list position of TablaTarasMem (1 to 4); one out of range opens on the default table.
int PosicionTabla(const ConfigGeneral& g);
// AccesoTarasMem (0 to 3); one out of range opens on the default.
int OpcionAcceso(const ConfigGeneral& g);
QList<bool> MarcadasTaras(const ConfigGeneral& g);
void GuardarTaras(int posicionTabla, int opcionAcceso, const QList<bool>& marcadas, ConfigGeneral& g);

} // namespace ColumnasListas
