#pragma once
// The keys of the on-screen keyboard apart from its window: what each key types, where its face
// lies (twips from the window's top-left corner), which key a point or a physical key hits,
// and the Windows codes that a key sends.
#include <QRectF>
#include <QString>
#include <Qt>
#include <array>
#include <cstdint>

namespace TecladoPantalla {

constexpr int kTeclas = 44;
constexpr int kNinguna = -1;
constexpr int kEspacio = 30;
constexpr int kRetroceso = 42;
constexpr int kIntro = 43;

// The window as designed (twips); at load it is widened to the screen, its height stays.
constexpr double kAncho = 12000;
constexpr double kAlto = 3510;

struct Tecla {
    int codigo;      // Windows-1252 code of the character it types (8 Backspace, 13 Enter)
    QString rotulo;  // caption; empty for the space bar and the keys that show a picture
    QRectF cara;     // the face, which is also the touch area (twips)
    quint32 color;   // face colour, 0x00BBGGRR
    bool rectangulo; // a rounded rectangle; otherwise a rounded square
};

const std::array<Tecla, kTeclas>& Teclas();

// The first key whose face holds the point strictly inside its rectangle (corners count);
// kNinguna on no face.
int TeclaEn(const QPointF& twips);

// The Windows virtual-key code of a Qt key (keypad digits 96 to 105); 0 when it has none here.
int CodigoVirtual(int qtKey, Qt::KeyboardModifiers modificadores);

// The key that a physical key lights, from its virtual-key code: the keypad digits count as
// the digits, and only codes that stand for their own character (letters, digits, space,
// Backspace, Enter) name a key. kNinguna for any other key.
int TeclaDeCodigo(int codigoVirtual);

// The Qt key that goes with the code of a key's character in its key-down message.
int TeclaQt(int codigo);

} // namespace TecladoPantalla
