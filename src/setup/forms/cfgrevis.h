#pragma once
// cfgRevis and cfgtrans: the visible columns of the operating screen's lists of past weighings
// and of transits. Accepting (or Ver) stores the checked columns and writes section GENERAL at
// once; cancelling or the close box writes nothing.
#include "setup/columnaslistas.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QPushButton;

class DialogoColumnas : public QDialog {
    Q_OBJECT
public:
    // The answer: 0 cancelled, 1 accepted, 2 accepted with Ver.
    int Resultado() const { return m_resultado; }

    QList<QCheckBox*> VerT;
    QPushButton* Aceptar = nullptr;
    QPushButton* Cancelar = nullptr;
    QPushButton* Ver = nullptr; // only on the transits

protected:
    // textos: catalogue number of each box's caption; plantillas: of the auxiliary templates.
    DialogoColumnas(ColumnasListas::Lista lista, const QString& grupo, const QList<int>& textos,
                    int plantillaCodigo, int plantillaNombre, int textoAceptar, int textoCancelar,
                    int textoVer, QWidget* parent);

private:
    void Guardar(int resultado);

    ColumnasListas::Lista m_lista;
    int m_resultado = 0;
};

class cfgRevis : public DialogoColumnas {
    Q_OBJECT
public:
    explicit cfgRevis(QWidget* parent = nullptr);
};

class cfgtrans : public DialogoColumnas {
    Q_OBJECT
public:
    explicit cfgtrans(QWidget* parent = nullptr);
    // Shown modally with its right edge at xx + ww and its bottom 27 px above yy.
    static int Editar(int xx, int yy, int ww, QWidget* parent = nullptr);
};
