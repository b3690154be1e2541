/*
 * Turns ticket mask text into an editable list of line slots with fields on them, and back.
 * Loading takes the header settings first, then adds up the advances of the lines into absolute
 * positions in tenths of a line; saving sorts the live slots and writes the differences between
 * positions as advances again. Deleted slots are flagged, not removed, so a slot number holds
 * until the next load. A field code sits in one place at most, since placing it first takes it off
 * every line. Adding or moving a line can raise the paper height, which saving turns into the last
 * advance.
 */
#include "printing/edimaskmodelo.h"

#include "compat/trebuc/clock.h"
#include "compat/trebuc/codec1252.h"
#include "compat/trebuc/vbconv.h"
#include "compat/trebuc/vbformat.h"
#include "printing/mascaraticket.h"
#include "printing/tokenizadormascara.h"

#include <algorithm>
#include <cmath>

using TokenizadorMascara::Dialecto;

namespace {

const QList<int> kCamposHora = {4, 5};
const QList<int> kCamposCodigo = {6, 8, 10, 12, 43, 50, 57, 64, 71, 78};

QByteArray RecortarDerecha(QByteArray s) {
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == ' ')
        --n;
    s.truncate(n);
    return s;
}

} // namespace

EdiMaskModelo::EdiMaskModelo(const ServiciosMascara& servicios, trebuc::Clock* reloj)
    : m_servicios(servicios), m_reloj(reloj ? reloj : &trebuc::Clock::current()),
      m_mnemo(servicios.campoMnemo) {
    // Padded to kCamposTicket entries first, because the format setters below write into this list
    // by field code and a short list from the services could be indexed past its end.
    while (m_mnemo.size() < kCamposTicket)
        m_mnemo << QString();
    const AjustesMascara defecto;
    setFmtFch(defecto.fechas);
    setFmtHor(defecto.horas);
    setFmtCod(defecto.codigos);
    m_fmtPes = m_servicios.MascaraPeso();
}

// ---- reading and writing ----

void EdiMaskModelo::CargarMascara(const QByteArray& texto) {
    m_lineas.clear();
    m_sobredimension = false;
    QByteArray cuerpo = texto;
    const AjustesMascara ajustes = LeerCabeceraMascara(cuerpo, m_servicios);
    m_cops = QString::number(ajustes.copias);
    setFmtFch(ajustes.fechas);
    setFmtCod(ajustes.codigos);
    setFmtPes(ajustes.pesos);
    setFmtHor(ajustes.horas);

    int posicion = 0;
    for (const QByteArray& linea : TokenizadorMascara::Lineas(cuerpo)) {
        if (linea.isEmpty()) {
            posicion += 10;
            continue;
        }
        const LineaLeida leida = LeerLineaMascara(linea);
        // A piece with neither text nor fields gets no slot, but its advance still counts: after a
        // leading :LF030 the next line lands at 30.
        if (!leida.texto.isEmpty() || !leida.campos.isEmpty()) {
            const int slot = NuevaLinea(posicion, leida.texto);
            for (const CampoMascara& c : leida.campos) {
                // a repeated code keeps its last place; either way what is lost must be told
                if (LineaDelCampo(c.codigo) >= 0) m_sobredimension = true;
                if (!PonerCampo(c.codigo, c.columna, c.ancho, slot)) m_sobredimension = true;
            }
        }
        posicion += leida.avance;
    }
    // Replaces the height that NuevaLinea raised while lines were added: a last line at 40 with
    // :LF005 gives a paper of 45, not 50, and saving then writes the same 005 back.
    m_altoPapel = posicion;
}

LineaLeida EdiMaskModelo::LeerLineaMascara(const QByteArray& linea) {
    LineaLeida out;
    const TokenizadorMascara::Avance a = TokenizadorMascara::LeerAvance(linea, Dialecto::Impresora);
    out.avance = a.avance;
    QByteArray texto = a.posicion >= 0 ? linea.left(a.posicion) : linea;
    for (const TokenizadorMascara::Campo& c : TokenizadorMascara::Campos(texto, Dialecto::Impresora)) {
        out.campos << CampoMascara{c.codigo, c.inicio + 1, c.ancho};
        // Blanking the token with as many spaces keeps the rest of the text in its columns: in
        // "Peso $12XX neto" the field gets column 6 and width 5, and "neto" stays at column 12.
        texto.replace(c.inicio, c.ancho, QByteArray(c.ancho, ' '));
    }
    out.texto = trebuc::Cp1252::decode(RecortarDerecha(texto));
    return out;
}

QByteArray EdiMaskModelo::ComponerLineaMascara(const LineaMascara& linea) {
    QByteArray s = trebuc::Cp1252::encode(linea.texto).left(kColumnas);
    s.append(QByteArray(kColumnas - s.size(), ' '));
    for (const CampoMascara& c : linea.campos) {
        QByteArray token = "$" + QByteArray::number(c.codigo).rightJustified(2, '0');
        // Code 7 with width 5 becomes $07XX; a width below 3 still gives the three characters of
        // $07.
        token.append(QByteArray(std::max(0, c.ancho - 3), 'X'));
        const int desde = c.columna - 1;
        if (desde + token.size() > s.size()) s.append(QByteArray(desde + token.size() - s.size(), ' '));
        s.replace(desde, token.size(), token);
        // the printer runs a token on up to a blank, "$" or ":", so anything else would lengthen it
        const int tras = desde + static_cast<int>(token.size());
        if (tras < s.size() && s.at(tras) != ' ' && s.at(tras) != '$' && s.at(tras) != ':') s[tras] = ' ';
    }
    return RecortarDerecha(s);
}

// An advance of 1200 comes out as the line with :LF999 and then an empty piece :LF201, which add
// up to the same position on reading.
QByteArray EdiMaskModelo::SufijoAvance(const QByteArray& linea, int avance) {
    // an empty line would be dropped on reading, and a line at the same place as the next one
    // would vanish: both are written with an explicit advance
    if (avance <= 0) return linea.isEmpty() ? QByteArray() : linea + ":LF000";
    // the suffix holds three digits: a longer advance goes on in empty pieces
    if (avance > 999) return SufijoAvance(linea, 999) + "\r\n" + SufijoAvance({}, avance - 999);
    // Ten tenths is the default advance of a line without a suffix, so it is left out; an empty
    // piece keeps its :LF010, or nothing would be left to carry the advance.
    if (avance == 10 && !linea.isEmpty()) return linea;
    return linea + ":LF" + QByteArray::number(avance).rightJustified(3, '0');
}

QByteArray EdiMaskModelo::TextoMascara() const {
    QList<const LineaMascara*> vivas;
    for (const LineaMascara& l : m_lineas)
        if (!l.borrada) vivas << &l;
    // Moving a line does not change its slot, so the order down the paper is made here; the stable
    // sort keeps lines at the same position in creation order. Lines at 20 and 35 on a paper of 50
    // give :LF020, then :LF015 after each line.
    std::stable_sort(vivas.begin(), vivas.end(),
                     [](const LineaMascara* a, const LineaMascara* b) { return a->posicion < b->posicion; });

    QList<QByteArray> piezas;
    const QByteArray cabecera = ComponerCabeceraMascara(CopiasValidas() ? m_cops.toInt() : 1, m_fmtCod,
                                                        m_fmtPes, m_fmtFch, m_fmtHor, m_servicios);
    if (!cabecera.isEmpty()) piezas << cabecera;
    auto anadir = [&](const QByteArray& pieza) {
        if (!pieza.isEmpty()) piezas << pieza;
    };
    if (vivas.isEmpty()) {
        anadir(SufijoAvance({}, m_altoPapel));
    } else {
        anadir(SufijoAvance({}, vivas.first()->posicion));
        for (qsizetype i = 0; i < vivas.size(); ++i) {
            const int siguiente = i + 1 < vivas.size() ? vivas.at(i + 1)->posicion : m_altoPapel;
            anadir(SufijoAvance(ComponerLineaMascara(*vivas.at(i)),
                                std::max(0, siguiente - vivas.at(i)->posicion)));
        }
    }
    return piezas.join("\r\n");
}

// ---- fields ----

bool EdiMaskModelo::PonerCampo(int codigo, int columna, int ancho, int linea) {
    if (codigo < 0 || codigo >= kCamposTicket || columna > kUltimaColumnaCampo) return false;
    if (linea < 0) linea = static_cast<int>(m_lineas.size()) - 1;
    if (linea < 0 || linea >= m_lineas.size() || m_lineas.at(linea).borrada) return false;
    columna = std::max(1, columna);
    // Every refusal comes before this removal, so a rejected call leaves the field where it was.
    QuitarCampo(codigo);
    if (ancho <= 0) ancho = std::max<int>(1, static_cast<int>(Mnemonico(codigo).size()));
    // Column 205 with width 10 would end at 214, so the width is cut to 6 and the field ends at
    // column 210.
    if (columna + ancho - 1 > kColumnas) ancho = kColumnas + 1 - columna;
    m_lineas[linea].campos << CampoMascara{codigo, columna, ancho};
    return true;
}

void EdiMaskModelo::QuitarCampo(int codigo) {
    for (LineaMascara& l : m_lineas)
        l.campos.removeIf([codigo](const CampoMascara& c) { return c.codigo == codigo; });
}

void EdiMaskModelo::DevolverCampo(int codigo) {
    QuitarCampo(codigo);
}

int EdiMaskModelo::LineaDelCampo(int codigo) const {
    for (qsizetype i = 0; i < m_lineas.size(); ++i)
        for (const CampoMascara& c : m_lineas.at(i).campos)
            if (c.codigo == codigo) return static_cast<int>(i);
    return -1;
}

// The pointer leads into the model's own lists, so it must not be kept across a call that changes
// lines or fields; null when no line holds the code.
const CampoMascara* EdiMaskModelo::Campo(int codigo) const {
    for (const LineaMascara& l : m_lineas)
        for (const CampoMascara& c : l.campos)
            if (c.codigo == codigo) return &c;
    return nullptr;
}

// ---- lines ----

int EdiMaskModelo::NuevaLinea(int posicion, const QString& texto) {
    LineaMascara l;
    l.texto = texto;
    l.posicion = std::max(0, posicion);
    m_lineas << l;
    AjustarAltoPapel();
    return static_cast<int>(m_lineas.size()) - 1;
}

void EdiMaskModelo::BorrarLinea(int linea) {
    if (linea < 0 || linea >= m_lineas.size() || m_lineas.at(linea).borrada) return;
    LineaMascara& l = m_lineas[linea];
    // DevolverCampo takes the code off every line, this one included, so each turn shortens the
    // list and the loop ends. The fields have to go because LineaDelCampo and Campo also look into
    // deleted slots.
    while (!l.campos.isEmpty())
        DevolverCampo(l.campos.last().codigo);
    l.borrada = true;
}

void EdiMaskModelo::CambiarTextoLinea(int linea, const QString& texto) {
    if (linea < 0 || linea >= m_lineas.size() || m_lineas.at(linea).borrada) return;
    m_lineas[linea].texto = texto;
}

int EdiMaskModelo::AjustarALinea(int posicion) {
    // Halves go to the even line: 25 becomes 20, while 35 becomes 40.
    return static_cast<int>(trebuc::Vb::roundHalfEven(posicion / 10.0)) * 10;
}

void EdiMaskModelo::MoverLinea(int linea, int posicion, bool ajustarPorLineas) {
    if (linea < 0 || linea >= m_lineas.size() || m_lineas.at(linea).borrada) return;
    posicion = std::max(0, posicion);
    m_lineas[linea].posicion = ajustarPorLineas ? AjustarALinea(posicion) : posicion;
    AjustarAltoPapel();
}

void EdiMaskModelo::MoverLineaFuera(int linea, int posicion) {
    if (linea < 0 || linea >= m_lineas.size() || m_lineas.at(linea).borrada) return;
    m_lineas[linea].posicion = std::max(0, posicion);
    // This may shorten the paper, so the adjustment after it raises the height again for the other
    // lines: one moved to 30 with another at 100 leaves 110.
    m_altoPapel = m_lineas.at(linea).posicion + 10;
    AjustarAltoPapel();
}

int EdiMaskModelo::LineasVivas() const {
    return static_cast<int>(
        std::count_if(m_lineas.cbegin(), m_lineas.cend(), [](const LineaMascara& l) { return !l.borrada; }));
}

void EdiMaskModelo::AjustarAltoPapel() {
    for (const LineaMascara& l : m_lineas)
        if (!l.borrada) m_altoPapel = std::max(m_altoPapel, l.posicion + 10);
}

bool EdiMaskModelo::ArrastrarAltoPapel(double distancia) {
    // With a tenth of 2 pixels, distances above 2 and up to 2400 pass, and 5 pixels give a height
    // of 2. Lines that no longer fit stay until SoltarAltoPapel, so dragging back keeps them.
    if (distancia <= m_decima || distancia > double(kAltoMaximoArrastre) * m_decima) return false;
    m_altoPapel = static_cast<int>(distancia / m_decima);
    return true;
}

QList<int> EdiMaskModelo::SoltarAltoPapel() {
    QList<int> borradas;
    for (qsizetype i = 0; i < m_lineas.size(); ++i) {
        const LineaMascara& l = m_lineas.at(i);
        // A line needs its full ten tenths: on a paper of 35 a line at 25 stays and one at 26
        // goes.
        if (!l.borrada && l.posicion + 10 > m_altoPapel) {
            BorrarLinea(static_cast<int>(i));
            borradas << static_cast<int>(i);
        }
    }
    return borradas;
}

// ---- geometry ----

void EdiMaskModelo::setMedidas(int anchoCelda, int altoDecima) {
    // Both measures are used as divisors, hence the minimum of 1.
    m_celda = std::max(1, anchoCelda);
    m_decima = std::max(1, altoDecima);
}

int EdiMaskModelo::ColumnaDeX(double x) const {
    // Half a cell is added to reach the nearest column: with cells of 8 pixels, x = 3 gives column
    // 1 and x = 4 gives column 2.
    const double v = std::round(x + m_celda / 2.0);
    if (v < 0) return 1;
    return static_cast<int>(static_cast<qint64>(v) / m_celda) + 1;
}

int EdiMaskModelo::PosicionDeY(double y) const {
    const double v = std::round(y);
    if (v < 0) return 0;
    return static_cast<int>(static_cast<qint64>(v) / m_decima);
}

qint64 EdiMaskModelo::RangoScroll(qint64 largoPapel, qint64 largoVista) {
    return std::max<qint64>(0, largoPapel - largoVista / 2);
}

qint64 EdiMaskModelo::DesplazamientoScroll(qint64 largoPapel, qint64 largoVista, qint64 valor) {
    const qint64 rango = RangoScroll(largoPapel, largoVista);
    if (rango <= 0) return 0;
    // At the end of the range the paper's far edge stands at the middle of the viewport: paper
    // 1000 and viewport 400 give a range of 800 and an offset of -800.
    return (largoVista / 2 - largoPapel) * valor / rango;
}

// ---- header ----

bool EdiMaskModelo::CopiasValidas() const {
    if (m_cops.isEmpty() || m_cops.size() > 2) return false;
    // Checking for plain digits keeps out signs and blanks that toInt would accept; "07" passes as
    // 7, "00" fails the range below.
    for (QChar c : m_cops)
        if (c < u'0' || c > u'9') return false;
    const int n = m_cops.toInt();
    return n >= 1 && n <= 99;
}

void EdiMaskModelo::AjustarMnemonicos(const QList<int>& codigos, const QString& ejemplo, bool rellenar) {
    for (int codigo : codigos) {
        // Starts from the services' mnemonic, not the current one, so a short format followed by a
        // longer one gets the cut letters back. With a four-character example, "AB" becomes "AB--"
        // when filled.
        QString m = m_servicios.campoMnemo.value(codigo).left(ejemplo.size());
        if (rellenar) m = m.leftJustified(ejemplo.size(), u'-');
        m_mnemo[codigo] = m;
    }
}

void EdiMaskModelo::setFmtFch(const QString& s) {
    m_fmtFch = s;
    AjustarMnemonicos({2}, trebuc::Vb::Format(m_reloj->currentDateTime(), s), true);
}

void EdiMaskModelo::setFmtHor(const QString& s) {
    m_fmtHor = s;
    AjustarMnemonicos(kCamposHora, trebuc::Vb::Format(m_reloj->currentDateTime(), s), false);
}

void EdiMaskModelo::setFmtCod(const QString& s) {
    m_fmtCod = s;
    AjustarMnemonicos(kCamposCodigo, trebuc::Vb::Format(0, s), true);
}

QString EdiMaskModelo::Mnemonico(int codigo) const {
    return m_mnemo.value(codigo);
}

QString EdiMaskModelo::NombreLargo(int codigo) const {
    return m_servicios.campoLargo.value(codigo);
}
