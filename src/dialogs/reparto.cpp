/*
 * Edits a private copy of the share rows, one cell at a time, against a percentage ceiling and a
 * weight ceiling. Techos and Cargar come first; Editar then checks a typed text and writes the
 * cell with whatever follows from it, CompletarReparto settles the last open share, and Volcar
 * hands the rows back. The ceilings and the load's total are shared by the checks and the
 * conversions, and rows already written are skipped in every sum. Partner lookups use their own
 * recordset, opened by AbrirSocios and reopened after an engine error.
 */
#include "dialogs/reparto.h"

#include "compat/trebuc/vbconv.h"
#include "compat/trebuc/vbformat.h"
#include "data/basedatos.h"
#include "operation/valornumerico.h"
#include "startup/catalogotextos.h"

#include <algorithm>
#include <cmath>

using trebuc::Variant;

namespace {

// A cell as a number: numbers as they are, texts as the screen reads them; false otherwise.
bool numeroDe(const Variant& v, double& n) {
    // n is zeroed before any test, so a caller that ignores the result still reads 0. A Boolean is
    // turned away before isNumeric is asked, so a mark never counts as a number.
    n = 0;
    if (v.type() == Variant::Type::Boolean) return false;
    if (v.isNumeric()) {
        n = v.toDouble();
        return true;
    }
    if (v.type() == Variant::Type::String && TextoNumerico(v.toString())) {
        n = ValorNumerico(v.toString());
        return true;
    }
    return false;
}

// A blank or unreadable cell gives 0 here and so adds nothing to a sum.
double numeroDe(const Variant& v) {
    double n = 0;
    numeroDe(v, n);
    return n;
}

// Only the text "" counts as empty among strings; one made of blanks does not.
bool vacia(const Variant& v) {
    return v.isEmpty() || v.isNull() || (v.type() == Variant::Type::String && v.toString().isEmpty());
}

// CLng and CInt without the overflow error: the sums here stay far inside, and a stray value
// loaded from the table must not end the weighing.
int32_t entero32(double n) {
    // Halves go to the even number, so 2.5 gives 2 and 3.5 gives 4; the clamp must come before the
    // cast, which is undefined for a double out of range.
    return static_cast<int32_t>(std::clamp(trebuc::Vb::roundHalfEven(n), -2147483648.0, 2147483647.0));
}
int16_t entero16(double n) {
    return static_cast<int16_t>(std::clamp(trebuc::Vb::roundHalfEven(n), -32768.0, 32767.0));
}

// Only a Boolean True is a mark. Empty, which Celda gives outside the table, therefore reads as
// not written.
bool escrita(const Variant& v) {
    return v.type() == Variant::Type::Boolean && v.toBool();
}

} // namespace

// The weight comes first in the arguments and the percentage second. Empty is tested on its own so
// that it takes the default whatever numeroDe would make of it. Both ceilings are kept as whole
// numbers.
void Reparto::Techos(const Variant& fal, const Variant& c, int32_t tot) {
    m_total = tot;
    double n = 0;
    m_techoPorcentaje = !c.isEmpty() && numeroDe(c, n) ? entero16(n) : int16_t(100);
    m_techoPeso = !fal.isEmpty() && numeroDe(fal, n) ? entero32(n) : tot;
}

void Reparto::Cargar(const TablaMedias& t) {
    m_filas = t.Filas();
}

void Reparto::Volcar(TablaMedias& t) const {
    int16_t fila = 0;
    t.setNMedia(0, fila);
    for (int16_t j = 0; j < FilasReparto(); ++j)
        for (int16_t i = 0; i < TablaMedias::kColumnas; ++i) {
            // The call gets a copy of j, so nothing it does to its argument can move the loop.
            int16_t r = j;
            t.setMedia(r, i, m_filas[static_cast<size_t>(j)][static_cast<size_t>(i)]);
        }
}

// Both bounds matter: a negative index cast to size_t would become a huge one.
bool Reparto::valida(int16_t fila, int16_t col) const {
    return fila >= 0 && fila < FilasReparto() && col >= 0 && col < TablaMedias::kColumnas;
}

Variant Reparto::Celda(int16_t fila, int16_t col) const {
    return valida(fila, col) ? m_filas[static_cast<size_t>(fila)][static_cast<size_t>(col)] : Variant();
}

// Only the position is checked, not the mark or the ceilings, and the matching percentage or
// weight is not recalculated. The editing methods do both around this call.
bool Reparto::EscribirCelda(int16_t fila, int16_t col, const Variant& v) {
    if (!valida(fila, col)) return false;
    Variant& celda = m_filas[static_cast<size_t>(fila)][static_cast<size_t>(col)];
    if (col == Marca) {
        // the grid hands the mark back as its text
        const bool marca =
            escrita(v) || (v.type() == Variant::Type::String && v.toString() > QStringLiteral(" "));
        celda = Variant(marca);
    } else {
        celda = v;
    }
    return true;
}

bool Reparto::Escrita(int16_t fila) const {
    return escrita(Celda(fila, Columna::Marca));
}

bool Reparto::AgregarFila() {
    if (FilasReparto() >= kMaximoFilas) return false;
    AnadirFila();
    return true;
}

// The four data cells start as "", which vacia takes as missing, so CompletarReparto can fill the
// new row.
int16_t Reparto::AnadirFila() {
    TablaMedias::Fila f;
    for (int16_t i = 0; i < Marca; ++i)
        f[static_cast<size_t>(i)] = Variant(QString());
    f[Marca] = Variant(false);
    m_filas.push_back(f);
    return static_cast<int16_t>(FilasReparto() - 1);
}

// The mark is not looked at; SePuedeBorrar is the question to ask first. Row numbers held for the
// rows below are one too high afterwards.
bool Reparto::BorrarFila(int16_t fila) {
    if (fila < 0 || fila >= FilasReparto()) return false;
    m_filas.erase(m_filas.begin() + fila);
    return true;
}

bool Reparto::SePuedeBorrar(int16_t fila) const {
    return fila >= 0 && fila < FilasReparto() && !Escrita(fila);
}

// Closing has to come first, since CerrarSocios clears the table name set below. For another tipo
// the name stays empty, which BuscarSocio answers with "not found" and no error.
void Reparto::AbrirSocios(const dao::Database& db, int16_t tipo) {
    CerrarSocios();
    if (tipo == 1) {
        m_tablaSocios = QStringLiteral("CLIENTE");
        m_indiceSocios = QStringLiteral("CODCLI");
        m_campoNombre = QStringLiteral("NOMCLI");
    } else if (tipo == 2) {
        m_tablaSocios = QStringLiteral("PROVEE");
        m_indiceSocios = QStringLiteral("CODPRV");
        m_campoNombre = QStringLiteral("NOMPRV");
    } else {
        return;
    }
    m_db = db;
    QString error;
    abrirTablaSocios(error); // a failure is told at the first lookup, which tries again
}

// Seek works only on a table-type recordset with an index set, hence dbOpenTable and setIndex
// together. After a failure m_socios is left as nothing, the state in which BuscarSocio tries to
// open it again.
bool Reparto::abrirTablaSocios(QString& error) {
    try {
        m_socios = m_db.OpenRecordset(m_tablaSocios, dao::dbOpenTable);
        m_socios.setIndex(m_indiceSocios);
        return true;
    } catch (const trebuc::VbError& e) {
        const auto* d = dynamic_cast<const dao::DaoError*>(&e);
        error = TextoErrorBaseDatos(e.numero, d ? d->Description() : QString::fromStdString(e.what()));
        m_socios = dao::Recordset();
        return false;
    }
}

void Reparto::CerrarSocios() {
    if (!m_socios.isNothing()) {
        // An error while closing is swallowed so that the references below are dropped in any
        // case.
        try {
            m_socios.Close();
        } catch (const trebuc::VbError&) {
        }
    }
    m_socios = dao::Recordset();
    m_db = dao::Database();
    m_tablaSocios.clear();
}

bool Reparto::BuscarSocio(double codigo, QString& nombre, QString& error) {
    error.clear();
    if (m_tablaSocios.isEmpty()) return false;
    if (m_socios.isNothing() && !abrirTablaSocios(error)) return false;
    try {
        m_socios.Seek(QStringLiteral("="), Variant(codigo));
        // NoMatch must be asked before the name is read, because a failed Seek leaves no current
        // record.
        if (m_socios.NoMatch()) return false;
        const Variant n = m_socios.Value(m_campoNombre);
        // A partner without a name is still found, with an empty name.
        nombre = n.isNull() || n.isEmpty() ? QString() : n.toString();
        return true;
    } catch (const trebuc::VbError& e) {
        const auto* d = dynamic_cast<const dao::DaoError*>(&e);
        error = TextoErrorBaseDatos(e.numero, d ? d->Description() : QString::fromStdString(e.what()));
        // The recordset is dropped after an engine error, so the next lookup opens a new one.
        m_socios = dao::Recordset();
        return false;
    }
}

bool Reparto::Editar(int16_t fila, int16_t col, const QString& texto, QString& error) {
    error.clear();
    // Written rows are refused before any parsing, with error left empty.
    if (!valida(fila, col) || Escrita(fila)) return false;
    switch (col) {
    case Codigo:
        return editarCodigo(fila, texto, error);
    case Porcentaje:
    case Peso:
        return editarCantidad(fila, col, texto, error);
    default:
        return false;
    }
}

bool Reparto::editarCodigo(int16_t fila, const QString& texto, QString& error) {
    if (!TextoNumerico(texto)) {
        error = Literal::ObtenerTexto(171);
        return false;
    }
    // Nothing is written until the partner is found, so code and name change together. Codes stop
    // at six digits, as the "000000" format shows them: 42 is told as "000042", and 1000000 is
    // refused without a lookup. An engine error keeps its own text; the "not found" text is built
    // only when error is empty.
    const double codigo = ValorNumerico(texto);
    QString nombre;
    if (codigo >= 1000000 || !BuscarSocio(codigo, nombre, error)) {
        if (error.isEmpty())
            error = Literal::ObtenerTexto(174) + QLatin1Char('"') +
                    trebuc::Vb::Format(Variant(codigo), QStringLiteral("000000")) + QStringLiteral("\" ") +
                    Literal::ObtenerTexto(175);
        return false;
    }
    EscribirCelda(fila, Codigo, Variant(entero32(codigo)));
    EscribirCelda(fila, Nombre, Variant(nombre));
    return true;
}

// A blank text leaves valor Empty, and ComprobarCantidad then puts what is left into it. With
// ceilings of 100 % and 2,000, a load of 2,000 and another row at 30 % and 600, a blank percentage
// becomes 70 and its weight 1,400.
bool Reparto::editarCantidad(int16_t fila, int16_t col, const QString& texto, QString& error) {
    const bool esPorcentaje = col == Porcentaje;
    Variant valor;
    if (!texto.trimmed().isEmpty()) {
        if (!TextoNumerico(texto)) {
            error = Literal::ObtenerTexto(171);
            return false;
        }
        valor = Variant(ValorNumerico(texto));
    }
    if (!ComprobarCantidad(valor, col, esPorcentaje ? m_techoPorcentaje : m_techoPeso, fila)) {
        error = Literal::ObtenerTexto(esPorcentaje ? 172 : 173);
        return false;
    }
    // The cell is written before the conversion because pesoDePorcentaje asks completa(), which
    // sums the column with this row included. In the other direction the percentage is not
    // rounded: 500 of 2,000 is 25.
    const double v = valor.toDouble();
    EscribirCelda(fila, col, Variant(v));
    // nothing to divide by: a weight is 0 % of nothing
    if (esPorcentaje)
        EscribirCelda(fila, Peso, Variant(pesoDePorcentaje(fila, v)));
    else
        EscribirCelda(fila, Porcentaje, Variant(m_total == 0 ? 0.0 : v * 100.0 / m_total));
    return true;
}

// A salvo of -1 matches no row, so every unwritten row is summed.
double Reparto::suma(int16_t col, int16_t salvo) const {
    double s = 0;
    for (int16_t j = 0; j < FilasReparto(); ++j)
        if (j != salvo && !Escrita(j)) s += numeroDe(Celda(j, col));
    return s;
}

// The tolerance lets percentages derived from weights, which may add up to a hair under the
// ceiling, still count as complete. A table with no rows is never complete.
bool Reparto::completa() const {
    return FilasReparto() > 0 && suma(Porcentaje, -1) >= m_techoPorcentaje - kHolgura;
}

double Reparto::pesoDePorcentaje(int16_t fila, double pc) const {
    // Shares are whole units of weight. The row whose percentage completes what is still to
    // share takes the weight left, so that 50, 30 and 20 % of 24,263 are 12,132, 7,279 and
    // 4,852 and never a unit more than the load.
    const double resto = m_techoPeso - suma(Peso, fila);
    // Rounded by itself, the 20 % above would be 4,852.6 and so 4,853, one unit too many; taking
    // the rest gives 4,852. When the other rows leave no weight, the plain rounding below is used.
    if (completa() && resto > 0) return resto;
    return trebuc::Vb::roundHalfEven(pc * m_total / 100.0);
}

bool Reparto::ComprobarCantidad(Variant& valor, int16_t col, int32_t limite, int16_t fila) const {
    float s = 0;
    for (int16_t j = 0; j < FilasReparto(); ++j) {
        if (j == fila || Escrita(j)) continue;
        double n = 0;
        if (numeroDe(Celda(j, col), n)) s = static_cast<float>(s + n);
    }
    double n = 0;
    // The amount is rounded to a whole number for the test only, so 0.4 counts as 0 and is
    // refused, while valor keeps what was typed.
    if (numeroDe(valor, n)) {
        const int32_t v = entero32(n);
        return s + static_cast<double>(v) <= limite && v != 0;
    }
    // The caller reads the amount back through valor.
    valor = Variant(static_cast<double>(limite) - static_cast<double>(s));
    return true;
}

// The other unwritten rows are summed first and row fila is added last, if it holds a number. With
// a ceiling of 1,000 and weights 400 and 350 the answer is 250; it goes below zero when the shares
// exceed the ceiling.
int32_t Reparto::Pendiente(int16_t fila) const {
    int32_t s = 0;
    for (int16_t j = 0; j < FilasReparto(); ++j) {
        if (j == fila || Escrita(j)) continue;
        s = entero32(s + numeroDe(Celda(j, Peso)));
    }
    double n = 0;
    if (valida(fila, Peso) && !Escrita(fila) && numeroDe(Celda(fila, Peso), n)) s = entero32(s + entero32(n));
    return entero32(static_cast<double>(m_techoPeso) - s);
}

bool Reparto::CompletarReparto(QString& error) {
    error.clear();
    // ultima ends as the last row lacking a value, or -1, which makes suma leave no row out;
    // sinEscribir ends as the last unwritten row, complete or not.
    int16_t incompletas = 0, ultima = -1, sinEscribir = -1;
    int16_t porcentaje = 0;
    int32_t peso = 0;
    for (int16_t j = 0; j < FilasReparto(); ++j) {
        // a written share was taken from what is still to share already
        if (Escrita(j)) continue;
        sinEscribir = j;
        if (vacia(Celda(j, Porcentaje)) || vacia(Celda(j, Peso))) {
            ++incompletas;
            ultima = j;
            continue;
        }
        porcentaje = entero16(porcentaje + numeroDe(Celda(j, Porcentaje)));
        peso = entero32(peso + numeroDe(Celda(j, Peso)));
    }
    // With two open rows there is no telling how the rest divides between them; error stays empty.
    if (incompletas > 1) return false;
    // the shares may never take more than is still to share
    if (suma(Porcentaje, ultima) > m_techoPorcentaje + kHolgura) {
        error = Literal::ObtenerTexto(172);
        return false;
    }
    if (suma(Peso, ultima) > m_techoPeso + kHolgura) {
        error = Literal::ObtenerTexto(173);
        return false;
    }
    if (incompletas == 1) {
        // Both cells are overwritten, even if one of them held a value: beside a row of 30 % and
        // 600, ceilings of 100 and 2,000 leave 70 and 1,400.
        EscribirCelda(ultima, Porcentaje, Variant(static_cast<double>(m_techoPorcentaje - porcentaje)));
        EscribirCelda(ultima, Peso, Variant(static_cast<double>(m_techoPeso) - peso));
    } else if (completa() && sinEscribir >= 0) {
        // every percentage given: the last share takes the weight the others leave
        EscribirCelda(sinEscribir, Peso, Variant(m_techoPeso - suma(Peso, sinEscribir)));
    }
    // When every row is written sinEscribir is -1, the cell reads as 0 and the table passes.
    if (numeroDe(Celda(incompletas == 1 ? ultima : sinEscribir, Peso)) < 0) {
        error = Literal::ObtenerTexto(173);
        return false;
    }
    return true;
}

// With three rows, -1 gives row 0 and 9 gives 3, the new-row line.
int16_t Reparto::FilaInicial(int16_t ix) const {
    return std::min<int16_t>(std::max<int16_t>(ix, 0), FilasReparto());
}

int16_t Reparto::ColumnaInicial(int16_t ix) const {
    return FilaInicial(ix) < FilasReparto() ? Porcentaje : Codigo;
}

// An empty table gives -1 for the new-row line.
int16_t Reparto::FilaElegida(int16_t actual) const {
    return actual >= FilasReparto() ? static_cast<int16_t>(FilasReparto() - 1) : actual;
}

// Entering the name from the left goes on to the percentage; coming back from the weight lands on
// the code.
int16_t Reparto::ColumnaAlEntrar(int16_t col, int16_t anterior) {
    if (col != Nombre) return col;
    return anterior <= Nombre ? Porcentaje : Codigo;
}
