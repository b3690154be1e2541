#pragma once
// The windows a browse form opens for its rows (record editors and weighings viewers) as the
// browse form sees them, and the registry that keeps them. The windows themselves live with
// the forms; they are reached only through these interfaces, so the registry and its rules
// are tested without a window.
#include "compat/dao/recordset.h"
#include "compat/trebuc/variant.h"

#include <QList>
#include <QMap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>

// A window opened for one row of a browse form.
class HijoBrowse {
public:
    virtual ~HijoBrowse() = default;
    // The code of the row it was opened for (an editor of a new row: as it stands now).
    virtual trebuc::Variant Codigo() const = 0;
    virtual QPoint Posicion() const = 0;
    virtual QSize Tamano() const = 0;
    virtual void Mover(const QPoint& p) = 0;
    // To the front, with the focus.
    virtual void Traer() = 0;
    // Closes it; an editor drops what was not stored, without asking.
    virtual void Cerrar() = 0;
};

// A record editor: WhoAmI begins a new row (nw) or edits r's current row, and shows it.
class EditorHijo : public HijoBrowse {
public:
    virtual void WhoAmI(bool nw, const dao::Recordset& r) = 0;
};

// A weighings viewer of one reference (tpo: the reference kind) or vehicle; Mostrar shows it.
class VisorHijo : public HijoBrowse {
public:
    virtual void Referente(const trebuc::Variant& Cod, const QString& Nom, int16_t tpo) = 0;
    virtual void Mostrar() = 0;
};

// The columns of a stored row that a browse form seeks again (code, name, reference codes).
using ValoresFila = QMap<QString, trebuc::Variant>;

// What a child calls on the browse form that opened it.
class AmoHijos {
public:
    virtual ~AmoHijos() = default;
    // The child f is closing: e 0 an editor, 1 a viewer (forms with one list of children take
    // either); a window the form does not hold changes nothing.
    virtual void MeElimino(int16_t e, HijoBrowse* f) = 0;
    // An editor has stored a row with these values; the form moves to it.
    virtual void RefrescoRemto(const ValoresFila& fila) = 0;
};

// The open browse form of a reference kind (2 suppliers, 3 products, 11 vehicles, ...), which
// a closing viewer tells; nullptr when that form is not open.
AmoHijos* BrowseDeTipo(int16_t tipo);
void RegistrarBrowse(int16_t tipo, AmoHijos* amo);
// Forgets amo for every kind it was registered for.
void QuitarBrowse(AmoHijos* amo);

// Open children in the order they were opened, each with the code it was opened for.
class RegistroHijos {
public:
    // preguntar: a child of a row is found by asking each child its Codigo (one list of
    // editors and viewers); otherwise by the code it was registered with.
    explicit RegistroHijos(bool preguntar = false) : m_preguntar(preguntar) {}

    void Agregar(HijoBrowse* f, const trebuc::Variant& codigo = trebuc::Variant());
    // Removes the first entry that is f itself; false when f is not there.
    bool Quitar(HijoBrowse* f);
    // The first child of the row with that code; nullptr when none. A code that is Null,
    // Empty or 0 (a new row's) matches nothing.
    HijoBrowse* Buscar(const trebuc::Variant& codigo) const;
    bool Contiene(HijoBrowse* f) const;

    int Cuenta() const { return static_cast<int>(m_entradas.size()); }
    bool Vacio() const { return m_entradas.isEmpty(); }
    HijoBrowse* Ultimo() const { return m_entradas.isEmpty() ? nullptr : m_entradas.last().ventana; }
    QList<HijoBrowse*> Ventanas() const;

    // Closes every child, first to last. A child that is still listed after it was asked to
    // close is dropped, so this always ends.
    void CerrarTodos();

private:
    struct Entrada {
        HijoBrowse* ventana = nullptr;
        trebuc::Variant codigo;
    };
    bool m_preguntar;
    QList<Entrada> m_entradas;
};

// Where a new child goes. Editors of suppliers and products: the first centred on the screen,
// each further one paso pixels right of and below the last one listed. Otherwise the first
// keeps its own place and each further one moves paso from the last.
QPoint PosicionCentrada(const QSize& ventana, const QRect& pantalla);
QPoint PosicionEnCascada(const RegistroHijos& registro, const QPoint& propia, int paso);
