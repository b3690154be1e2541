/*
 * Splits a ticket mask into its settings and its printable body, writes settings back as tag
 * lines, and finds the mask text on disk or falls back to a built-in one. LeerFicheroMascara
 * supplies the bytes and LeerCabeceraMascara then takes the tags out of them in place. The body
 * stays Windows-1252 bytes, while the format values are decoded to QString. The default weight
 * format comes from ServiciosMascara, so reading and composing a header must use the same services
 * to agree on what a default is.
 */
#include "printing/mascaraticket.h"

#include "compat/trebuc/codec1252.h"
#include "compat/trebuc/utilidades.h"
#include "printing/tokenizadormascara.h"

#include <QDir>
#include <QFileInfo>

using TokenizadorMascara::Etiqueta;

// Tags are recognised on any line, not just at the top, and the last of two equal tags wins.
// "<COPIAS=2>", an empty line and "P:$00" give two copies and the body "P:$00".
AjustesMascara LeerCabeceraMascara(QByteArray& mascara, const ServiciosMascara& servicios) {
    AjustesMascara a;
    a.pesos = servicios.MascaraPeso();
    QList<QByteArray> cuerpo;
    for (const QByteArray& linea : TokenizadorMascara::Lineas(mascara)) {
        QByteArray valor;
        switch (TokenizadorMascara::EtiquetaCabecera(linea, &valor)) {
        case Etiqueta::Fechas: a.fechas = trebuc::Cp1252::decode(valor); break;
        case Etiqueta::Horas: a.horas = trebuc::Cp1252::decode(valor); break;
        case Etiqueta::Codigos: a.codigos = trebuc::Cp1252::decode(valor); break;
        case Etiqueta::Pesos: a.pesos = trebuc::Cp1252::decode(valor); break;
        // EtiquetaCabecera lets through one or two digits here, so toInt cannot fail and gives 0
        // to 99.
        case Etiqueta::Copias: a.copias = valor.toInt(); break;
        case Etiqueta::Word:
            a.word = true;
            a.documento = valor;
            break;
        case Etiqueta::Ninguna:
            // A blank row of the ticket must hold at least a space to survive this.
            if (!linea.isEmpty()) cuerpo << linea;
            break;
        }
    }
    mascara = a.word ? a.documento : cuerpo.join("\r\n");
    return a;
}

bool EsMascaraWord(const QByteArray& mascara) { return mascara.contains("<WORD="); }

QByteArray ComponerCabeceraMascara(int copias, const QString& codigos, const QString& pesos, const QString& fechas,
                                   const QString& horas, const ServiciosMascara& servicios) {
    const AjustesMascara defecto;
    QList<QByteArray> lineas;
    auto etiqueta = [&](const char* nombre, const QString& valor) {
        lineas << QByteArray("<") + nombre + "=" + trebuc::Cp1252::encode(valor) + ">";
    };
    if (copias > 1) etiqueta("COPIAS", QString::number(copias));
    if (codigos != defecto.codigos) etiqueta("CODIGOS", codigos);
    // Compared with the services because defecto.pesos is empty. A mask without this tag keeps
    // following the weight decimals of the settings.
    if (pesos != servicios.MascaraPeso()) etiqueta("PESOS", pesos);
    if (fechas != defecto.fechas) etiqueta("FECHAS", fechas);
    if (horas != defecto.horas) etiqueta("HORAS", horas);
    return lineas.join("\r\n");
}

// The rows of one space are deliberate: LeerCabeceraMascara drops empty lines but keeps those, so
// the vertical spacing survives.
QByteArray MascaraTicketDefecto() {
    static const char* const lineas[] = {
        "",
        "P:$00  N:$01XXX     $02XXXXXXX",
        " ",
        " ",
        "Matrícula: $03XXXXXX",
        " ",
        "Entrada:   $04XXXXX    Salida:$05XXXXX",
        " ",
        "Cliente:   $06XXX $07XXXXXXXXXXXXXXXXX",
        "Proveedor: $08XXX $09XXXXXXXXXXXXXXXXX",
        "Producto:  $10XXX $11XXXXXXXXXXXXXXXXX",
        "Transport: $12XXX $13XXXXXXXXXXXXXXXXX",
        " ",
        "Origen:    $14XXXXXXXXXXXXXXXXX",
        "Destino:   $15XXXXXXXXXXXXXXXXX",
        " ",
        "                   Bruto:     $17XXXXX",
        "                   Tara:      $16XXXXX",
        "                   Neto a.m.  $18XXXXX",
        " ",
        "Merma: $19XXXXX    Neto:      $20XXXXX",
        " ",
        "Eur/Kg:$22XXXXX     Imp.(Eur):$24XXXXX",
        " ",
    };
    QByteArray out;
    // Recoding makes "í" one byte instead of two, so byte positions match printed columns.
    for (const char* l : lineas) out += trebuc::Cp1252::encode(QString::fromUtf8(l)) + "\r\n";
    return out;
}

QString BuscarFicheroPrograma(const QString& carpeta, const QString& fichero) {
    const QString exacto = Utilidades::UneRuta(carpeta, fichero);
    if (QFileInfo::exists(exacto)) return exacto;
    const QDir dir(carpeta.isEmpty() ? QStringLiteral(".") : carpeta);
    for (const QString& nombre : dir.entryList(QDir::Files | QDir::Hidden)) {
        if (nombre.compare(fichero, Qt::CaseInsensitive) == 0) return dir.filePath(nombre);
    }
    // Still a usable path for the caller, whose read then fails and leads to its own fallback.
    return exacto;
}

QByteArray LeerFicheroMascara(const QString& carpeta, const QString& nombre) {
    QByteArray texto;
    if (!Utilidades::LeeBytes(BuscarFicheroPrograma(carpeta, nombre + QStringLiteral(".MSK")), texto))
        return MascaraTicketDefecto();
    return texto;
}
