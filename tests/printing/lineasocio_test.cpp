/*
 * Checks the steps that turn a text file with fixed columns into customer records. LectorLineas
 * splits a device into raw byte lines, CortarCampo cuts one column out of a line and decodes it,
 * and AnalizarLineaSocio applies a whole layout and says whether the line is usable. Columns are
 * counted in bytes before decoding, so the test data are byte arrays.
 */
#include "printing/lineasocio.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

// Each column is whether it is used, its first position counted from 1, and its width. They follow
// on without gaps: 1 to 6, 7 to 36, 37 to 66 and 67 to 76. Direccion2 is not set, so it comes out
// empty.
CfgImportarTexto defecto() {
    CfgImportarTexto f;
    f.Extension = QStringLiteral("TXT");
    f.Codigo = {true, 1, 6};
    f.Nombre = {true, 7, 30};
    f.Direccion1 = {true, 37, 30};
    f.NIF = {true, 67, 10};
    return f;
}

// Pads each field to its width in defecto(), so the two must change together. leftJustified does
// not cut, so an overlong value would push the later fields out of their columns.
QByteArray linea(const QByteArray& codigo, const QByteArray& nombre, const QByteArray& dir1 = {},
                 const QByteArray& nif = {}) {
    return codigo.leftJustified(6, ' ') + nombre.leftJustified(30, ' ') + dir1.leftJustified(30, ' ') + nif;
}

QList<QByteArray> lineas(const QByteArray& contenido) {
    QBuffer b;
    b.setData(contenido);
    b.open(QIODevice::ReadOnly);
    LectorLineas lector(b);
    QList<QByteArray> out;
    // The same array is handed in for every line, and the loop ends when Siguiente returns false.
    QByteArray l;
    while (lector.Siguiente(l))
        out << l;
    return out;
}

} // namespace

TEST(CortarCampoTest, TakesTheColumnsTrimsAndDecodes) {
    // The literal with \xD1 is broken in two because C is a hex digit and would be read as part of
    // the escape.
    struct Caso {
        const char* linea;
        CfgColumnaTexto columna;
        QString esperado;
    } casos[] = {
        {"000042GARCIA", {true, 1, 6}, "000042"},
        {"000042GARCIA", {true, 7, 30}, "GARCIA"}, // the line ends before the column does
        {"000042   ANA   ", {true, 7, 9}, "ANA"},  // blanks cut at both ends
        {"000042", {true, 7, 30}, ""},             // beyond the line's end
        {"000042GARCIA", {false, 1, 6}, ""},       // not in use
        {"000042GARCIA", {true, 0, 0}, ""},        // no columns
        {"AB\xD1"
         "C",
         {true, 1, 4},
         QStringLiteral("ABÑC")}, // Windows-1252
        {"AB\x80", {true, 3, 1}, QStringLiteral("€")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linea);
        EXPECT_EQ(CortarCampo(QByteArray(c.linea), c.columna), c.esperado);
    }
}

TEST(AnalizarLineaSocioTest, TheDefaultLayoutCutsEveryField) {
    const LineaSocio l =
        AnalizarLineaSocio(linea("000042", "GARCIA LOPEZ", "CALLE MAYOR 1", "B12345678"), defecto());
    EXPECT_TRUE(l.Valida);
    EXPECT_EQ(l.Codigo, 42);
    EXPECT_EQ(l.Nombre, "GARCIA LOPEZ");
    EXPECT_EQ(l.Direccion1, "CALLE MAYOR 1");
    EXPECT_EQ(l.Direccion2, "");
    EXPECT_EQ(l.NIF, "B12345678");
}

TEST(AnalizarLineaSocioTest, OnlyAWholePositiveCodeThatFitsAndANameMakeALineValid) {
    CfgImportarTexto f = defecto();
    // Twelve columns instead of six, so that codes beyond the range of an int32_t reach the parser
    // whole and are not cut to something that fits.
    f.Codigo = {true, 1, 12};
    f.Nombre = {true, 13, 10};
    // A code that is refused gives 0, but a good code with a blank name keeps its 42 while the
    // line is invalid. Callers must therefore look at Valida, not at Codigo. The largest code
    // accepted is 2147483647; one more is refused and does not wrap round.
    struct Caso {
        const char* codigo;
        const char* nombre;
        bool valida;
        int32_t valor;
    } casos[] = {
        {"000042", "ANA", true, 42},
        {" 42", "ANA", true, 42},
        {"2147483647", "ANA", true, 2147483647},
        {"12A456", "ANA", false, 0},
        {"000042", "", false, 42}, // an all-blank name
        {"0", "ANA", false, 0},
        {"-5", "ANA", false, 0},
        {"12.5", "ANA", false, 0}, // never customer 12
        {"+7", "ANA", false, 0},
        {"1e3", "ANA", false, 0},
        {"2147483648", "ANA", false, 0}, // does not fit the code column
        {"999999999999", "ANA", false, 0},
        {"", "", false, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + "|" + c.nombre);
        const QByteArray texto = QByteArray(c.codigo).leftJustified(12, ' ') + QByteArray(c.nombre);
        const LineaSocio l = AnalizarLineaSocio(texto, f);
        EXPECT_EQ(l.Valida, c.valida);
        EXPECT_EQ(l.Codigo, c.valor);
    }
}

TEST(LectorLineasTest, LinesEndAtCrLfOrLf) {
    // A line end closes a line and does not open another, so "A\r\nB\r\n" is two lines, empty
    // content is none and a lone CRLF is one empty line.
    struct Caso {
        QByteArray contenido;
        QList<QByteArray> esperado;
    } casos[] = {
        {"A\r\nB\r\n", {"A", "B"}},     {"A\r\nB\r\n\r\n", {"A", "B", ""}}, // the empty last line is a line
        {"A\r\nB", {"A", "B"}},                                             // a last line without its end
        {"A\nB\nC\n", {"A", "B", "C"}}, {"A\r\n\nB", {"A", "", "B"}},       {"", {}}, {"\r\n", {""}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.contenido.toStdString());
        EXPECT_EQ(lineas(c.contenido), c.esperado);
    }
}

TEST(LectorLineasTest, AnOverlongLineIsCutAndTheNextOneStillRead) {
    // Three times the limit, so the reader meets the excess more than once before it finds the
    // line's end.
    const QByteArray larga(LectorLineas::kLargoMaximo * 3, 'x');
    const QList<QByteArray> l = lineas(larga + "\r\nB\r\n");
    // The excess is dropped and not returned as further lines, which would be taken for records of
    // their own.
    ASSERT_EQ(l.size(), 2);
    EXPECT_LE(l[0].size(), LectorLineas::kLargoMaximo + 1);
    EXPECT_GE(l[0].size(), 32767 + 32767);
    EXPECT_EQ(l[1], "B");
}
