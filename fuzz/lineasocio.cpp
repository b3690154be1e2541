// The customer and supplier import file: the first line of the input is the layout, seven
// "position,length" pairs separated by blanks (code, name, address lines 1 to 4, tax number; a
// pair "-" is a column not in use), the rest is the file. Properties:
// - the reader hands out lines without their LF, never longer than its cap, and no
//   more lines than the file has line ends plus one;
// - a field is never longer than its column, never starts or ends with a blank, and is empty
//   for a column not in use;
// - a valid line has a name and a code from 1 to 2147483647 whose digits are the code field.
#include "printing/lineasocio.h"
#include "support/fuzzsupport.h"

#include <QBuffer>
#include <limits>

namespace {

CfgColumnaTexto columna(const QByteArray& par) {
    const QList<QByteArray> partes = par.split(',');
    if (partes.size() != 2) return {};
    return {true, static_cast<int16_t>(partes[0].toShort()), static_cast<int16_t>(partes[1].toShort())};
}

void checkField(const QString& campo, const CfgColumnaTexto& c) {
    if (!c.Usada) FUZZ_CHECK(campo.isEmpty());
    FUZZ_CHECK_MSG(campo.size() <= std::max<int>(c.Longitud, 0), fuzz::show(campo));
    FUZZ_CHECK_MSG(!campo.startsWith(u' ') && !campo.endsWith(u' '), fuzz::show(campo));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray rest = fuzz::bytes(data, size);
    const QList<QByteArray> pares = fuzz::takeLine(rest).split(' ');
    CfgImportarTexto f;
    CfgColumnaTexto* columnas[] = {&f.Codigo,     &f.Nombre,     &f.Direccion1, &f.Direccion2,
                                   &f.Direccion3, &f.Direccion4, &f.NIF};
    for (int i = 0; i < 7; ++i)
        *columnas[i] = i < pares.size() ? columna(pares[i]) : CfgColumnaTexto{};

    QBuffer fichero;
    fichero.setData(rest);
    fichero.open(QIODevice::ReadOnly);
    LectorLineas lector(fichero);
    const qsizetype finales = rest.count('\n');
    qsizetype leidas = 0;
    QByteArray linea;
    while (lector.Siguiente(linea)) {
        ++leidas;
        FUZZ_CHECK(leidas <= finales + 1);
        FUZZ_CHECK(!linea.contains('\n'));
        FUZZ_CHECK(linea.size() <= LectorLineas::kLargoMaximo + 1);

        const LineaSocio l = AnalizarLineaSocio(linea, f);
        const QString nombre = CortarCampo(linea, f.Nombre);
        FUZZ_CHECK(nombre == l.Nombre);
        checkField(l.Nombre, f.Nombre);
        checkField(l.Direccion1, f.Direccion1);
        checkField(l.Direccion2, f.Direccion2);
        checkField(l.Direccion3, f.Direccion3);
        checkField(l.Direccion4, f.Direccion4);
        checkField(l.NIF, f.NIF);
        if (!l.Valida) continue;
        FUZZ_CHECK(!l.Nombre.isEmpty());
        FUZZ_CHECK(l.Codigo >= 1);
        const QString codigo = CortarCampo(linea, f.Codigo);
        qsizetype ceros = 0;
        while (ceros < codigo.size() - 1 && codigo.at(ceros) == u'0')
            ++ceros;
        FUZZ_CHECK_MSG(codigo.mid(ceros) == QString::number(l.Codigo), fuzz::show(codigo));
    }
    FUZZ_CHECK(leidas >= finales);
    return 0;
}
