#pragma once
// Type-ahead on a pair of line edits: every change of the name box asks the master-data
// service to complete the name typed so far and shows the code in the code box. It keeps the
// typed length between changes and starts the service's table of its kind for as long as it
// lives (the service must outlive it).
#include "ui/toolkit/lineedittextbox.h"

#include <QObject>
#include <cstdint>

class QLineEdit;
class SvrDat;

class TypeAhead : public QObject {
    Q_OBJECT
public:
    TypeAhead(SvrDat& servicio, int16_t tipo, QLineEdit* codigo, QLineEdit* nombre, QObject* parent = nullptr);
    ~TypeAhead() override;

    // The typed length, when the owner puts a text of its own into the name box.
    void reset(int16_t tecleado = 0) { m_tecleado = tecleado; }
    int16_t tecleado() const { return m_tecleado; }

private:
    void cambio();

    SvrDat& m_servicio;
    int16_t m_tipo;
    bool m_iniciado;
    int16_t m_tecleado = 0;
    LineEditTextBox m_codigo;
    LineEditTextBox m_nombre;
};
