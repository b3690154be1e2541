#pragma once
// The generic indicator's protocol profile as its editor shows it: request, reply length and
// terminator, the weight field and three flags, read from and written back to the profile text.
// Keys are found as the driver finds them, so the editor shows what the driver uses. No widget.
#include <QString>
#include <array>

namespace PerfilProtocolo {

// The weight's coding; none writes "XXX".
enum Codificacion : int { SinCodificacion = 0, Ascii = 1, Bcd = 2, Hexadecimal = 3 };

struct Indicacion {
    QString pos, msk, res; // position, mask, expected text
    bool operator==(const Indicacion&) const = default;
};

// The editor's boxes.
struct Perfil {
    QString pet, lon, ter;
    QString pesPos, pesLon;
    Codificacion tipo = SinCodificacion;
    std::array<Indicacion, 3> flags; // stable (EST), centre of zero (ZER), negative (NEG)
    bool operator==(const Perfil&) const = default;
};

// Cuts the text up to its first "," (or all of it) off texto; the part as a decimal number, or
// "" when it is not a number.
QString SiguienteNumeroPerfil(QString& texto);

Perfil LeerPerfil(const QString& txt);
// Items PET, LON, TER, PES, EST, ZER, NEG in that order, each closed by "'"; PES always.
QString ComponerPerfil(const Perfil& p);
// Why the boxes cannot be written ("" when they can): an apostrophe typed in a text would end
// its item ("[39]" stands for one).
QString ComprobarPerfil(const Perfil& p);

} // namespace PerfilProtocolo
