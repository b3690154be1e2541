// The older-database import's reader over any file the operator picks: the input is the file.
// The library reads it in a child process; whatever the file holds, this process gets either
// the engine's error or tables whose rows hold values of their columns' types. Properties:
// - an error is 3343 (no database, or one the library could not get through) or 3078;
// - the tables listed can be opened, or give one of those errors;
// - every value is Null or of its column's type.
#include "compat/dao/daoconstants.h"
#include "compat/dao/daoerror.h"
#include "data/lectormdb.h"
#include "support/fuzzsupport.h"

namespace {

// A damaged file may make the library loop; rows past these are not read.
constexpr int kMaxTablas = 8;
constexpr int kMaxFilas = 2000;

bool tipoDe(const trebuc::Variant& v, int16_t tipo) {
    if (v.isNull()) return true;
    switch (tipo) {
    case dao::dbBoolean: return v.type() == trebuc::Variant::Type::Boolean;
    case dao::dbByte:
    case dao::dbInteger: return v.type() == trebuc::Variant::Type::Integer;
    case dao::dbLong: return v.type() == trebuc::Variant::Type::Long;
    case dao::dbSingle: return v.type() == trebuc::Variant::Type::Single;
    case dao::dbCurrency:
    case dao::dbDouble: return v.type() == trebuc::Variant::Type::Double;
    case dao::dbDate: return v.type() == trebuc::Variant::Type::Date;
    case dao::dbText:
    case dao::dbMemo: return v.type() == trebuc::Variant::Type::String;
    default: return false;
    }
}

void checkError(const dao::DaoError& e) {
    FUZZ_CHECK_MSG(e.Number() == dao::errUnrecognizedFormat || e.Number() == dao::errNoSuchTable,
                   QString::number(e.Number()) + " " + e.Description());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool iniciado = [] {
        setEsperaLectorMdb(3000);
        return true;
    }();
    (void)iniciado;
    fuzz::clearFolder();
    const QString ruta = fuzz::writeFile(QStringLiteral("antigua.mdb"), fuzz::bytes(data, size));
    LectorMdb lector;
    try {
        lector.Abrir(ruta);
    } catch (const dao::DaoError& e) {
        checkError(e);
        FUZZ_CHECK(!lector.Abierto());
        return 0;
    }
    const QStringList tablas = lector.Tablas();
    for (qsizetype i = 0; i < tablas.size() && i < kMaxTablas; ++i) {
        try {
            std::unique_ptr<TablaAntigua> t = lector.AbrirTabla(tablas[i]);
            for (int fila = 0; fila < kMaxFilas && t->Siguiente(); ++fila) {
                for (int c = 0; c < static_cast<int>(t->Campos().size()); ++c)
                    FUZZ_CHECK_MSG(tipoDe(t->Valor(c), t->Campos()[c].tipo), t->Campos()[c].nombre);
            }
        } catch (const dao::DaoError& e) {
            checkError(e);
        }
    }
    return 0;
}
