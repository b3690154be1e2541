#pragma once
// The pages of the touch reference picker, with no widget: nine rows of one reference kind by
// name, moved one row per press. The rows are read as they are shown, never the whole list.
// Also what a focus change does in touch mode.
#include "compat/dao/dao.h"

#include <QList>
#include <QString>
#include <cstdint>

class SvrDat;

class PaginadoTouch {
public:
    static constexpr int kFilas = 9;

    struct Referente {
        int32_t codigo = 0;
        QString nombre;
    };

    // The list of kind t from the service; the first page.
    PaginadoTouch(SvrDat& servicio, int16_t t);

    int Primera() const { return m_primera; }
    bool PuedeSubir() const { return m_primera > 0; }
    bool PuedeBajar() const { return m_hayMas; }
    // The rows shown, at most nine.
    const QList<Referente>& Filas() const { return m_filas; }
    // One row up or down; nothing past either end.
    void Subir();
    void Bajar();
    // The code as the picker hands it to its owner: six digits.
    static QString Codigo6(int32_t codigo);

private:
    void leer();

    dao::Recordset m_rs;
    int m_primera = 0;
    bool m_hayMas = false;
    bool m_vacia = true;
    QList<Referente> m_filas;
};

// What a focus change on field ix of the ring does in touch mode.
enum class AccionFoco { Nada, Teclado, Selector };
AccionFoco DecidirFoco(int16_t ix, bool touch, bool tecladoDatos);
