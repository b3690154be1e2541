#pragma once
// The list of the active series' completed weighings, newest first: the operator picks one to
// correct (Intro, Enter, double click) or to print again (R), or leaves (Esc). Rows are read as
// they are shown.
#include "compat/dao/database.h"

#include <QDialog>
#include <cstdint>

class QFrame;
class QLabel;
class QTableView;
class QueryModel;
class ShapeControl;
class flatButt;
namespace zumbel {
class Boton;
}

class Revisar : public QDialog {
    Q_OBJECT
public:
    // Shows the list modally on the program's database; the chosen weighing's ID with m its
    // action (1 edit, 2 print), or 0 with m 0.
    static int32_t Seleccion(int16_t& m, QWidget* amo = nullptr);

    explicit Revisar(QWidget* amo = nullptr);
    ~Revisar() override;
    // Reads the list from db and lays the form out on the screen.
    void ConstruirLista(const dao::Database& db);
    int16_t Accion() const { return m_accion; }
    // The current row's ID when an action was chosen, else 0.
    int32_t Resultado() const;

    QTableView* Grilla() const { return m_grilla; }
    QueryModel* Modelo() const { return m_modelo; }
    zumbel::Boton* Editar() const { return m_editar; }
    zumbel::Boton* Imprimir() const { return m_imprimir; }
    zumbel::Boton* Salir() const { return m_salir; }
    // The round flat arrows: the frames that take the mouse.
    QFrame* frArr() const { return m_frArr; }
    QFrame* frAba() const { return m_frAba; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void elegir(int16_t accion);
    void mover(int paso);
    void colocarBotones();

    QWidget* m_panel = nullptr;
    QLabel* m_titulo = nullptr;
    QTableView* m_grilla = nullptr;
    QueryModel* m_modelo = nullptr;
    QFrame* m_frArr = nullptr;
    QFrame* m_frAba = nullptr;
    ShapeControl* m_shArr = nullptr;
    ShapeControl* m_shAba = nullptr;
    QLabel* m_imArr = nullptr;
    QLabel* m_imAba = nullptr;
    flatButt* m_arriba = nullptr;
    flatButt* m_abajo = nullptr;
    zumbel::Boton* m_editar = nullptr;
    zumbel::Boton* m_imprimir = nullptr;
    zumbel::Boton* m_salir = nullptr;
    int16_t m_accion = 0;
};
