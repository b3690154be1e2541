// The pickers of the installation screens: the model picker with makers and models in their
// fixed order, and the plain combo helpers.
#include "devices/forms/combosmodelos.h"
#include "startup/catalogotextos.h"

#include <QStandardItemModel>
#include <gtest/gtest.h>

using namespace CombosModelos;

namespace {

// The picker is filled from the base texts before each test, so every test begins with the full
// list and no selection.
class CombosTest : public ::testing::Test {
protected:
    void SetUp() override {
        Literal::CargarTextosBase();
        LlenarComboModelos(&combo);
    }
    // Reads the keys in the order of the rows. A key is "F" and the maker number for a heading, or
    // "I" and the model code for a model.
    QStringList claves() const {
        QStringList l;
        for (int i = 0; i < combo.count(); ++i)
            l << combo.Clave(i);
        return l;
    }
    ComboImagenes combo;
};

// Each heading is followed by its models up to the next "F" key. The order is fixed and not sorted
// by number or name: F14 with I27 opens it and F12 with I25 closes it.
TEST_F(CombosTest, MakersAndModelsInTheFixedOrder) {
    const QStringList esperadas = {
        "F14", "I27", "F11", "I24", "F1",  "I9",  "I23", "F7",  "I12", "F10", "I20",
        "I21", "F8",  "I13", "F2",  "I6",  "I30", "I15", "F3",  "I10", "I11", "I18",
        "I17", "F4",  "I7",  "I14", "F15", "I28", "F13", "I26", "F5",  "I0",  "I1",
        "I5",  "I8",  "F6",  "I4",  "I16", "F9",  "I19", "I22", "F12", "I25",
    };
    EXPECT_EQ(claves(), esperadas);
    // Filling must not select anything; the first row is a heading.
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(combo.itemText(combo.IndiceDeClave("I13")), QStringLiteral("DIBAL  VD-310"));
    EXPECT_EQ(combo.itemText(combo.IndiceDeClave("F14")), QString::fromUtf8("Genérico"));
    EXPECT_EQ(combo.Sangria(combo.IndiceDeClave("F5")), 0);
    EXPECT_EQ(combo.Sangria(combo.IndiceDeClave("I5")), 3);
}

TEST_F(CombosTest, TheImageListAlsoHoldsTheHiddenMakerAndModel) {
    const QStringList imagenes = combo.ClavesImagenes();
    // indexOf gives -1 when the key is missing, which becomes 0 here, and the check below stops
    // the test instead of comparing from the start of the list.
    const qsizetype trasRafels = imagenes.indexOf("I16") + 1;
    ASSERT_GT(trasRafels, 0);
    EXPECT_EQ(imagenes.mid(trasRafels, 3), QStringList({"F16", "I29", "F9"}));
    // 15 makers and 28 models are offered; the other two pictures are F16 and I29, which have no
    // row of their own.
    EXPECT_EQ(imagenes.size(), 15 + 28 + 2);
    EXPECT_EQ(combo.IndiceDeClave("I29"), -1);
    EXPECT_FALSE(combo.itemIcon(combo.IndiceDeClave("I27")).isNull());
}

// A heading is a normal row with its enabled flag removed, which keeps it visible but out of
// reach. The flags are read from the items, so the combo has to use a standard item model.
TEST_F(CombosTest, MakerHeadingsCannotBeChosen) {
    auto* modelo = qobject_cast<QStandardItemModel*>(combo.model());
    ASSERT_NE(modelo, nullptr);
    EXPECT_FALSE(modelo->item(combo.IndiceDeClave("F5"))->flags() & Qt::ItemIsEnabled);
    EXPECT_TRUE(modelo->item(combo.IndiceDeClave("I5"))->flags() & Qt::ItemIsEnabled);
}

TEST_F(CombosTest, TheSelectedModelsCode) {
    // Without a selection the code is 0, which is also the code of a real model. Only the index or
    // the text tells the two cases apart.
    EXPECT_EQ(ModeloDeCombo(&combo), 0);
    SeleccionarModeloCombo(&combo, 27);
    EXPECT_EQ(combo.currentText(), QString::fromUtf8("Genérico"));
    EXPECT_EQ(ModeloDeCombo(&combo), 27);
    SeleccionarModeloCombo(&combo, 0);
    EXPECT_EQ(ModeloDeCombo(&combo), 0);
    EXPECT_EQ(combo.currentText(), QStringLiteral("Microgram IE-21"));
}

TEST_F(CombosTest, AModelThatIsNotOfferedClearsThePicker) {
    // An editable combo has its own text field, which has to be emptied along with the index.
    combo.setEditable(true);
    for (int16_t m : {int16_t(2), int16_t(3), int16_t(29), int16_t(31)}) {
        // A valid model is chosen first in each round; otherwise the empty picker of the previous
        // round would make the check pass by itself.
        SeleccionarModeloCombo(&combo, 21);
        ASSERT_EQ(ModeloDeCombo(&combo), 21);
        SeleccionarModeloCombo(&combo, m);
        EXPECT_EQ(combo.currentIndex(), -1) << m;
        EXPECT_EQ(combo.currentText(), QString()) << m;
        EXPECT_EQ(ModeloDeCombo(&combo), 0) << m;
    }
}

TEST_F(CombosTest, FillingAgainReplacesTheItems) {
    LlenarComboModelos(&combo);
    // SetUp has already filled the picker once: 43 rows must stay 43 and not become 86.
    EXPECT_EQ(combo.count(), 15 + 28);
}

TEST(CombosSimples, SelectingByTextIsExact) {
    QComboBox c;
    LlenarComboRepetidores(&c);
    EXPECT_EQ(TextoDeCombo(&c), QString());
    SeleccionarEnCombo(&c, QStringLiteral("DIBAL RD-3"));
    EXPECT_EQ(c.currentIndex(), 1);
    EXPECT_EQ(TextoDeCombo(&c), QStringLiteral("DIBAL RD-3"));
    // Text that differs only in its capitals is not found, and a miss removes the earlier
    // selection instead of leaving it in place.
    SeleccionarEnCombo(&c, QStringLiteral("Dibal RD-3"));
    EXPECT_EQ(c.currentIndex(), -1);
    EXPECT_EQ(TextoDeCombo(&c), QString());
}

TEST(CombosSimples, TheDisplayTypesReplaceWhatTheListHeld) {
    QComboBox c;
    // Rows from before must disappear, so two foreign ones are put in first.
    c.addItems({"a", "b"});
    LlenarComboRepetidores(&c);
    QStringList textos;
    for (int i = 0; i < c.count(); ++i)
        textos << c.itemText(i);
    EXPECT_EQ(textos, QStringList({"Sensocar REP/xxx", "DIBAL RD-3", "SHS - 5312"}));
}

} // namespace
