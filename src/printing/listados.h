#pragma once
// The rules of the general listing window: the report formulas its choices give, the two
// grouping levels, and how the code boxes pass the focus on.
#include "masterdata/listadomaestro.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

struct OpcionesListado {
    bool chkDd = false, chkHt = false;
    QDate FchDd, FchHt;
    // Code boxes as typed, rows 1 customers, 2 suppliers, 3 products, 4 transporters (0 unused).
    std::array<QString, 5> txDd, txHt;
    int EoS = 0;     // 0 all, 1 entries only, 2 exits only
    int Agrup1 = -1; // chosen option of each level, -1 none
    int Agrup2 = -1;
};

// The grouping key of an option: 0 months is 12, 1 to 10 the reference kinds, none 0.
int ClaveAgrupacion(int opcion);

// Formulas 0 to 14, "dpr=2" ... "kyG2=0".
QStringList FormulasListado(const OpcionesListado& o, int16_t decimalesPrecio, int16_t decimalesImporte);

// The general listing: GENERAL.RPT in the program folder over the database, formulas 0 to 14
// from the choices and the texts of GeneralRPT from 15, shown in the preview.
PeticionInforme PeticionListadoGeneral(const OpcionesListado& o);

// The two levels of grouping options. A level-1 choice shows level 2 and disables the same
// option there; pressing a chosen option again clears it.
class AgrupacionListado {
public:
    static constexpr int kOpciones = 11;

    void PulsarNivel1(int opcion);
    void PulsarNivel2(int opcion);
    int Nivel1() const { return m_nivel1; }
    int Nivel2() const { return m_nivel2; }
    bool Nivel2Visible() const { return m_nivel2Visible; }
    bool Nivel2Habilitada(int opcion) const { return opcion != m_deshabilitada; }

private:
    int m_nivel1 = -1;
    int m_nivel2 = -1;
    bool m_nivel2Visible = false;
    int m_deshabilitada = -1;
};

// A code box: row 1 to 4, the lower (false) or the upper (true) one.
struct CajaCodigo {
    int fila = 1;
    bool superior = false;
    bool operator==(const CajaCodigo&) const = default;
};

enum class TeclaCaja { Intro, Arriba, Abajo, Izquierda, Derecha };

// Where the focus goes on a key in a code box (cursor: the caret's place in its text of
// largo characters); nothing when the key stays in the box.
std::optional<CajaCodigo> MoverCaja(CajaCodigo caja, TeclaCaja tecla, int cursor, int largo);
