/*
 * Holds a fixed table of key faces and translates between points, Qt keys, Windows virtual-key
 * codes and table indexes. The table is built on first use and shared by the lookups, which search
 * it in index order. A physical key goes through CodigoVirtual and then TeclaDeCodigo to reach the
 * key it lights. TeclaQt goes the other way, from a character code to a Qt key.
 */
#include "ui/toolkit/tecladopantalla.h"

#include "compat/trebuc/codec1252.h"

namespace TecladoPantalla {

namespace {

constexpr double kLado = 735;
constexpr double kPaso = 840;
constexpr double kMargen = 120;
constexpr quint32 kAzul = 0xC00000;
constexpr quint32 kVerdeCifras = 0x008000;
constexpr quint32 kVerdeIntro = 0x00C000;
constexpr quint32 kGris = 0xE0E0E0;

double fila(int f) { return kMargen + kPaso * f; }

std::array<Tecla, kTeclas> construir() {
    // Indexes are part of the contract: 0 to 27 letters, 28 and 29 signs, 30 space, 31 to 39
    // digits, 40 zero, 41 comma, 42 Backspace, 43 Enter. The header's constants must move with
    // them.
    std::array<Tecla, kTeclas> t{};
    auto poner = [&](int i, QChar c, double left, double top, quint32 color, double ancho = kLado,
                     double alto = kLado, bool rectangulo = false) {
        t[i] = Tecla{trebuc::Cp1252::fromUnicode(c), QString(c), QRectF(left, top, ancho, alto), color, rectangulo};
    };
    const QString letras = QString::fromUtf8("QWERTYUIOPASDFGHJKLÑZXCVBNMÇ");
    // Ten letters to a row: index 13, F, falls in column 3 of row 1, at left 120 + 3 * 840 = 2640
    // and top 960.
    for (int i = 0; i < 28; ++i) poner(i, letras.at(i), kMargen + kPaso * (i % 10), fila(i / 10), kAzul);
    poner(28, '+', kMargen, fila(3), kAzul);
    poner(29, '-', kMargen + kPaso, fila(3), kAzul);
    poner(kEspacio, ' ', 1800, fila(3), kAzul, 4095, kLado, true);
    // poner made the caption a blank; the space bar's must be empty.
    t[kEspacio].rotulo.clear();
    const QString cifras = QStringLiteral("789456123");
    for (int i = 0; i < 9; ++i) poner(31 + i, cifras.at(i), 9480 + kPaso * (i % 3), fila(i / 3), kVerdeCifras);
    poner(40, '0', 9480, fila(3), kVerdeCifras, 1575, kLado, true);
    poner(41, ',', 9480 + 2 * kPaso, fila(3), kVerdeCifras);
    // Filled directly, since these two carry control codes and no caption.
    t[kRetroceso] = Tecla{8, QString(), QRectF(6000, fila(3), kLado, kLado), kGris, false};
    t[kIntro] = Tecla{13, QString(), QRectF(6960, 1920, 1215, 1215), kVerdeIntro, true};
    return t;
}

} // namespace

const std::array<Tecla, kTeclas>& Teclas() {
    static const std::array<Tecla, kTeclas> t = construir();
    return t;
}

int TeclaEn(const QPointF& p) {
    const auto& t = Teclas();
    for (int i = 0; i < kTeclas; ++i) {
        // A point on an edge hits nothing. Faces of 735 at steps of 840 leave gaps of 105, so
        // neighbours never compete.
        const QRectF& r = t[i].cara;
        if (r.left() < p.x() && p.x() < r.right() && r.top() < p.y() && p.y() < r.bottom()) return i;
    }
    return kNinguna;
}

int CodigoVirtual(int k, Qt::KeyboardModifiers m) {
    // Keypad 7 gives 96 + 7 = 103, the 7 of the main row 48 + 7 = 55.
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return (m & Qt::KeypadModifier ? 96 : 48) + (k - Qt::Key_0);
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return k;
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return 112 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Asterisk: return m & Qt::KeypadModifier ? 106 : 0;
    case Qt::Key_Plus: return m & Qt::KeypadModifier ? 107 : 187;
    case Qt::Key_Comma: return 188;
    case Qt::Key_Minus: return m & Qt::KeypadModifier ? 109 : 189;
    case Qt::Key_Period: return m & Qt::KeypadModifier ? 110 : 190;
    case Qt::Key_Slash: return m & Qt::KeypadModifier ? 111 : 0;
    default: return 0;
    }
}

int TeclaDeCodigo(int c) {
    // Keypad 5 arrives as 101 and becomes 53, the code of the character 5.
    if (c >= 96 && c <= 105) c -= 48;
    // Other virtual codes can equal the character code of an unrelated key: Insert is 45, which is
    // also the minus sign, and without this test it would light that key.
    const bool propio = c == 8 || c == 13 || c == 32 || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
    if (!propio) return kNinguna;
    const auto& t = Teclas();
    for (int i = 0; i < kTeclas; ++i)
        if (t[i].codigo == c) return i;
    return kNinguna;
}

int TeclaQt(int codigo) {
    switch (codigo) {
    case 8: return Qt::Key_Backspace;
    case 9: return Qt::Key_Tab;
    case 13: return Qt::Key_Return;
    case 27: return Qt::Key_Escape;
    default: break;
    }
    // Qt numbers the printable Latin-1 keys by their upper-case character.
    if (codigo < 0x20 || codigo > 0xFF) return 0;
    // 241 (ñ) becomes Ñ, 209, which is Qt::Key_Ntilde.
    const QChar c = trebuc::Cp1252::toUnicode(static_cast<unsigned char>(codigo)).toUpper();
    // The range is checked again because conversion can leave Latin-1: 0x80 is the euro sign,
    // U+20AC, and gives 0.
    return c.unicode() >= 0x20 && c.unicode() <= 0xFF ? c.unicode() : 0;
}

} // namespace TecladoPantalla
