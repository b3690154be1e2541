// Report templates: any bytes are read or refused with the line of the fault. Properties:
// - a refusal names a line within the file;
// - an accepted template has a source and columns of 1 to 200 characters aligned I, C or D,
//   and every operator of its conditions is one of =, <, <=, >, >=.
#include "compat/report/plantillainforme.h"
#include "support/fuzzsupport.h"

#include <QRegularExpression>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = fuzz::bytes(data, size);
    report::PlantillaInforme p;
    QString error;
    if (!report::LeerPlantilla(bytes, p, error)) {
        static const QRegularExpression forma(QStringLiteral("^line (\\d+): "));
        const QRegularExpressionMatch m = forma.match(error);
        FUZZ_CHECK_MSG(m.hasMatch(), error);
        FUZZ_CHECK_MSG(m.captured(1).toLongLong() <= bytes.count('\n') + 1, error);
        return 0;
    }
    FUZZ_CHECK(!p.origen.isEmpty());
    FUZZ_CHECK(!p.columnas.isEmpty());
    for (const report::ColumnaInforme& c : p.columnas) {
        FUZZ_CHECK(c.ancho >= 1 && c.ancho <= 200);
        FUZZ_CHECK(c.alineacion == u'I' || c.alineacion == u'C' || c.alineacion == u'D');
        FUZZ_CHECK(!c.fuentes.isEmpty());
    }
    static const QStringList operadores{"=", "<", "<=", ">", ">="};
    for (const report::CondicionDatos& c : p.condiciones) {
        FUZZ_CHECK_MSG(operadores.contains(c.operador), c.operador);
        FUZZ_CHECK(c.formula.isEmpty() != c.otraColumna.isEmpty());
    }
    return 0;
}
