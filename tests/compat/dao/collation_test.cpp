/*
 * Pins down how text compares, matches and translates when Jet's rules run on SQLite. Most tests
 * feed small tables of cases straight to the static functions of JetCollation and JetSql, with no
 * database. The last one stores names in a fresh file and expects ORDER BY, equality and LIKE to
 * give the answers those tables promise. The literals are decoded as UTF-8, so the source must
 * stay in that encoding.
 */
#include "daofixture.h"

#include <QStringList>
#include <algorithm>

using dao::JetCollation;
using dao::JetSql;

// Sign is the expected order of a against b: -1 when a sorts first, 0 when they count as equal.
// GÁRC against GARCIA gives -1 because the letters alone decide, the shorter name coming first;
// the accent would matter only if the letters were the same.
TEST(JetCollationTest, ComparesLettersAsJetDid) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    const Case cases[] = {
        {"garcia", "GARCIA", 0},        // case never counts
        {"Ñandú", "ÑANDÚ", 0},
        {"ñ", "Ñ", 0},
        {"García", "Garcia", 1},        // an accent sorts after the plain letter ...
        {"GÁRC", "GARCIA", -1},         // ... but only breaks ties of the letters themselves
        {"GARCÍA", "GARCIAS", -1},
        {"NUNEZ", "NUÑEZ", -1},         // Ñ is a letter after N ...
        {"NUÑEZ", "NUOVO", -1},         // ... and before O
        {"NZ", "ÑA", -1},
        {"ÑZ", "OA", -1},
        {"ae", "æ", -1},                // ligatures sort as their letters, after them on a tie
        {"æ", "af", -1},
        {"strasse", "straße", -1},
        {"straße", "strasst", -1},
        {"Zapato", "Šapato", 1},        // Windows-1252 letters outside Latin-1
        {"A1", "AA", -1},               // digits before letters
        {"A B", "A1", -1},              // blanks and punctuation before digits
        {"ABC", "ABCD", -1},
        {"", "A", -1},
    };
    for (const Case& c : cases) {
        const QString a = QString::fromUtf8(c.a), b = QString::fromUtf8(c.b);
        const int r = JetCollation::compare(a, b);
        // Reduces the result to -1, 0 or 1, since only its sign is tested, not its size.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
        // Swapping the arguments must turn the sign round; a sort or an index built on an order
        // without this property would be inconsistent.
        const int back = JetCollation::compare(b, a);
        EXPECT_EQ((back > 0) - (back < 0), -c.sign) << c.b << " vs " << c.a;
        const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
        // The UTF-8 form must agree with the QString one. It takes lengths in bytes, not letters:
        // Ñ counts as two.
        const int u = JetCollation::compareUtf8(ua.constData(), int(ua.size()), ub.constData(), int(ub.size()));
        EXPECT_EQ((u > 0) - (u < 0), c.sign) << "utf-8: " << c.a << " vs " << c.b;
    }
}

// Here # stands for one digit, ? for one character and * for any run, without regard to case.
// AUTO9 fails AUTO#### because four digits are needed, and nwPESADA fails because a pattern must
// match from the first character. The SQL wildcards % and _ are plain characters.
TEST(JetCollationTest, LikeFollowsJetPatterns) {
    struct Case {
        const char* text;
        const char* pattern;
        bool match;
    };
    const Case cases[] = {
        {"AUTO0041", "AUTO####", true}, {"AUTO9", "AUTO####", false}, {"garcia", "GAR*", true},
        {"PESADA01", "PESADA*", true},  {"nwPESADA", "PESADA*", false}, {"ABC", "A?C", true},
        {"AC", "A?C", false},           {"B7", "[A-C]#", true},        {"D7", "[!A-C]#", true},
        {"B7", "[!A-C]#", false},       {"100%", "100%", true},        {"a_b", "a_b", true},
        {"axb", "a_b", false},          {"Ñu", "ñ*", true},             {"Nu", "ñ*", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JetCollation::like(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)), c.match)
            << c.text << " LIKE " << c.pattern;
}

// Unlike the matcher above, this one tells capitals from small letters, and its ranges follow
// Windows-1252 byte values. So [À-ÿ] spans 0xC0 to 0xFF, which takes in é but not the euro sign. A
// hyphen alone in a list stands for itself.
TEST(JetCollationTest, BinaryLikeTellsCaseAndOrdersByCodePage) {
    struct Case {
        const char* text;
        const char* pattern;
        bool match;
    };
    const Case cases[] = {
        {"12-ABC", "##-???", true},
        {"12-abc", "##-???", true},
        {"12-ABC", "##-[A-Z][A-Z][A-Z]", true},
        {"12-abc", "##-[A-Z][A-Z][A-Z]", false},
        {"garcia", "GAR*", false},
        {"GARCIA", "GAR*", true},
        {"Ñu", "ñ*", false},
        {"é", "[a-z]", false}, // 0xE9 lies above "z"
        {"é", "[À-ÿ]", true},
        {"€", "[À-ÿ]", false}, // the euro sign is byte 0x80
        {"x", "[!0-9]", true},
        {"7", "[!0-9]", false},
        {"", "*", true},
        {"", "?", false},
        {"A-B", "A[-]B", true},
        {"[", "[", false}, // an unclosed list matches nothing
        {"AB", "*[A", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JetCollation::likeBinary(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)), c.match)
            << c.text << " LIKE " << c.pattern;
}

// Rewriting must touch code but not quoted text, bracketed names or qualified names, hence the
// cases where True and a date inside quotes come out unchanged. Dates are read month first, so
// 3/5/2024 5:40 PM becomes 5 March at 17:40. True becomes -1, not 1. LEFT turns into a function
// only before a parenthesis, so LEFT JOIN survives.
TEST(JetSqlTest, TranslatesJetLiteralsAndFunctions) {
    struct Case {
        const char* jet;
        const char* sqlite;
    };
    const Case cases[] = {
        {"select * from T where A = \"it's\"", "select * from T where A = 'it''s'"},
        {"select * from T where F >= #12/25/2023#", "select * from T where F >= '2023-12-25 00:00:00'"},
        {"select * from T where F < #3/5/2024 5:40 PM#", "select * from T where F < '2024-03-05 17:40:00'"},
        {"update T set B = True, C = False", "update T set B = -1, C = 0"},
        {"delete from P where isnull(NUMBAS) or IsNull (X)", "delete from P where jet_isnull(NUMBAS) or jet_isnull (X)"},
        {"select left(A, 2) & right(B,1) from T LEFT JOIN U ON T.x=U.x",
         "select jet_left(A, 2) || jet_right(B,1) from T LEFT JOIN U ON T.x=U.x"},
        {"select 'True' as [True], T.True from T", "select 'True' as [True], T.True from T"},
        {"select * from T where A = '#1/1/2000#'", "select * from T where A = '#1/1/2000#'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JetSql::translate(QString::fromUtf8(c.jet)), QString::fromUtf8(c.sqlite)) << c.jet;
}

// Names placed directly in SQL text cannot be bound as parameters, so the check is strict:
// letters, accented ones included, digits after the first character and underscores pass. The last
// refused name has only its length against it. checkedName raises error 3125 for a name that is
// refused.
TEST(JetSqlTest, OnlyPlainNamesGoIntoStatementText) {
    for (const char* good : {"PESADA", "PESADA01", "nwPESADA01", "PrecioCliente", "_x", "Año"})
        EXPECT_TRUE(JetSql::isValidName(QString::fromUtf8(good))) << good;
    for (const char* bad : {"", "1PESADA", "PESADA; DROP TABLE CLIENTE", "PES ADA", "A\"B", "A]B", "T--",
                            "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"})
        EXPECT_FALSE(JetSql::isValidName(QString::fromUtf8(bad))) << bad;
    EXPECT_EQ(daoError([] { JetSql::checkedName("PESADA; DROP TABLE X"); }), 3125);
}

class CollationInDatabaseTest : public DaoTest {};

// The name index is not unique, so NUÑEZ and Nuñez, equal under the collation, can both be stored.
TEST_F(CollationInDatabaseTest, TextIndexesAndComparisonsUseTheCollation) {
    makeCustomers();
    const QStringList names = {"OCA", "NUÑEZ", "Nuñez", "NUNEZ", "NUOVO", "ÑANDU", "NZ", "garcia", "García"};
    int code = 1;
    for (const QString& n : names) addCustomer(code++, n);
    // The code settles ties: NUÑEZ has code 2 and Nuñez code 3, so their order is fixed although
    // the names compare equal.
    dao::Recordset rs = db.OpenRecordset("SELECT NOMCLI FROM CLIENTE ORDER BY NOMCLI, CODCLI", dao::dbOpenSnapshot);
    QStringList order;
    for (; !rs.Eof(); rs.MoveNext()) order << rs.Value(0).toString();
    EXPECT_EQ(order, QStringList({"garcia", "García", "NUNEZ", "NUÑEZ", "Nuñez", "NUOVO", "NZ", "ÑANDU", "OCA"}));
    // Equality ignores case but not accents.
    dao::Recordset eq = db.OpenRecordset("SELECT CODCLI FROM CLIENTE WHERE NOMCLI = ? ORDER BY CODCLI",
                                         dao::dbOpenSnapshot, {Variant("nuñez")});
    // In DAO, RecordCount covers only the records reached so far, so the end is visited before
    // counting.
    eq.MoveLast();
    EXPECT_EQ(eq.RecordCount(), 2);
    dao::Recordset like = db.OpenRecordset("SELECT count(*) FROM CLIENTE WHERE NOMCLI LIKE ?", dao::dbOpenSnapshot,
                                           {Variant("N*")});
    // The five are NUÑEZ, Nuñez, NUNEZ, NUOVO and NZ; ÑANDU is left out because Ñ is a letter of
    // its own.
    EXPECT_EQ(like.Value(0).toLong(), 5);
}
