// The printer profile reader: the input is IMPRIM.CFG. Every profile it lists is loaded with
// every character table it has, and lines are cooked with it. Properties:
// - the line length is within its bounds and a cooked line carries exactly min(line, LongMax)
//   translated characters between the profile's fixed sequences;
// - the pre- and post-ticket sequences come out in a bounded number of chunks, and the same
//   again after a reset.
#include "compat/trebuc/codec1252.h"
#include "printing/clsacentos.h"
#include "support/fuzzsupport.h"

#include <QStringList>

namespace {

constexpr int kMaxProfiles = 6;
constexpr int kMaxTables = 3;

// The chunks of one ticket sequence; the count is bounded by the items it may hold.
QList<QByteArray> chunks(clsAcentos& profile, bool pre, const QString& sequence) {
    QList<QByteArray> out;
    for (;;) {
        bool end = false;
        const QByteArray chunk = pre ? profile.TakeOneEscPre(end) : profile.TakeOneEscPost(end);
        FUZZ_CHECK(end == chunk.isEmpty());
        if (end) break;
        out << chunk;
        FUZZ_CHECK_MSG(out.size() <= sequence.count(u',') + 1, fuzz::show(sequence));
    }
    if (pre) FUZZ_CHECK(profile.FinPre());
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray raw = fuzz::bytes(data, size);
    fuzz::clearFolder();
    fuzz::writeFile(QStringLiteral("IMPRIM.CFG"), raw);

    QStringList profiles;
    ListaTiposImpresora(profiles, fuzz::folder());
    FUZZ_CHECK(!profiles.isEmpty());

    // The character tables the file names, and one it does not have.
    QStringList tables{QStringLiteral("NINGUNA")};
    for (const QString& line : trebuc::Cp1252::decode(raw).split(QStringLiteral("\r\n"))) {
        const QString t = line.trimmed();
        if (tables.size() <= kMaxTables && t.startsWith(QStringLiteral("[#TC#"), Qt::CaseInsensitive) &&
            t.endsWith(u']'))
            tables << t.mid(5, t.size() - 6);
    }

    QByteArray everyByte;
    for (int b = 0; b < 256; ++b)
        everyByte += static_cast<char>(b);

    clsAcentos profile(fuzz::folder());
    for (const QString& name : profiles.mid(0, kMaxProfiles)) {
        for (const QString& table : tables) {
            profile.CargaTabla(name, table);
            FUZZ_CHECK(profile.LongMax() >= 0 && profile.LongMax() <= 32767);
            FUZZ_CHECK(profile.EstaParametrizado() == profile.PostLinea().contains(u'#'));

            const QByteArray empty = profile.LineaCocinada(QByteArray(), 12);
            for (const QByteArray& line :
                 {everyByte, QByteArray("Bruto:  38760 kg"), everyByte.repeated(3)}) {
                const QByteArray cooked = profile.LineaCocinada(line, 12);
                FUZZ_CHECK_MSG(cooked.size() ==
                                   empty.size() + std::min<qsizetype>(line.size(), profile.LongMax()),
                               QStringLiteral("cooked %1 of %2 bytes, LongMax %3")
                                   .arg(cooked.size())
                                   .arg(line.size())
                                   .arg(profile.LongMax()));
                // Without the advance, "##" still stands for one byte.
                FUZZ_CHECK(profile.LineaCocinada(line).size() == cooked.size());
            }

            profile.ResetPrePost();
            const QList<QByteArray> pre = chunks(profile, true, profile.PreTicket());
            const QList<QByteArray> post = chunks(profile, false, profile.PostTicket());
            profile.ResetPrePost();
            FUZZ_CHECK(chunks(profile, true, profile.PreTicket()) == pre);
            FUZZ_CHECK(chunks(profile, false, profile.PostTicket()) == post);
        }
    }
    return 0;
}
