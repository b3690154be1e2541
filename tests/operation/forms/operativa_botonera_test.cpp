// The operating screen as it opens on a screen of 1024x768 and of 1920x1080 (each test runs
// itself again on both): the operation buttons stand stacked in their column beside the data,
// at the places the core gives them, while the bottom panel gives way; and every control the
// screen offers, idle, on an entry and on an exit with large amounts, lies on the screen within
// reach, its text whole.
#include "controls/roundbutton/boton.h"
#include "operation/forms/areadatos.h"
#include "operation/forms/escenapantalla.h"
#include "operation/forms/pesospantalla.h"
#include "pantallaprueba.h"
#include "startup/objetomarca.h"
#include "support/alcance.h"
#include "support/pantallasimulada.h"
#include "support/screenshot.h"

#include <QLabel>
#include <QScreen>

namespace {

class BotoneraOperativa : public PantallaPrueba {
protected:
    // The screen started as the program starts it: maximised on the screen.
    void pantallaCompleta() {
        op = std::make_unique<Operativa>();
        setPantallaOperativa(op.get());
        op->Arranque(false);
        QCoreApplication::processEvents();
    }
    QString medida() const {
        const QSize s = op->screen()->size();
        return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
    }
    AreaDatos* area() const { return op->findChild<AreaDatos*>(); }
    // The buttons given, and only they, stacked in that order from the column's top, 4 pixels
    // apart, each where the core placed it; the column beside the data panel, whose bottom row
    // keeps 16 pixels below the column.
    void apilados(const QList<QWidget*>& esperados) {
        QWidget* c = op->Botonera;
        ASSERT_TRUE(c->isVisibleTo(op.get()));
        const std::array<QWidget*, 5> orden{op->EntraTara, op->EntraCarga, op->Escena, op->Salida,
                                            op->Cancela};
        int arriba = 0;
        for (size_t k = 0; k < orden.size(); ++k) {
            QWidget* b = orden[k];
            SCOPED_TRACE(b->objectName().toStdString());
            EXPECT_EQ(b->parentWidget(), c);
            const bool ver = esperados.contains(b);
            EXPECT_EQ(b->isVisibleTo(op.get()), ver);
            if (!ver) continue;
            EXPECT_EQ(b->y(), arriba);
            EXPECT_EQ(b->y() * MovimientoPaneles::kTwipsPorPixel, n().Paneles.ArribaBoton[k]);
            EXPECT_EQ(b->x() + b->width() / 2, c->width() / 2) << "centred in the column";
            arriba = b->y() + b->height() + 4;
        }
        EXPECT_EQ(c->height(), arriba);
        EXPECT_LT(c->geometry().right(), op->GalletaDatos->x()) << "left of the data";
        EXPECT_EQ(c->y(), op->GalletaDatos->y());
        QWidget* fondo = op->findChild<QWidget*>(QStringLiteral("frbottm"));
        ASSERT_NE(fondo, nullptr);
        EXPECT_GE(fondo->mapTo(op.get(), QPoint(0, 0)).y(), c->geometry().bottom() + 1 + 16);
        EXPECT_FALSE(op->PanelBase->isVisibleTo(op.get())) << "the bottom panel gives way";
    }
    // Nothing the screen offers is out of reach, and every amount shows whole.
    void alAlcance(const QString& foto) {
        saveScreenshot(op.get(), foto);
        EXPECT_EQ(
            FueraDeAlcance(op.get(), op->screen()->availableGeometry()).join(QLatin1Char('\n')).toStdString(),
            "")
            << qPrintable(foto);
        for (Campo c : {Campo::Importe, Campo::Total, Campo::TotalOficial}) {
            auto* l = qobject_cast<QLabel*>(area()->Control(c));
            if (!l->isVisibleTo(op.get())) continue;
            EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->contentsRect().width())
                << qPrintable(foto) << " " << qPrintable(l->objectName()) << " \"" << qPrintable(l->text())
                << "\"";
        }
    }
};

TEST_F(BotoneraOperativa, TheOperationButtonsStandStackedInTheirColumnBesideTheData) {
    if (EnCadaPantalla()) return;
    General().EntradaPorSalida = true;
    General().Plataformas = QList<double>{0, 1};
    pantallaCompleta();
    EXPECT_FALSE(op->Botonera->isVisibleTo(op.get())) << "no selection, no column";
    EXPECT_TRUE(op->PanelBase->isVisibleTo(op.get()));

    n().PedirPlataforma(0);
    ASSERT_EQ(n().PlataformaEnOperacion, 0);
    apilados({op->EntraTara, op->EntraCarga, op->Cancela});
    EXPECT_TRUE(op->EntraTara->isEnabled()) << "usable once the panel arrived";
    saveScreenshot(op.get(), QStringLiteral("botonera_entrada_") + medida());
    // the column's cancel is the operation's
    clic(op->Cancela);
    ticks(10);
    EXPECT_EQ(n().PlataformaEnOperacion, -1);
    ticks(40);
    EXPECT_FALSE(op->Botonera->isVisibleTo(op.get()));
    EXPECT_TRUE(op->PanelBase->isVisibleTo(op.get())) << "back after the release";

    // a platform that only takes tares: the tare and the cancel
    CfgPlataformas()[1].UsadaPara = 2 | 1;
    ASSERT_TRUE(n().SeleccionarPlataforma(1, false));
    apilados({op->EntraTara, op->Cancela});
    n().LiberarPlataforma(true);
    ticks(40);

    ASSERT_TRUE(n().SeleccionarPlataforma(0, true));
    apilados({op->Escena, op->Salida, op->Cancela});
    saveScreenshot(op.get(), QStringLiteral("botonera_salida_") + medida());
    n().LiberarPlataforma(true);
    ticks(40);

    General().EntradaPorSalida = false;
    ASSERT_TRUE(n().SeleccionarPlataforma(0, true));
    apilados({op->Salida, op->Cancela});
    n().LiberarPlataforma(true);
}

TEST_F(BotoneraOperativa, EverythingTheScreenOffersLiesOnTheScreenWithinReach) {
    if (EnCadaPantalla()) return;
    General().UsoRemolque = true;
    General().Rendimiento = 1;
    General().Valorar = 7 | 32;
    General().UsoTransitos = true;
    General().UsoEntradas = true;
    General().UsoVehiculos = true;
    General().EntradaPorSalida = true;
    General().Plataformas = QList<double>{0, 1, 2};
    // with the background picture of 1024x768, as installed
    ASSERT_TRUE(CrearObjetoMarca(QStringLiteral(MIRVEX_BUILD_DIR)));
    struct SinMarca {
        ~SinMarca() { LiberarObjetoMarca(); }
    } sinMarca;
    pantallaCompleta();
    alAlcance(QStringLiteral("alcance_reposo_") + medida());

    n().PedirPlataforma(0);
    ASSERT_EQ(n().PlataformaEnOperacion, 0);
    alAlcance(QStringLiteral("alcance_entrada_") + medida());
    n().LiberarPlataforma(true);
    ticks(40);

    // an exit worth millions: every amount shows whole
    ASSERT_TRUE(n().SeleccionarPlataforma(0, true));
    op->setEscenaInvertida(false);
    DatosPantalla& d = n().Pantalla;
    d.setTexto(Campo::Peso_E, QStringLiteral("14000"));
    d.setTexto(Campo::Pes, QStringLiteral("53895"));
    d.setTexto(Campo::lbPcIVA, QStringLiteral("21"));
    d.setTexto(Campo::Precio, QStringLiteral("50"));
    d.setTexto(Campo::Descuento, QStringLiteral("10%"));
    ASSERT_EQ(qobject_cast<QLabel*>(area()->Control(Campo::Importe))->text().size(), 12)
        << qPrintable(qobject_cast<QLabel*>(area()->Control(Campo::Importe))->text());
    alAlcance(QStringLiteral("alcance_salida_") + medida());
    n().LiberarPlataforma(true);
    d.setTexto(Campo::Pes, QString());
    d.setVisible(Campo::Pes, false);
}

} // namespace
