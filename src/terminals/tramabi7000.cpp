/*
 * Builds and checks frames, reads the weight text and lays out ticket lines. ComponerTrama and
 * LeerTrama both run ControlXor over STX, letter and data, so a change to the check touches both
 * directions. LeerPeso works on the data part alone, without letter or check.
 */
#include "terminals/tramabi7000.h"

#include <vector>

using trebuc::Variant;

namespace TramaBI7000 {

QString ControlXor(const QString& s) {
    // The mask keeps x within 0 to 255, so both digits fit 0 to 15: x = 90 gives 5 and 10, written
    // "5:".
    const int x = (Tramas::Xor(s) ^ int(s.size())) & 0xFF;
    QString r;
    r += QChar(char16_t(48 + x / 16));
    r += QChar(char16_t(48 + x % 16));
    return r;
}

QString ComponerTrama(QChar letra, const QString& datos) {
    const QString cuerpo = QString(QChar(STX)) + letra + datos;
    return cuerpo + ControlXor(cuerpo) + QChar(ETX);
}

QChar CaracterDireccion(int16_t direccion) {
    return Tramas::Caracter(160 + direccion);
}

std::optional<Trama> LeerTrama(const QString& rx) {
    const qsizetype fin = rx.indexOf(QChar(ETX)); // 0-based: the frame's p is fin + 1
    // STX, the letter and the two check characters need four places before ETX; with exactly four
    // the data is empty.
    if (fin < 4) return std::nullopt;
    const QString cuerpo = rx.left(fin - 2);
    if (ControlXor(cuerpo) != rx.mid(fin - 2, 2)) return std::nullopt;
    return Trama{cuerpo.at(1), cuerpo.mid(2)};
}

LecturaPeso LeerPeso(const QString& datos) {
    LecturaPeso l;
    if (datos.size() < 7) return l;
    l.Peso = static_cast<float>(Tramas::ValorNumerico(datos.right(7), true));
    if (datos.size() == 9) {
        // The flag bits sit on top of an offset of 32: code 72 gives 40, which sets both 32
        // (stable) and 8 (zero).
        const int flags = Tramas::Codigo(datos.at(0)) - 32;
        l.Estable = (flags & 32) != 0;
        l.Cero = (flags & 8) != 0;
    } else {
        l.Cero = l.Peso == 0.0f;
    }
    l.Negativo = l.Peso < 0.0f;
    return l;
}

namespace {

struct Item {
    QChar atributo;
    int cuenta;
    QString texto;
};

} // namespace

Variant Recocinado(const Variant& otr) {
    if (!otr.isArray()) return Variant();
    std::vector<Item> items;
    for (const Variant& v : otr.list()) {
        const QString s = v.toString();
        // isDigit accepts digits of other scripts too; the limit of 128 leaves only "0" to "9".
        const bool d0 = !s.isEmpty() && s.at(0).isDigit() && s.at(0).unicode() < 128;
        const bool d1 = s.size() > 1 && s.at(1).isDigit() && s.at(1).unicode() < 128;
        // "25ABC" gives attribute 2, count 5 and "ABC"; "2ABC" gives attribute 2 and count 0.
        if (d0 && d1) {
            items.push_back({s.at(0), s.at(1).digitValue(), s.mid(2)});
        } else if (d0) {
            items.push_back({s.at(0), 0, s.mid(1)});
        } else if (s.isEmpty()) {
            if (items.empty()) {
                items.push_back({QChar(u'1'), 0, QString()});
            } else if (items.back().cuenta < 9) {
                ++items.back().cuenta;
            } else {
                items.push_back({QChar(u'1'), 9, QString()});
                items.push_back({QChar(u'1'), 1, QString()});
            }
        } else {
            items.push_back({QChar(u'1'), 0, s});
        }
    }
    trebuc::VariantList lineas;
    for (const Item& i : items)
        lineas.append(Variant(QString(i.atributo) + QString::number(i.cuenta) +
                              i.texto.left(kLargoTicket).leftJustified(kLargoTicket, u' ')));
    return Variant(lineas);
}

} // namespace TramaBI7000
