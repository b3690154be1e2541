#pragma once
// Optional group of an indicator driver whose device keeps weighings in its memory (the IE-152):
// the download dialog fetches and erases them through it.
#include "devices/canalcomunicacion.h"

#include <QString>
#include <cstdint>

// The receiver of a download: one ExplotarPesada per stored weighing, then one with s empty
// (res not 0 ends it with an error); the erasure ends with Respuesta1.
class DestinoPesadas : public ClienteCanal {
public:
    virtual void ExplotarPesada(const QString& s, int16_t res) = 0;
    void Respuesta2(const QString&, int16_t) override {}
};

class MemoriaDePesadas {
public:
    virtual ~MemoriaDePesadas() = default;
    virtual void RecuPesadas(DestinoPesadas* amo) = 0;
    virtual void BorrarPesadas(DestinoPesadas* amo) = 0;
};
