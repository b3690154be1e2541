// The registry of a browse form's children: found by code, removed by identity, placed in a
// cascade, and closed all at once without looping.
#include "masterdata/hijosbrowse.h"

#include <gtest/gtest.h>

#include <functional>

using trebuc::Variant;

namespace {

// A child window reduced to plain fields that the tests set and read, so no widget is needed.
struct Hijo : HijoBrowse {
    Variant codigo;
    QPoint sitio;
    QSize tamano{200, 100};
    int traido = 0;
    // When empty, Cerrar does nothing and the child stays listed, like a window that refuses to
    // close.
    std::function<void(Hijo*)> alCerrar;
    Variant Codigo() const override { return codigo; }
    QPoint Posicion() const override { return sitio; }
    QSize Tamano() const override { return tamano; }
    void Mover(const QPoint& p) override { sitio = p; }
    void Traer() override { ++traido; }
    void Cerrar() override {
        if (alCerrar) alCerrar(this);
    }
};

TEST(RegistroHijos, FindsTheFirstChildOfACodeAndNeverANewRow) {
    RegistroHijos r;
    Hijo nuevo, a, b;
    // Code 0 marks a new row: it is listed, yet a search for 0 or null does not find it.
    r.Agregar(&nuevo, 0);
    r.Agregar(&a, 7);
    r.Agregar(&b, 7);
    EXPECT_EQ(r.Buscar(7), &a);
    EXPECT_EQ(r.Buscar(0), nullptr);
    EXPECT_EQ(r.Buscar(Variant::null()), nullptr);
    EXPECT_EQ(r.Buscar(8), nullptr);
}

TEST(RegistroHijos, OneListAsksEachChildItsCode) {
    // With true the registry stores no codes and asks each child at every search, so a changed
    // code counts at once. Letter case is ignored: "auto0001" finds AUTO0001.
    RegistroHijos r(true);
    Hijo a, b;
    a.codigo = QStringLiteral("007");
    b.codigo = QStringLiteral("AUTO0001");
    r.Agregar(&a);
    r.Agregar(&b);
    EXPECT_EQ(r.Buscar(QStringLiteral("auto0001")), &b);
    a.codigo = QStringLiteral("008"); // an editor that changed its row's code
    EXPECT_EQ(r.Buscar(QStringLiteral("007")), nullptr);
}

TEST(RegistroHijos, RemovesByIdentityOnlyAndAnUnknownWindowChangesNothing) {
    RegistroHijos r;
    Hijo a, b, fuera;
    r.Agregar(&a, 5);
    r.Agregar(&b, 5);
    EXPECT_FALSE(r.Quitar(&fuera));
    EXPECT_EQ(r.Cuenta(), 2);
    // Both children have code 5, so only the pointer tells them apart.
    EXPECT_TRUE(r.Quitar(&a));
    EXPECT_EQ(r.Ventanas(), QList<HijoBrowse*>{&b});
    EXPECT_EQ(r.Buscar(5), &b);
}

TEST(RegistroHijos, ClosingAllEndsEvenWhenAChildStaysListed) {
    RegistroHijos r;
    Hijo seVa, seQueda, otro;
    // This child leaves the registry while CerrarTodos is running, so the closing must bear the
    // list shrinking under it. seQueda never leaves by itself and is dropped all the same.
    seVa.alCerrar = [&r](Hijo* h) { r.Quitar(h); };
    otro.alCerrar = [&r](Hijo* h) { r.Quitar(h); };
    r.Agregar(&seVa, 1);
    r.Agregar(&seQueda, 2);
    r.Agregar(&otro, 3);
    r.CerrarTodos();
    EXPECT_TRUE(r.Vacio());
}

TEST(RegistroHijos, CascadeFollowsTheLastListedWindow) {
    RegistroHijos r;
    Hijo a, b;
    // With nothing listed the base point comes back unchanged.
    EXPECT_EQ(PosicionEnCascada(r, QPoint(40, 50), 16), QPoint(40, 50));
    a.sitio = QPoint(100, 100);
    r.Agregar(&a, 1);
    EXPECT_EQ(PosicionEnCascada(r, QPoint(0, 0), 32), QPoint(132, 132));
    b.sitio = QPoint(132, 132);
    r.Agregar(&b, 2);
    // The next place comes from the position of b, 132 + 32 = 164, not from how many are listed.
    r.Quitar(&a);
    EXPECT_EQ(PosicionEnCascada(r, QPoint(0, 0), 32), QPoint(164, 164));
    // Centred: (1000 - 200) / 2 = 400 and (800 - 100) / 2 = 350.
    EXPECT_EQ(PosicionCentrada(QSize(200, 100), QRect(0, 0, 1000, 800)), QPoint(400, 350));
}

TEST(RegistroBrowse, AClosingViewerFindsItsBrowseFormByKind) {
    struct Amo : AmoHijos {
        void MeElimino(int16_t, HijoBrowse*) override {}
        void RefrescoRemto(const ValoresFila&) override {}
    } prv, veh;
    RegistrarBrowse(2, &prv);
    RegistrarBrowse(11, &veh);
    EXPECT_EQ(BrowseDeTipo(2), &prv);
    EXPECT_EQ(BrowseDeTipo(3), nullptr);
    // The registry outlives the test and holds addresses of locals, so both forms are withdrawn.
    QuitarBrowse(&prv);
    EXPECT_EQ(BrowseDeTipo(2), nullptr);
    EXPECT_EQ(BrowseDeTipo(11), &veh);
    QuitarBrowse(&veh);
}

} // namespace
