// The names of the auxiliary references without a window: defaults for empty names and the
// delete question filled with a reference's name.
#include "maestrosprueba.h"

#include "masterdata/definicioneslistas.h"
#include "masterdata/listadomaestro.h"
#include "masterdata/nombresauxiliares.h"

namespace {

class NombresAuxiliaresTest : public ListasMaestrasPrueba {};

TEST_F(NombresAuxiliaresTest, EmptyNamesTakeTheirDefaultsAndTheRestStay) {
    // Names are indexed by form and then by reference number, which starts at 1. They are taken
    // from the settings, changed, and written back to a copy, so the shared settings keep theirs.
    NombresAuxiliares n = NombresAuxiliares::De(General());
    EXPECT_EQ(n.nombres[NombresAuxiliares::Singular][1], QStringLiteral("Origen"));
    n.nombres[NombresAuxiliares::Singular][1].clear();
    n.nombres[NombresAuxiliares::Plural][3].clear();
    n.nombres[NombresAuxiliares::Abreviado][6].clear();
    // A single space is not empty, so it must come through unchanged.
    n.nombres[NombresAuxiliares::Singular][2] = QStringLiteral(" ");
    ConfigGeneral g = General();
    n.Poner(g);
    EXPECT_EQ(g.NombreAuxSingular[1], QStringLiteral("Auxiliar_1"));
    EXPECT_EQ(g.NombreAuxPlural[3], QStringLiteral("Auxiliares_3"));
    EXPECT_EQ(g.NombreAuxAbrev[6], QStringLiteral("Aux6"));
    EXPECT_EQ(g.NombreAuxSingular[2], QStringLiteral(" ")) << "only an empty name is replaced";
    EXPECT_EQ(g.NombreAuxPlural[1], QString::fromUtf8("Orígenes"));
    EXPECT_EQ(g.NombreAuxAbrev[2], QStringLiteral("Dno."));
}

TEST_F(NombresAuxiliaresTest, TheDeleteQuestionNamesTheReference) {
    General().NombreAuxSingular[4] = QStringLiteral("Silo");
    // The list is never opened: the table name and the question need the definition alone.
    ListaMaestra l(DefinicionAuxiliar(4));
    EXPECT_EQ(l.Definicion().tabla, QStringLiteral("REFER4"));
    EXPECT_EQ(l.TextoConfirmacion(1), QString::fromUtf8("Va a borrar UN registro de Silo: ¿SEGURO?"));
    EXPECT_EQ(l.TextoConfirmacion(2), QString::fromUtf8("Va a borrar 2 registros de Silo: ¿SEGURO?"));
}

TEST_F(NombresAuxiliaresTest, DeletingCountsTheUsesInTheReferencesOwnColumn) {
    agregar("REFER2", {{"CODAUX", 4}, {"NOMAUX", QStringLiteral("Puerto")}});
    // Both vehicles hold code 4, but V2 holds it in the column of reference 1. Counting in CODAX2
    // alone gives 1; looking in any auxiliary column would give 2.
    vehiculo(QStringLiteral("V1"), QStringLiteral("1234BCD"), {{"CODAX2", 4}});
    vehiculo(QStringLiteral("V2"), QStringLiteral("5678BCD"), {{"CODAX1", 4}});
    ListaMaestra l(DefinicionAuxiliar(2));
    l.Abrir(db);
    // The table has one row, which is current once the list is open, so this selects it without
    // needing its code.
    l.AgregarActualASeleccion();
    mensajes.answer(RespuestaMensaje::Cancelar);
    // An empty check for open windows is passed, so Borrar has to do without one.
    EXPECT_FALSE(l.Borrar(QStringLiteral("Destinos"), {}));
    ASSERT_EQ(mensajes.count(), 1);
    EXPECT_TRUE(mensajes.last().texto.contains(QStringLiteral("0 pesadas, 0 tránsitos y 1 vehículos")))
        << mensajes.last().texto.toStdString();
    // The list lets go of its rows before TearDown closes the database under it.
    l.Cerrar();
}

} // namespace
