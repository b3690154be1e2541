#pragma once
// A printer profile of IMPRIM.CFG: the character table that codes accented letters for one
// printer, the line length, and the control bytes around tickets and lines.
//
// [Genérica]                      a profile: keys LongMax, PreTicket, PreLinea, PostLinea,
// LongMax=40                      PostTicket; the sequences are comma-separated items: a
// PostLinea=27,74,##              decimal byte, a text in double quotes, or "##" (the line's
// [#TC#ASCIIBASE]                 advance, PostLinea only)
// á:160, é:130                    a character table: character, ":", three-digit byte
//
// A byte value above 255 is sent as 255, so a command keeps its length.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

class clsAcentos {
public:
    // carpeta: the program folder, which holds IMPRIM.CFG.
    explicit clsAcentos(const QString& carpeta = QString());

    // Loads character table Nom and profile tpo. True when the profile gave at least one key;
    // False when the file cannot be read (nothing loaded) or the profile gave none.
    bool CargaTabla(const QString& tpo, const QString& Nom);
    // True when PostLinea carries the advance ("#"): lines then travel with their advance.
    bool EstaParametrizado() const;
    // PreLinea, the line translated and cut to LongMax characters, then PostLinea with "##"
    // as the byte of uSalto.
    QByteArray LineaCocinada(const QByteArray& lin, std::optional<int> uSalto = std::nullopt) const;
    // Arms the pre- and post-ticket sequences for the next copy.
    void ResetPrePost();
    // The next chunk (items up to and including one that gives CR) of the pending sequence;
    // fin is True when the chunk is empty.
    QByteArray TakeOneEscPre(bool& fin);
    QByteArray TakeOneEscPost(bool& fin);
    bool FinPre() const;

    int LongMax() const { return m_longMax; }
    const QString& PreTicket() const { return m_preTicket; }
    const QString& PreLinea() const { return m_preLinea; }
    const QString& PostLinea() const { return m_postLinea; }
    const QString& PostTicket() const { return m_postTicket; }

private:
    static bool ClaveDePerfil(const QString& linea, const QString& clave, QString& valor);
    static QString SeccionDePerfil(const QString& texto, const QString& nombre);
    static QByteArray SecuenciaEscape(const QString& lista, std::optional<int> parametro);
    static QByteArray TomarTramoEscape(QString& lista);
    QByteArray TraducirLinea(const QByteArray& linea) const;
    void Reiniciar();

    QString m_carpeta;
    std::array<unsigned char, 256> m_tabla{};
    int m_longMax = 80;
    QString m_preTicket, m_preLinea, m_postLinea, m_postTicket;
    QString m_pendientePre, m_pendientePost;
};

// The profile names of IMPRIM.CFG in file order (character tables left out); "Genérica" alone
// when the file cannot be read or names none.
void ListaTiposImpresora(QStringList& tipos, const QString& carpeta = QString());
