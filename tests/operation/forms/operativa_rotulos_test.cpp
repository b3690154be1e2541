// What the operating screen shows of the core, looked at on the window itself: every caption
// fits its box and stands clear of its neighbours at 1024x768 and 1920x1080, on an entry and on
// an exit with its nets and amounts; the titles and captions come from the text catalogue; the
// transit number and the maker's mark; a name typed in a reference box reaches the lookup whole.
#include "controls/roundbutton/boton.h"
#include "masterdata/forms/mnuref.h"
#include "operation/forms/areadatos.h"
#include "operation/forms/panelespantalla.h"
#include "operation/forms/panelplataforma.h"
#include "operation/forms/pesospantalla.h"
#include "pantallaprueba.h"
#include "setup/portal.h"
#include "startup/formatos.h"
#include "support/screenshot.h"

#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSet>

using trebuc::Variant;

namespace {

QString nombre(const QWidget* w) {
    const auto* l = qobject_cast<const QLabel*>(w);
    const auto* b = qobject_cast<const zumbel::Boton*>(w);
    return QStringLiteral("%1 %2 \"%3\" (%4,%5 %6x%7 in %8)")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(),
             l   ? l->text()
             : b ? b->Caption()
                 : QString())
        .arg(w->x())
        .arg(w->y())
        .arg(w->width())
        .arg(w->height())
        .arg(w->parentWidget() ? w->parentWidget()->objectName() : QString());
}

// The shown captions of the window that do not fit their box, that a parent cuts, or (on a
// round button) that run into the button's picture or its edge.
QStringList recortados(QWidget* ventana) {
    QStringList malos;
    // partly under a parent's edge (a part put wholly out of sight, as a parked panel, is not
    // shown at all)
    auto fueraDeVista = [ventana](QWidget* w) {
        for (QWidget* p = w->parentWidget(); p && p != ventana; p = p->parentWidget())
            if (!p->rect().intersects(QRect(w->mapTo(p, QPoint(0, 0)), w->size()))) return true;
        return false;
    };
    auto cortadoPorPadres = [ventana](QWidget* w) {
        for (QWidget* p = w->parentWidget(); p && p != ventana; p = p->parentWidget())
            if (!p->rect().contains(QRect(w->mapTo(p, QPoint(0, 0)), w->size()))) return true;
        return false;
    };
    for (QLabel* l : ventana->findChildren<QLabel*>()) {
        if (!l->isVisibleTo(ventana) || l->text().isEmpty() || l->wordWrap() || !l->pixmap().isNull() ||
            fueraDeVista(l))
            continue;
        const QSize texto = l->fontMetrics().size(Qt::TextShowMnemonic, l->text());
        const QRect caja = l->contentsRect();
        if (texto.width() > caja.width() || texto.height() > caja.height() || cortadoPorPadres(l))
            malos << nombre(l);
    }
    for (auto* b : ventana->findChildren<zumbel::Boton*>()) {
        if (!b->isVisibleTo(ventana) || b->Caption().isEmpty() || fueraDeVista(b)) continue;
        const QSize texto = b->fontMetrics().size(Qt::TextShowMnemonic, b->Caption());
        const QRect c = b->RectCaption();
        // clear of the rounded corners
        const QRect dentro = b->rect().adjusted(4, 0, -4, -4);
        if (c.width() < texto.width() || !dentro.contains(c) || c.intersects(b->RectPicture()) ||
            cortadoPorPadres(b))
            malos << nombre(b);
    }
    return malos;
}

// Pairs of shown children of padre that lie over each other (empty labels and the boxes made
// to lie over another left out).
QStringList solapados(QWidget* padre) {
    static const QSet<QString> encima{QStringLiteral("Pes"), QStringLiteral("oculto")};
    QList<QWidget*> hijos;
    for (QObject* o : padre->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow() || !w->isVisibleTo(padre) || encima.contains(w->objectName())) continue;
        if (auto* l = qobject_cast<QLabel*>(w); l && l->text().isEmpty() && l->pixmap().isNull()) continue;
        hijos << w;
    }
    QStringList malos;
    for (qsizetype i = 0; i < hijos.size(); ++i)
        for (qsizetype j = i + 1; j < hijos.size(); ++j)
            if (hijos[i]->geometry().intersects(hijos[j]->geometry()))
                malos << nombre(hijos[i]) + QStringLiteral(" / ") + nombre(hijos[j]);
    return malos;
}

class RotulosOperativa : public PantallaPrueba {
protected:
    AreaDatos* area() const { return op->findChild<AreaDatos*>(); }
    PanelPlataforma* panel(int16_t i) const {
        return op->findChild<PanelPlataforma*>(QStringLiteral("Plata%1").arg(i));
    }
    void tamano(const QSize& s) {
        op->showNormal();
        op->resize(s);
        QCoreApplication::processEvents();
    }
    // Every shown part of the screen that is made of rows and lines.
    QList<QWidget*> contenedores() const {
        QList<QWidget*> lista{op->PanelBase, op->Galleta2, op->GalletaDatos};
        for (int f = 0; f < ReglasCampos::kFilas; ++f)
            lista << area()->Fila(static_cast<ReglasCampos::Fila>(f));
        for (int16_t i = 0; i < PanelesOperativa::kPaneles; ++i)
            lista << panel(i);
        return lista;
    }
    void sinRecortes(const QString& foto) {
        saveScreenshot(op.get(), foto);
        EXPECT_EQ(recortados(op.get()).join(QLatin1Char('\n')).toStdString(), "") << qPrintable(foto);
        for (QWidget* c : contenedores()) {
            if (c->isVisibleTo(op.get())) {
                EXPECT_EQ(solapados(c).join(QLatin1Char('\n')).toStdString(), "") << qPrintable(foto);
            }
        }
    }
};

TEST_F(RotulosOperativa, TheScreenOpensFillingTheScreen) {
    op = std::make_unique<Operativa>();
    setPantallaOperativa(op.get());
    op->Arranque(false);
    QCoreApplication::processEvents();
    EXPECT_TRUE(op->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(op->frameGeometry(), op->screen()->availableGeometry());
    EXPECT_EQ(op->PanelBase->width(), op->width()) << "the bottom panel spans it";
}

TEST_F(RotulosOperativa, NoCaptionIsCutOrCoveredAtEitherSizeOnEntriesAndExits) {
    General().UsoRemolque = true;
    General().Rendimiento = 1;
    General().Valorar = 7 | 32;
    General().UsoTransitos = true;
    General().UsoEntradas = true;
    General().UsoVehiculos = true;
    General().NombreAuxSingular[1] = QStringLiteral("Origen");
    General().NombreAuxSingular[2] = QStringLiteral("Destino");
    General().VerVarias = true;
    General().Plataformas = QList<double>{0, 1};
    pantalla();
    DatosPantalla& d = n().Pantalla;
    for (const QSize s : {QSize(1024, 768), QSize(1920, 1080)}) {
        const QString medida = QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
        tamano(s);
        sinRecortes(QStringLiteral("operativa_reposo_") + medida);

        n().PedirPlataforma(0);
        ASSERT_EQ(n().PlataformaEnOperacion, 0);
        for (auto* b : {op->EntraTara, op->EntraCarga, op->Cancela})
            EXPECT_TRUE(b->isVisibleTo(op.get())) << qPrintable(b->objectName());
        sinRecortes(QStringLiteral("operativa_entrada_") + medida);
        n().LiberarPlataforma(true);

        // an exit with its nets, amounts, transit number, clearing sign and marks all shown
        ASSERT_TRUE(n().SeleccionarPlataforma(0, true));
        d.setTexto(Campo::Identf, QStringLiteral("000123"));
        op->setEscenaInvertida(false);
        d.setTexto(Campo::Peso_E, QStringLiteral("14000"));
        d.setTexto(Campo::txMerma, QStringLiteral("200"));
        d.setTexto(Campo::Pes, QStringLiteral("54000"));
        d.setTexto(Campo::lbPcIVA, QStringLiteral("21"));
        d.setTexto(Campo::Precio, QStringLiteral("2"));
        d.setTexto(Campo::Descuento, QStringLiteral("10%"));
        PanelesOperativa::Panel& pn = n().Paneles.Paneles[0];
        pn.despeje = pn.estable = pn.cero = true;
        pn.peso = FormatoPeso(Variant(54000.0));
        n().Paneles.avisar(0);
        PesosPantalla& g = *op->Galleta2;
        EXPECT_TRUE(g.Neto1->isVisibleTo(op.get()) && g.lbNeto->isVisibleTo(op.get()));
        EXPECT_EQ(g.Neto1->text(), FormatoPeso(Variant(40000.0)));
        EXPECT_TRUE(g.Neto2->isVisibleTo(op.get()) && g.lbNeto2->isVisibleTo(op.get()));
        EXPECT_EQ(g.Neto2->text(), FormatoPeso(Variant(39800.0)));
        for (Campo c : {Campo::Importe, Campo::Total, Campo::TotalOficial})
            EXPECT_TRUE(area()->Control(c)->isVisibleTo(op.get())) << qPrintable(DatosPantalla::Nombre(c));
        EXPECT_TRUE(op->findChild<QLabel*>(QStringLiteral("Label14"))->isVisibleTo(op.get()));
        EXPECT_TRUE(panel(0)->Despeje()->isVisibleTo(op.get()));
        sinRecortes(QStringLiteral("operativa_salida_") + medida);
        pn.despeje = false;
        n().LiberarPlataforma(true);
        d.setTexto(Campo::Pes, QString());
        d.setVisible(Campo::Pes, false);
    }
}

TEST_F(RotulosOperativa, TheAmountAfterDiscountComesAndGoesWithItsCaption) {
    pantalla();
    ASSERT_TRUE(n().SeleccionarPlataforma(0, true));
    auto* label14 = op->findChild<QLabel*>(QStringLiteral("Label14"));
    QWidget* total = area()->Control(Campo::Total);
    for (bool ver : {true, false, true}) {
        n().MostrarTotal(ver);
        EXPECT_EQ(total->isVisibleTo(op.get()), ver);
        EXPECT_EQ(label14->isVisibleTo(op.get()), ver);
    }
    n().LiberarPlataforma(true);
}

TEST_F(RotulosOperativa, TheTransitNumberShowsOnlyWithATransitAndTheMakersMarkAsBuilt) {
    pantalla();
    auto* rotulo = op->findChild<QLabel*>(QStringLiteral("lbIdentf"));
    auto* numero = qobject_cast<QLabel*>(area()->Control(Campo::Identf));
    ASSERT_TRUE(rotulo && numero);
    // the data area shows while a platform is selected
    ASSERT_TRUE(n().SeleccionarPlataforma(0, true));
    EXPECT_FALSE(numero->isVisibleTo(op.get()));
    EXPECT_FALSE(rotulo->isVisibleTo(op.get()));
    n().Pantalla.setTexto(Campo::Identf, QStringLiteral("000042"));
    EXPECT_TRUE(numero->isVisibleTo(op.get()));
    EXPECT_TRUE(rotulo->isVisibleTo(op.get()));
    EXPECT_EQ(numero->text(), QStringLiteral("000042"));
    EXPECT_EQ(rotulo->text(), Literal::ObtenerTexto(2, "Operativa"));
    n().Pantalla.setTexto(Campo::Identf, QString());
    EXPECT_FALSE(numero->isVisibleTo(op.get()));
    n().LiberarPlataforma(true);

    EXPECT_EQ(op->lbEspecial->text(), Portal::EmpresaPrograma());
    EXPECT_EQ(op->LbVersion->text(), Portal::VersionPrograma());
}

// A language file over the screen's group: every title and caption below shows its text; those
// the file leaves alone keep the built-in one.
TEST_F(RotulosOperativa, ALanguageFileChangesTheTitlesAndTheWeightCaptions) {
    struct Caso {
        const char* control;
        int32_t numero;
        const char* texto; // nullptr: not in the file
    };
    const Caso casos[] = {
        {"TtMatri", 7, "&Plate"},       {"TtCli", 8, "&Customer"},     {"TtPrv", 9, nullptr},
        {"TtTrp", 11, "Carrier"},       {"TtMerma", 22, "Loss:"},      {"TtPrecio", 14, "Pri&ce"},
        {"lbImporte", 15, nullptr},     {"TtDescto", 16, "Dis&count"}, {"Label14", 17, "Net &amount"},
        {"lbTotal", 25, "TOT&AL"},      {"lbBru", 5, "Gross"},         {"lbTar", 4, "Tare"},
        {"lbPeso", 3, "WEIGHT"},        {"lbNeto", 6, "NET"},          {"lbNeto2", 23, "Net after loss"},
        {"lbIdentf", 2, "Transit No."},
    };
    QByteArray fichero = "[Operativa]\r\n";
    for (const Caso& c : casos)
        if (c.texto)
            fichero +=
                QStringLiteral("%1:%2'\r\n").arg(c.numero, 4, 10, QLatin1Char('0')).arg(c.texto).toLatin1();
    fichero += "0024:Ref. @S'\r\n0001:Clear the platform'\r\n[]\r\n0283:No UDP weight'\r\n";
    const QString ruta = dir.path() + QStringLiteral("/English.lgj");
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(fichero);
    f.close();
    Literal::CargarFicheroIdioma(ruta);
    General().NombreAuxSingular[1] = QStringLiteral("Quarry");
    pantalla();

    for (const Caso& c : casos) {
        auto* l = op->findChild<QLabel*>(QString::fromLatin1(c.control));
        ASSERT_NE(l, nullptr) << c.control;
        const QString esperado =
            c.texto ? QString::fromLatin1(c.texto) : Literal::ObtenerTexto(c.numero, "Operativa");
        EXPECT_EQ(l->text(), esperado) << c.control;
        if (!c.texto) {
            Literal::CargarTextosBase();
            EXPECT_EQ(l->text(), Literal::ObtenerTexto(c.numero, "Operativa")) << c.control << " is built in";
            Literal::CargarFicheroIdioma(ruta);
        }
        // an access key is drawn as such, and reaches a field
        if (esperado.contains(QLatin1Char('&'))) {
            EXPECT_NE(l->buddy(), nullptr) << c.control;
        }
    }
    EXPECT_EQ(op->findChild<QLabel*>(QStringLiteral("ttAux1"))->text(), QStringLiteral("Ref. Quarry"));
    EXPECT_EQ(panel(0)->Despeje()->text(), QStringLiteral("Clear the platform"));
    EXPECT_EQ(op->findChild<PanelesPantalla*>()->lbErrUDP()->text(), QStringLiteral("No UDP weight"));
}

// Keys typed faster than the lookup opens: the first letter opens it, the rest were already on
// their way to the screen's box. Each reaches the lookup in order, so "ARENA" finds ARENA and
// not AENA.
TEST_F(RotulosOperativa, ANameTypedInAReferenceBoxReachesTheLookupWhole) {
    {
        dao::Database db;
        ASSERT_TRUE(AbrirBaseDatos(db));
        db.Execute(QStringLiteral("INSERT INTO CLIENTE (CODCLI, NOMCLI) VALUES (?, ?)"),
                   {Variant(int32_t(7)), Variant(QStringLiteral("ARENA SL"))});
        db.Execute(QStringLiteral("INSERT INTO CLIENTE (CODCLI, NOMCLI) VALUES (?, ?)"),
                   {Variant(int32_t(8)), Variant(QStringLiteral("AENA"))});
        db.Close();
    }
    SelectorMnuRef popup;
    SelectorReferencia* antes = SelectorReferencias();
    InstalarSelectorReferencias(&popup);
    pantalla();
    n().PedirPlataforma(0);
    ASSERT_EQ(n().PlataformaEnOperacion, 0);
    QLineEdit* cliente = area()->Caja(Campo::cdCli);
    cliente->setFocus();
    // as the window system hands them on: all of them queued for the box before the first is read
    for (const QChar c : QStringLiteral("ARENA")) {
        const auto k = static_cast<Qt::Key>(c.unicode());
        QCoreApplication::postEvent(cliente, new QKeyEvent(QEvent::KeyPress, k, Qt::NoModifier, QString(c)));
        QCoreApplication::postEvent(cliente,
                                    new QKeyEvent(QEvent::KeyRelease, k, Qt::NoModifier, QString(c)));
    }
    QCoreApplication::postEvent(cliente, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
    // a popup that lost the Enter is closed after the keys, so a failure does not hang
    bool abiertaTrasTeclas = false;
    QMetaObject::invokeMethod(
        qApp,
        [&abiertaTrasTeclas] {
            if (MnuRef* m = MnuRef::Abierta(); m && m->isVisible()) {
                abiertaTrasTeclas = true;
                m->Cancelar();
            }
        },
        Qt::QueuedConnection);
    QCoreApplication::processEvents();
    EXPECT_FALSE(abiertaTrasTeclas) << "the Enter typed last accepts the name";
    EXPECT_EQ(n().Pantalla.Texto(Campo::cdCli), QStringLiteral("000007"));
    EXPECT_EQ(n().Pantalla.Texto(Campo::LbCli), QStringLiteral("ARENA SL"));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM CLIENTE")), 2) << "no new customer";
    EXPECT_TRUE(area()->isEnabled()) << "the data area is given back";
    n().LiberarPlataforma(true);
    InstalarSelectorReferencias(antes);
}

} // namespace
