#pragma once
// Merging a weighing's ticket field values into a mask: the printable lines of a line-based
// ticket, or the field list of a Word ticket. The ticket printer holds one of these.
#include "compat/trebuc/variant.h"
#include "printing/mascaraticket.h"
#include "printing/serviciosmascara.h"

#include <QByteArray>
#include <QList>
#include <QString>

// One printed line: the bytes to print and the paper advance after it in tenths of a line.
struct LineaTicket {
    QByteArray texto;
    int avance = 10;
    bool operator==(const LineaTicket&) const = default;
};

struct TicketImprimible {
    int copias = 1;
    QList<LineaTicket> lineas;
};

struct CampoWord {
    QString codigo; // two digits, "00" to "93"
    QString valor;
};

struct ListaCamposWord {
    int copias = 1;
    QList<CampoWord> campos; // codes 0 to 93 in order
};

class MezclaMascara {
public:
    explicit MezclaMascara(const ServiciosMascara& servicios = {}) : m_servicios(servicios) {}
    const ServiciosMascara& servicios() const { return m_servicios; }
    void setServicios(const ServiciosMascara& s) { m_servicios = s; }

    // msk with every token of field n replaced by dat, padded with blanks or cut to the token's width.
    QByteArray MergeStr(const QByteArray& msk, const QByteArray& dat, int n) const;

    // "¬" becomes ESC; "{" decimal "}" and "{" two hex digits "H" "}" become that byte when it
    // is 0 to 255; anything else in braces stays as written.
    static QByteArray ConvertirSecuenciasEscape(const QByteArray& txt);

    // The printable ticket of the field values bloque (indexed by code; missing ones are Empty)
    // merged into the mask msk. A value is data: whatever it holds ("$07", "{27}", ":LF") is
    // printed as it is, never read as mask syntax.
    TicketImprimible Pesada2Print(const trebuc::VariantList& bloque, const QByteArray& msk) const;

    // The Word field list of bloque under the header of msk; msk is left holding the document path.
    ListaCamposWord Pesada2PrintForWord(const trebuc::VariantList& bloque, QByteArray& msk) const;

    // The printed text of field codigo under the mask's formats; alinear fits the weights,
    // prices, amounts and percentages right-aligned to their columns.
    QString FormatearCampo(bool alinear, const trebuc::Variant& valor, int codigo, const AjustesMascara& ajustes) const;

    // A positive number with leading zeros to ancho digits; nothing for zero, negatives and
    // values that are not numbers.
    static QString NumeroConCeros(const trebuc::Variant& valor, int ancho);

private:
    ServiciosMascara m_servicios;
};
