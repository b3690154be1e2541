/*
 * Builds one sort key in two places: in C++ for texts the program holds, and as the source of a
 * PL/pgSQL function for the server. Both gather primary weights and accent marks in separate
 * buffers during one pass and join them at the end. A change to the byte layout of one must be
 * made in the other, or their keys stop matching.
 */
#include "compat/dao/jetsortkey.h"

#include "compat/dao/jetcollation.h"
#include "compat/dao/jetweights.h"

#include <QStringList>

namespace dao {

namespace {

using namespace jetweights;

// High byte first, so that comparing bytes compares weights. 'A' weighs 0x2000 and gives 00 20 01.
void appendWeight(QByteArray& out, uint32_t w) {
    const uint32_t v = w + 1; // zero is the terminator
    out.append(static_cast<char>((v >> 16) & 0xFF));
    out.append(static_cast<char>((v >> 8) & 0xFF));
    out.append(static_cast<char>(v & 0xFF));
}

QString column(uint32_t Weight::*member) {
    QStringList values;
    for (const Weight& w : kWeights) values << QString::number(w.*member);
    return QStringLiteral("'{") + values.join(',') + QStringLiteral("}'::integer[]");
}

QString marks() {
    QStringList values;
    for (const Weight& w : kWeights) values << QString::number(w.mark);
    return QStringLiteral("'{") + values.join(',') + QStringLiteral("}'::integer[]");
}

} // namespace

QByteArray JetSortKey::of(QStringView text) {
    QByteArray primaries;
    QByteArray markBytes;
    primaries.reserve(text.size() * 3 + 3);
    WeightWalker<Utf16Source> walk(Utf16Source{text.data(), text.data() + text.size()});
    uint32_t primary = 0;
    uint8_t mark = 0;
    while (walk.next(primary, mark)) {
        appendWeight(primaries, primary);
        // One mark per primary weight, not per character: "Æ" gives the primaries of A and E and
        // its mark twice, so it sorts after "AE".
        markBytes.append(static_cast<char>(mark));
    }
    primaries.append(3, '\0');
    return primaries + markBytes;
}

// PostgreSQL arrays count from 1, hence c + 1: 'A' (65) reads element 66.
QString JetSortKey::postgresFunction() {
    // The server walks code points (its text is UTF-8, never a lone surrogate); above the
    // table a character weighs kOther plus its code, with no mark, as weightOf says.
    return QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION jet_key(t text) RETURNS bytea
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $jet$
DECLARE
  p bytea := '\x'::bytea;
  m bytea := '\x'::bytea;
  ch text;
  c integer;
  w1 integer;
  w2 integer;
  mk integer;
BEGIN
  FOREACH ch IN ARRAY string_to_array(t, NULL) LOOP
    c := ascii(ch);
    IF c < %1 THEN
      w1 := (%2)[c + 1];
      w2 := (%3)[c + 1];
      mk := (%4)[c + 1];
    ELSE
      w1 := %5 + c;
      w2 := 0;
      mk := 0;
    END IF;
    p := p || substr(int4send(w1 + 1), 2, 3);
    m := m || substr(int4send(mk), 4, 1);
    IF w2 <> 0 THEN
      p := p || substr(int4send(w2 + 1), 2, 3);
      m := m || substr(int4send(mk), 4, 1);
    END IF;
  END LOOP;
  RETURN p || '\x000000'::bytea || m;
END
$jet$)SQL")
        .arg(static_cast<int>(kTableSize))
        .arg(column(&Weight::p1), column(&Weight::p2), marks())
        .arg(kOther);
}

} // namespace dao
