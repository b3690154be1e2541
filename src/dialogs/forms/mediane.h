#pragma once
// Mediane: the split editor. A grid of up to 8 shares (code, partner name, percentage, weight,
// written mark) and a last line for a new one, edited against what is still to share; shown
// over its owner, which stays disabled while the owner's timers keep running, until Accept or
// Cancel. The screen's view answers VistaOperativa::EditarMedias with Mediane::EditarMedias.
#include "compat/trebuc/variant.h"
#include "dialogs/reparto.h"
#include "ui/toolkit/clienteteclado.h"

#include <QDialog>
#include <cstdint>

class QLabel;
class QPushButton;
class QTableView;
class TablaMedias;
class ModeloReparto;
class RejillaReparto;

class Mediane : public QDialog, public ClienteTeclado {
    Q_OBJECT
public:
    // The limits of the next EditarTodo: fal kg and c % still to share of a net of tot kg.
    static void Techos(const trebuc::Variant& fal, const trebuc::Variant& c, int32_t tot);
    // Shows Arr for editing over amo from row ix and waits. True when accepted: Arr then holds
    // the edited rows (none: empty) and ix the cursor's row. Arr and ix stay as they were
    // otherwise.
    static bool EditarTodo(QWidget* amo, TablaMedias& Arr, int16_t& ix);
    // Techos then EditarTodo, as the operating screen asks for the shares.
    static bool EditarMedias(QWidget* amo, TablaMedias& tabla, int16_t& ix, int32_t falta,
                             const trebuc::Variant& pc, int32_t neto);
    // The dialog while it is open; nullptr otherwise.
    static Mediane* Abierto();

    explicit Mediane(QWidget* parent = nullptr);
    ~Mediane() override;

    // The keyboard's client: the keys go to the grid; the dialog keeps no other target.
    void setConTeclado(bool X) override { (void)X; }
    QWidget* hWndCpo() const override;

    // The buttons' actions (and F4, Esc, F6, F8).
    void Aceptar();
    void Cancelar();
    void Buscar();
    void Borrar();

    const Reparto& Datos() const { return m_reparto; }
    bool Aceptado() const { return m_aceptado; }

    // The controls, named as on the design.
    QTableView* Rejilla = nullptr;
    QLabel* lbTot = nullptr;
    QLabel* PesoTot = nullptr;
    QLabel* lbPend = nullptr;
    QLabel* PesoPend = nullptr;
    QPushButton* Acepto = nullptr;
    QPushButton* CmdCan = nullptr;
    QPushButton* CmdBusca = nullptr;
    QPushButton* CmdDel = nullptr;

Q_SIGNALS:
    void Cerrado();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    friend class ModeloReparto;
    // A cell typed into the grid: true when taken.
    bool escribir(int16_t fila, int16_t col, const QString& texto);
    void cargar(const TablaMedias& Arr, int16_t ix);
    void mostrarPendiente(int16_t fila);
    void mostrarError(const QString& texto);
    void irA(int16_t fila, int16_t col);
    int16_t filaActual() const;
    int16_t columnaActual() const;
    bool enRejilla(QObject* o) const;
    void cerrarReparto();

    Reparto m_reparto;
    ModeloReparto* m_modelo = nullptr;
    RejillaReparto* m_rejilla = nullptr;
    QWidget* m_amo = nullptr;
    bool m_aceptado = false;
    bool m_moviendo = false;
    int16_t m_columnaAnterior = 0;
};
