// The INI store on any file. The input is the whole file: it is read through a real file, every
// section it names and every key line of them is read, then each section is rewritten with the
// values read and removed. Properties:
// - a key line reads back its own key, and any bytes survive the round trip through the text (but
//   the UTF-8 byte-order marks at its start, which reading drops);
// - a rewritten section reads back exactly the values written, and every other section reads as
//   before (after a rewrite and after a removal);
// - the file written on disk is the text the store computed.
#include "startup/almacenini.h"
#include "compat/trebuc/codec1252.h"
#include "compat/trebuc/utilidades.h"
#include "compat/trebuc/variant.h"
#include "support/fuzzsupport.h"

#include <QList>
#include <QStringList>
#include <utility>

namespace {

using Pairs = QList<std::pair<QString, QString>>;

const QString kCrLf = QStringLiteral("\r\n");
constexpr int kMaxSections = 8;
constexpr int kMaxValues = 16;

QString upper(const QString& s) {
    QString out(s);
    for (QChar& c : out)
        c = c.toUpper();
    return out;
}

QString trimBlanks(const QString& s) {
    qsizetype from = 0, to = s.size();
    while (from < to && s.at(from) == u' ')
        ++from;
    while (to > from && s.at(to - 1) == u' ')
        --to;
    return s.mid(from, to - from);
}

// The key lines of a section body, read through the store.
Pairs keyLines(const QString& body) {
    Pairs out;
    QString rest = body;
    while (!rest.isEmpty()) {
        const QString line = Utilidades::CortaHasta(rest, kCrLf);
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0) continue;
        const QString key = trimBlanks(line.left(eq));
        QString value;
        FUZZ_CHECK_MSG(AlmacenIni::LeerClave(line, key, value), fuzz::show(line));
        out.append({upper(key), value});

        int16_t index = 0;
        QString indexed;
        if (AlmacenIni::LeerClaveIndice(line, key.left(3), index, indexed)) {
            FUZZ_CHECK(index != 0);
            FUZZ_CHECK(indexed == value);
        }
    }
    return out;
}

// Section names as the file's header lines give them (text between "[" and the first "]"),
// without repeats, and two names the file may not have.
QStringList sectionNames(const QString& text) {
    QStringList names{QStringLiteral("GENERAL"), QStringLiteral("FUZZ NUEVA")};
    QStringList seen{upper(names[0]), upper(names[1])};
    for (const QString& line : text.split(kCrLf)) {
        if (names.size() >= kMaxSections) break;
        if (!line.startsWith(u'[')) continue;
        const qsizetype close = line.indexOf(u']');
        if (close < 0) continue;
        const QString name = line.mid(1, close - 1);
        if (seen.contains(upper(name))) continue;
        names << name;
        seen << upper(name);
    }
    return names;
}

// What the store should read after writing a list of values: the key, and the value as written
// ("key= value", read back without the blanks around it).
Pairs expected(const QList<std::pair<QString, trebuc::Variant>>& written) {
    Pairs out;
    for (const auto& [key, value] : written) {
        QString s;
        if (value.isArray()) {
            for (const trebuc::Variant& e : value.list())
                Utilidades::AgregaLista(s, QStringLiteral("|"), Utilidades::TextoDe(e));
        } else {
            s = Utilidades::TextoDe(value);
        }
        out.append({upper(key), trimBlanks(s)});
    }
    return out;
}

QString describe(const Pairs& pairs) {
    QStringList parts;
    for (const auto& [k, v] : pairs)
        parts << fuzz::show(k) + u'=' + fuzz::show(v);
    return parts.join(QStringLiteral(", "));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray raw = fuzz::bytes(data, size);
    FUZZ_CHECK(trebuc::Cp1252::encode(trebuc::Cp1252::decode(raw)) == raw);

    fuzz::clearFolder();
    AlmacenIni::setFolder(fuzz::folder());
    AlmacenIni::setActiveBlockSource({});
    fuzz::writeFile(QString::fromLatin1(AlmacenIni::NombreFicheroPrincipal), raw);
    QString text;
    FUZZ_CHECK(AlmacenIni::LeerFicheroPrincipal(text));
    // UTF-8 byte-order marks left by an editor are dropped on reading; every other byte stays
    const QByteArray mark("\xEF\xBB\xBF");
    QByteArray unmarked = raw;
    while (unmarked.startsWith(mark)) unmarked.remove(0, mark.size());
    FUZZ_CHECK(trebuc::Cp1252::encode(text) == unmarked);

    const QStringList names = sectionNames(text);
    QList<Pairs> before;
    for (const QString& name : names)
        before << keyLines(AlmacenIni::ExtraerSeccion(text, name));

    // The values the file holds, to be written back under the program's own keys.
    QStringList values;
    for (const Pairs& section : before)
        for (const auto& kv : section)
            if (values.size() < kMaxValues) values << kv.second;

    for (int s = 0; s < names.size(); ++s) {
        QList<std::pair<QString, trebuc::Variant>> written;
        for (int i = 0; i < values.size(); ++i)
            written.append({QStringLiteral("Clave%1").arg(i + 1), trebuc::Variant(values[i])});
        trebuc::VariantList list;
        for (int i = 0; i < std::min<int>(3, values.size()); ++i)
            list << trebuc::Variant(values[i]);
        list << trebuc::Variant::null() << trebuc::Variant(int16_t(-7)) << trebuc::Variant(2.5);
        written.append({QStringLiteral("Lista"), trebuc::Variant(list)});
        written.append({QStringLiteral("Nada"), trebuc::Variant::null()});

        QString body;
        for (const auto& [key, value] : written)
            AlmacenIni::AgregarClave(body, key, value);

        const QString after = AlmacenIni::TextoConSeccion(text, names[s], body);
        const Pairs reread = keyLines(AlmacenIni::ExtraerSeccion(after, names[s]));
        FUZZ_CHECK_MSG(reread == expected(written),
                       QStringLiteral("section %1 reads back %2, wrote %3")
                           .arg(fuzz::show(names[s]), describe(reread), describe(expected(written))));

        const QString removed = AlmacenIni::TextoConSeccion(text, names[s], QString());
        for (int o = 0; o < names.size(); ++o) {
            if (o == s) continue;
            const Pairs afterWrite = keyLines(AlmacenIni::ExtraerSeccion(after, names[o]));
            FUZZ_CHECK_MSG(afterWrite == before[o], QStringLiteral("writing %1 changed %2: %3 -> %4")
                                                        .arg(fuzz::show(names[s]), fuzz::show(names[o]),
                                                             describe(before[o]), describe(afterWrite)));
            const Pairs afterRemoval = keyLines(AlmacenIni::ExtraerSeccion(removed, names[o]));
            FUZZ_CHECK_MSG(afterRemoval == before[o], QStringLiteral("removing %1 changed %2: %3 -> %4")
                                                          .arg(fuzz::show(names[s]), fuzz::show(names[o]),
                                                               describe(before[o]), describe(afterRemoval)));
        }

        // The first section also goes through the file: what lands on disk is that text.
        if (s == 0) {
            FUZZ_CHECK(AlmacenIni::GrabarSeccion(true, names[s], body));
            QString onDisk;
            FUZZ_CHECK(AlmacenIni::LeerFicheroPrincipal(onDisk));
            FUZZ_CHECK(onDisk == trebuc::Cp1252::decode(trebuc::Cp1252::encode(after)));
        }
    }
    return 0;
}
