#pragma once
// Jet files of the older product read through mdbtools' library: read only, one table at a
// time, values taken as the library renders them (dates in ISO form, numbers in the C locale,
// texts in UTF-8) and turned back into typed values. Binary and OLE columns read as Null.
// The library runs in a child process (mirvex-lectormdb): a damaged file that crashes it or
// holds it for ever is the engine's error 3343, and the program goes on.
#include "data/lectorbaseantigua.h"

#include <QByteArray>

// A value as the library renders it, back in its column's type (DAO numbers); Null for a
// text that does not read as that type, and for the types that are not read.
trebuc::Variant ValorJet(int16_t tipo, const QByteArray& texto);

// How long the child may go without a byte before it is taken as lost in a damaged file
// (a minute unless set).
void setEsperaLectorMdb(int ms);

class LectorMdb : public LectorBaseAntigua {
public:
    LectorMdb();
    ~LectorMdb() override;
    LectorMdb(const LectorMdb&) = delete;
    LectorMdb& operator=(const LectorMdb&) = delete;

    void Abrir(const QString& ruta) override;
    void Cerrar() override;
    bool Abierto() const override { return m_abierto; }
    QStringList Tablas() const override;
    std::unique_ptr<TablaAntigua> AbrirTabla(const QString& nombre) override;

private:
    bool m_abierto = false;
    QString m_ruta;
    QStringList m_tablas;
};
