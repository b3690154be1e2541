/*
 * Checks JetSortKey against JetCollation: for each pair from a list of tricky texts, comparing the
 * keys byte by byte must give the same sign as comparing the texts.
 */
#include "compat/dao/jetcollation.h"
#include "compat/dao/jetsortkey.h"

#include "support/jetstrings.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

int sign(int v) { return (v > 0) - (v < 0); }

int compareKeys(const QByteArray& a, const QByteArray& b) {
    // Bytes compare as unsigned. When one key is the start of the other, the shorter sorts first.
    const int n = std::memcmp(a.constData(), b.constData(), static_cast<size_t>(std::min(a.size(), b.size())));
    if (n != 0) return n;
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

} // namespace

// The key orders every pair of texts as the collation does, equal ones included.
TEST(JetSortKeyTest, KeysCompareAsTheCollationCompares) {
    const QStringList texts = jetTrickyTexts();
    for (const QString& a : texts)
        for (const QString& b : texts)
            EXPECT_EQ(sign(compareKeys(dao::JetSortKey::of(a), dao::JetSortKey::of(b))),
                      sign(dao::JetCollation::compare(a, b)))
                << a.toStdString() << " / " << b.toStdString();
}
