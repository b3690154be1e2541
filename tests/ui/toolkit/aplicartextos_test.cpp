/*
 * Checks how tokens in a form, the letters TXT and four digits, are exchanged for texts of the
 * global catalogue. The fixture loads the catalogue and names the form after a text group; a test
 * then adds controls, calls Literal::AplicarTextos on the form and reads the captions back. The
 * group is found through the form's object name, so the name has to be set before that call. The
 * last test skips the walk over a form and hands single controls, with their group, to
 * AplicarTitulo and AplicarToolTip.
 */
#include "startup/catalogotextos.h"
#include "ui/toolkit/aplicartextos.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

QString u(const char* s) {
    return QString::fromUtf8(s);
}

// A control of our own that offers its caption as a property, as the round button does.
class ConTitulo : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
public:
    using QWidget::QWidget;
    QString caption() const { return m_caption; }
    void setCaption(const QString& c) { m_caption = c; }

private:
    QString m_caption;
};

// The built-in texts with a few more in group Operativa (35): 40 ends in an apostrophe.
struct AplicarTextosTest : ::testing::Test {
    // The catalogue is global to the process, so it is replaced by an empty one first: texts left
    // by an earlier test would otherwise answer for tokens expected to be missing.
    AplicarTextosTest() {
        Literal::Catalogo() = CatalogoTextos{};
        Literal::CargarTextosBase();
        Literal::PonerTexto("Peso'", 40, "Operativa");
        Literal::PonerTexto("Ayuda'", 41, "Operativa");
        Literal::PonerTexto("Uno", 51, "Operativa");
        Literal::PonerTexto("Dos", 52, "Operativa");
        Literal::PonerTexto("Tres", 53, "Operativa");
        Literal::PonerTexto("Cuatro", 54, "Operativa");
        form.setObjectName("Operativa");
    }
    // Puts back an empty catalogue, so the extra Operativa texts don't reach tests that run later
    // in the same process.
    ~AplicarTextosTest() override { Literal::Catalogo() = CatalogoTextos{}; }

    // The parent owns the new widget, the form unless another is given, so tests never delete what
    // they get from here. T needs a constructor taking a text and a parent.
    template <class T> T* nuevo(const QString& texto, QWidget* padre = nullptr) {
        auto* w = new T(texto, padre ? padre : &form);
        return w;
    }

    QWidget form;
};

} // namespace

TEST_F(AplicarTextosTest, TokensOnlyWhenExactlyTxtAndFourDigits) {
    struct Caso {
        const char* disenio;
        const char* resultado;
    };
    // Case of the letters doesn't matter, but the length and the absence of blanks do. TXT0040 is
    // stored as "Peso'" and a label shows it without the apostrophe. TXT0000 and TXT0999 are
    // well-formed tokens without a text, so they give an empty caption instead of staying visible.
    const Caso casos[] = {
        {"TXT0003", "PESO"},      {"txt0003", "PESO"},      {"TXT003", "TXT003"},
        {"TXT00003", "TXT00003"}, {" TXT0003", " TXT0003"}, {"TXT0040", "Peso"},
        {"TXT0000", ""},          {"TXT0999", ""},          {"&Salir", "&Salir"},
    };
    // Filled in the order of casos, so index i pairs a label with its case below.
    QList<QLabel*> labels;
    for (const auto& c : casos)
        labels << nuevo<QLabel>(u(c.disenio));
    Literal::AplicarTextos(&form);
    for (int i = 0; i < labels.size(); ++i)
        EXPECT_EQ(labels[i]->text(), u(casos[i].resultado)) << casos[i].disenio;
}

TEST_F(AplicarTextosTest, WindowTitleKeepsTheApostropheControlsDropIt) {
    form.setWindowTitle("TXT0040");
    auto* boton = nuevo<QPushButton>("TXT0040");
    auto* caja = new QCheckBox("TXT0040", &form);
    auto* marco = new QGroupBox("TXT0040", &form);
    auto* dentro = nuevo<QLabel>("TXT0040", marco); // nested containers are walked too
    auto* propio = new ConTitulo(&form);
    propio->setCaption("TXT0040");
    boton->setToolTip("TXT0041");
    dentro->setToolTip("txt0041");
    // The trailing blank makes this no token, so the tool tip has to come through unchanged.
    caja->setToolTip("TXT0041 ");
    Literal::AplicarTextos(&form);
    EXPECT_EQ(form.windowTitle(), u("Peso'"));
    EXPECT_EQ(boton->text(), u("Peso"));
    EXPECT_EQ(caja->text(), u("Peso"));
    EXPECT_EQ(marco->title(), u("Peso"));
    EXPECT_EQ(dentro->text(), u("Peso"));
    EXPECT_EQ(propio->caption(), u("Peso"));
    EXPECT_EQ(boton->toolTip(), u("Ayuda"));
    EXPECT_EQ(dentro->toolTip(), u("Ayuda"));
    EXPECT_EQ(caja->toolTip(), u("TXT0041 "));
}

TEST_F(AplicarTextosTest, TabWidgetGetsEveryCaptionAndShowsItsLastTab) {
    auto* tabs = new QTabWidget(&form);
    for (const char* t : {"TXT0051", "TXT0052", "TXT0053", "TXT0054"})
        tabs->addTab(new QWidget, t);
    // Sits inside a page that is not the current one: hidden pages have to be walked as well.
    auto* enPestana = new QLabel("TXT0003", tabs->widget(1));
    auto* barra = new QTabBar(&form);
    barra->addTab("TXT0053");
    barra->addTab("Fijo");
    // Fixed explicitly, because the check at the end is that a bare tab bar keeps its current tab,
    // unlike the tab widget.
    barra->setCurrentIndex(0);
    Literal::AplicarTextos(&form);
    EXPECT_EQ(tabs->tabText(0), u("Uno"));
    EXPECT_EQ(tabs->tabText(1), u("Dos"));
    EXPECT_EQ(tabs->tabText(2), u("Tres"));
    EXPECT_EQ(tabs->tabText(3), u("Cuatro"));
    // Qt makes the first added tab current, so index 3 can only come from AplicarTextos.
    EXPECT_EQ(tabs->currentIndex(), 3);
    EXPECT_EQ(enPestana->text(), u("PESO"));
    EXPECT_EQ(barra->tabText(0), u("Tres"));
    EXPECT_EQ(barra->tabText(1), u("Fijo"));
    EXPECT_EQ(barra->currentIndex(), 0);
}

TEST_F(AplicarTextosTest, MenusToolBarsAndActions) {
    auto* menus = new QMenuBar(&form);
    QMenu* menu = menus->addMenu("TXT0051");
    QAction* accion = menu->addAction("TXT0052");
    QMenu* sub = menu->addMenu("txt0053");
    QAction* honda = sub->addAction("TXT0054");
    auto* barra = new QToolBar(&form);
    QAction* herramienta = barra->addAction("TXT0003");
    herramienta->setToolTip("TXT0041");
    auto* suelta = new QAction("TXT0040", nullptr); // lives elsewhere, shown on the tool bar
    barra->addAction(suelta);
    Literal::AplicarTextos(&form);
    EXPECT_EQ(menu->title(), u("Uno"));
    EXPECT_EQ(accion->text(), u("Dos"));
    EXPECT_EQ(sub->title(), u("Tres"));
    EXPECT_EQ(honda->text(), u("Cuatro"));
    EXPECT_EQ(herramienta->text(), u("PESO"));
    EXPECT_EQ(herramienta->toolTip(), u("Ayuda"));
    EXPECT_EQ(suelta->text(), u("Peso"));
    // The tool bar makes this button itself for the action, and its text follows the action's, so
    // no separate translation is needed.
    auto* boton = qobject_cast<QToolButton*>(barra->widgetForAction(herramienta));
    ASSERT_NE(boton, nullptr);
    EXPECT_EQ(boton->text(), u("PESO"));
    // It was made without a parent and the tool bar doesn't own it. Qt takes a destroyed action
    // off the widgets that show it.
    delete suelta;
}

TEST_F(AplicarTextosTest, FormOutsideTheTableGetsEmptyTexts) {
    // Only the first letter differs from Operativa: the group name is compared with regard to
    // case, so no group is found. Tokens then turn empty while plain captions stay.
    form.setObjectName("operativa");
    form.setWindowTitle("TXT0003");
    auto* l = nuevo<QLabel>("TXT0003");
    auto* fijo = nuevo<QLabel>("Matrícula");
    Literal::AplicarTextos(&form);
    EXPECT_EQ(form.windowTitle(), QString());
    EXPECT_EQ(l->text(), QString());
    EXPECT_EQ(fijo->text(), u("Matrícula"));
}

TEST_F(AplicarTextosTest, OtherWindowsAndAceptoButton) {
    // A child of the form by ownership, yet a window of its own, so the walk must stop before its
    // label.
    auto* dialogo = new QDialog(&form);
    auto* ajeno = new QLabel("TXT0003", dialogo);
    auto* acepto = nuevo<QPushButton>("TXT0003");
    // The object name alone earns the icon: otro carries the same token and gets the text without
    // one.
    acepto->setObjectName("Acepto");
    auto* otro = nuevo<QPushButton>("TXT0003");
    Literal::AplicarTextos(&form);
    EXPECT_EQ(ajeno->text(), u("TXT0003"));
    EXPECT_EQ(acepto->text(), u("PESO"));
    EXPECT_FALSE(acepto->icon().isNull());
    EXPECT_TRUE(otro->icon().isNull());
}

TEST_F(AplicarTextosTest, SingleControlsAndGroups) {
    QLabel l("TXT0003");
    Literal::AplicarTitulo(l.text(), 35, &l);
    EXPECT_EQ(l.text(), u("PESO"));
    // The number means something only within its group: BrwVeh has its own TXT0001. The & marking
    // the shortcut key is kept.
    Literal::AplicarTitulo("TXT0001", "BrwVeh", &l);
    EXPECT_EQ(l.text(), u("Por &Código"));
    Literal::AplicarTitulo("Nada", "BrwVeh", &l); // no token: untouched
    EXPECT_EQ(l.text(), u("Por &Código"));
    Literal::AplicarToolTip("TXT0041", "Operativa", &l);
    EXPECT_EQ(l.toolTip(), u("Ayuda"));
    QTabWidget t;
    t.addTab(new QWidget, "a");
    Literal::AplicarTitulo("TXT0003", "Operativa", &t, 0);
    Literal::AplicarTitulo("TXT0003", "Operativa", &t, 5); // no such tab
    EXPECT_EQ(t.tabText(0), u("PESO"));
    // The cast gives the null a type to choose the overload by. There is nothing to compare; the
    // test passes if the call returns.
    Literal::AplicarTitulo("TXT0003", "Operativa", static_cast<QObject*>(nullptr));
}

#include "aplicartextos_test.moc"
