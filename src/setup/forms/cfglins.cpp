/*
 * Shows the installation as a diagram of lines, devices and platforms, and opens the dialogs that
 * edit them. The constructor creates the scene items once; Redibujar then places, shows or hides
 * them from a layout worked out on the settings in memory. Edits go straight into that memory, so
 * m_inicio holds a snapshot: Aceptar writes the memory out, while Cancelar puts the snapshot back.
 * As long as the panel for the preferred indicator is open, accepting, cancelling and the platform
 * and font dialogs are held back.
 */
#include "setup/forms/cfglins.h"

#include "devices/catalogomodelos.h"
#include "devices/forms/combosmodelos.h"
#include "setup/forms/ediplata.h"
#include "setup/forms/editcom.h"
#include "setup/forms/editind.h"
#include "setup/forms/portaltec.h"
#include "setup/indicadorpreferido.h"
#include "setup/portal.h"
#include "startup/catalogotextos.h"
#include "startup/configcanales.h"
#include "startup/configdispositivos.h"
#include "startup/configplataformas.h"
#include "startup/general.h"
#include "startup/programa.h"
#include "startup/serviciomensajes.h"
#include "ui/toolkit/aplicartextos.h"

#include <QEvent>
#include <QFontDialog>
#include <QGraphicsLineItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QGroupBox>
#include <QPainter>
#include <QPushButton>

using namespace DiagramaLayout;
using ReglasArrastre::Pieza;

namespace {

// Size of the dialog and of the scene in twips, the unit of the design coordinates below.
constexpr double kAncho = 8625, kAlto = 6345;

// For the geometry of widgets only: scene items stay in twips and the view's transform scales
// them.
int px(double twips) {
    return qRound(twips / kTwipsPixel);
}

// The pictures of the kinds that have no model icon: a framed square with a letter.
QPixmap dibujo(const QColor& color, const QString& letra) {
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setBrush(color);
    g.drawRoundedRect(1, 1, 30, 30, 4, 4);
    g.drawText(p.rect(), Qt::AlignCenter, letra);
    return p;
}

// A picture with nothing in it still takes clicks and drops, as an empty image control does.
QPixmap vacio() {
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    return p;
}

// Pictures live in twips: 480 x 480 whatever the source size.
void ponerDibujo(QGraphicsPixmapItem* i, const QPixmap& p, double lado = kLado) {
    i->setPixmap(p);
    // With the default mask shape the mouse would pass through transparent pixels, and an empty
    // picture would take no click.
    i->setShapeMode(QGraphicsPixmapItem::BoundingRectShape);
    // The factor depends on the source size: a picture 32 wide drawn at 480 is scaled by 15. A
    // null picture has width 0 and would divide by zero.
    if (!p.isNull()) i->setTransform(QTransform::fromScale(lado / p.width(), lado / p.height()));
}

void ponerImagen(QGraphicsPixmapItem* i, QGraphicsSimpleTextItem* e, const Imagen& im) {
    i->setPos(im.x, im.y);
    i->setZValue(im.z);
    i->setVisible(true);
    e->setPos(im.xEtiqueta, im.yEtiqueta);
    // The half step draws the number in front of its own picture.
    e->setZValue(im.z + 0.5);
    e->setVisible(!im.aparcada);
}

} // namespace

CfgLins::CfgLins(QWidget* parent, trebuc::Clock* reloj)
    : QDialog(parent), m_pulsacion(reloj), m_seleccion(reloj) {
    setObjectName("CfgLins");
    setWindowTitle(QStringLiteral("TXT0000"));
    setFixedSize(px(kAncho), px(kAlto));
    escena = new QGraphicsScene(0, 0, kAncho, kAlto, this);
    vista = new QGraphicsView(escena, this);
    vista->setObjectName("vista");
    vista->setGeometry(0, 0, px(kAncho), px(kAlto));
    vista->setFrameShape(QFrame::NoFrame);
    vista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    vista->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    vista->setTransform(QTransform::fromScale(1 / kTwipsPixel, 1 / kTwipsPixel));
    vista->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Mouse events over the scene arrive at the viewport, not at the view, so the tracking and the
    // filter go there.
    vista->viewport()->setMouseTracking(true);
    vista->viewport()->installEventFilter(this);

    const QPen marco(Qt::darkGray, 135);
    // The background gets negative z values, which keep it behind the cables and other items left
    // at 0.
    escena->addRect(7440, 0, 1215, 6375, QPen(Qt::NoPen), QColor(230, 230, 230))->setZValue(-100);
    for (double y : {0.0, 4440.0, 6240.0})
        escena->addLine(0, y, 7455, y, marco)->setZValue(-50);
    escena->addLine(0, 120, 0, 4455, marco)->setZValue(-50);
    escena->addLine(0, 4560, 0, 6375, marco)->setZValue(-50);
    escena->addLine(2280, 4560, 2280, 6255, marco)->setZValue(-50);
    const QPen gris(Qt::gray, 15);
    for (double y : {1200.0, 2280.0, 3360.0})
        escena->addLine(120, y, 7440, y, gris)->setZValue(-50);
    const QPen cable(Qt::black, 30);
    for (int k = 0; k < 4; ++k)
        escena->addLine(1560, YBus(k), 2040, YBus(k), cable);
    escena->addLine(960, 4920, 1800, 4920, cable);
    escena->addLine(960, 5400, 1800, 5400, cable);
    escena->addLine(960, 5880, 1920, 5880, cable);
    const std::array<double, 3> topLPT{4680, 5160, 5700}, altoLPT{375, 375, 435};
    for (int r = 0; r < 3; ++r) {
        lptbot[r] =
            escena->addRect(240, topLPT[r], 855, altoLPT[r], QPen(Qt::black, 15), QColor(240, 240, 240));
        lptbot[r]->setData(kDatoClase, int(Clase::Otro));
        // The third box takes the Windows printer's picture in place of a caption.
        if (r < 2) {
            auto* t = escena->addSimpleText(RotuloLPT(r));
            // The view shrinks everything by kTwipsPixel, so text is enlarged by the same factor
            // to come out at its normal size.
            t->setScale(kTwipsPixel);
            t->setPos(300, topLPT[r] + 40);
            t->setData(kDatoClase, int(Clase::Otro));
            t->setZValue(1);
        }
    }
    prnWin = escena->addPixmap(QPixmap());
    ponerDibujo(prnWin, dibujo(QColor(255, 255, 200), "W"), 405);
    // Centred across the box: (855 - 405) / 2 = 225, which puts x at 465.
    prnWin->setPos(240 + (855 - 405) / 2.0, topLPT[2] + 15);
    prnWin->setZValue(1);
    prnWin->setData(kDatoClase, int(Clase::Windows));
    for (int k = 0; k < 4; ++k) {
        const double b = YBus(k);
        for (int s = 0; s < 4; ++s) {
            const int i = 4 * k + s;
            cable11[i] = escena->addLine(2040 + 1320 * s, b, 2160 + 1320 * s, b - 240, cable);
            cable12[i] = escena->addLine(2160 + 1320 * s, b - 240, 2280 + 1320 * s, b, cable);
            cable13[i] = escena->addLine(2280 + 1320 * s, b, s == 3 ? 6600 : 3360 + 1320 * s, b, cable);
            cablei[i] = escena->addLine(2160 + 1320 * s, b - 360, 2160 + 1320 * s, b - 600, cable);
        }
        // The other form of the line, level to 3480 and then up; Redibujar shows these two parts
        // together, by cableRecto.
        cable2321[k] = escena->addLine(2040, b, 3480, b, cable);
        cable2322[k] = escena->addLine(3480, b, 3480, b - 240, cable);
    }
    // The marker behind the selected platform. A platform is two pictures of 480 side by side, 960
    // x 480, and 7.5 more on each side gives 975 x 495. At z -40 it is in front of the frame lines
    // and behind items left at 0.
    fondo = escena->addRect(0, 0, 975, 495, QPen(Qt::NoPen), QColor(Qt::red));
    fondo->setZValue(-40);
    fondo->hide();

    const QPixmap maniobra = dibujo(QColor(255, 220, 160), "M");
    const QPixmap repetidor = dibujo(QColor(200, 255, 200), "R");
    const QPixmap camion = dibujo(QColor(180, 180, 180), "");
    auto etiqueta = [this](int n) {
        auto* t = escena->addSimpleText(QString::number(n + 1));
        t->setScale(kTwipsPixel);
        t->setData(kDatoClase, int(Clase::Otro));
        return t;
    };
    for (int n = 0; n < 8; ++n) {
        // A platform has two pictures, cam and ion, with the same class and number, so either half
        // stands for the whole platform.
        const std::pair<std::array<QGraphicsPixmapItem*, 8>*, Clase> juegos[] = {
            {&ImgInd, Clase::Indicador}, {&imgPrn, Clase::Impresora}, {&imgMan, Clase::Maniobra},
            {&imgRep, Clase::Repetidor}, {&cam, Clase::Plataforma},   {&ion, Clase::Plataforma}};
        for (const auto& [juego, clase] : juegos) {
            QGraphicsPixmapItem* i = escena->addPixmap(QPixmap());
            // The class and number travel with the item, so code that holds just a scene item can
            // tell which device it is.
            i->setData(kDatoClase, int(clase));
            i->setData(kDatoNumero, n);
            (*juego)[n] = i;
        }
        // imgPrn gets no picture here: Redibujar chooses between the terminal and the printer
        // drawing.
        ponerDibujo(ImgInd[n], vacio());
        ponerDibujo(imgMan[n], maniobra);
        ponerDibujo(imgRep[n], repetidor);
        ponerDibujo(cam[n], camion);
        ponerDibujo(ion[n], camion);
        ei[n] = etiqueta(n);
        ep[n] = etiqueta(n);
        em[n] = etiqueta(n);
        er[n] = etiqueta(n);
        et[n] = etiqueta(n);
    }
    fantasma = escena->addPixmap(QPixmap());
    fantasma->setOpacity(0.6);
    fantasma->setZValue(100000);
    fantasma->hide();

    for (int k = 0; k < 4; ++k) {
        botcom[k] = new QPushButton(this);
        botcom[k]->setObjectName(QStringLiteral("botcom_%1").arg(k));
        // Each button is 1095 high and the step is 1080, so neighbours overlap by 15 twips and
        // their borders meet.
        botcom[k]->setGeometry(px(120), px(120 + 1080 * k), px(1575), px(1095));
        connect(botcom[k], &QPushButton::clicked, this, [this, k] { LineaPulsada(static_cast<int16_t>(k)); });
    }
    Acepto = new QPushButton(QStringLiteral("OK"), this);
    Acepto->setObjectName("Acepto");
    Acepto->setGeometry(px(7620), px(120), px(840), px(840));
    Cancelo = new QPushButton(QStringLiteral("X"), this);
    Cancelo->setObjectName("Cancelo");
    Cancelo->setGeometry(px(7620), px(960), px(840), px(840));
    connect(Acepto, &QPushButton::clicked, this, &CfgLins::Aceptar);
    connect(Cancelo, &QPushButton::clicked, this, &CfgLins::Cancelar);

    panPrefe = new QGroupBox(QStringLiteral("TXT0001"), this);
    panPrefe->setObjectName("panPrefe");
    panPrefe->setGeometry(px(2880), px(3720), px(5535), px(855));
    panPrefe->setAutoFillBackground(true);
    lstTipo = new ComboImagenes(panPrefe);
    lstTipo->setObjectName("lstTipo");
    lstTipo->setGeometry(px(120), px(300), px(5535 - 240), px(420));
    lstTipo->installEventFilter(this);
    // activated comes from a choice by the user, also of the entry already shown. Setting the
    // index from code, as when the stored model is selected below, does not run lstTipo_Click.
    connect(lstTipo, &QComboBox::activated, this, [this] { lstTipo_Click(); });
    panPrefe->hide();

    m_pulsacion.alEmpezar = [this](const Pieza&) { EmpezarArrastre(); };
    m_seleccion.mostrar = [this](const EquipoPlataforma& e, bool si) { MostrarEquipo(e, si); };
    abrirEditInd = [this](int16_t n) {
        EditInd dlg(this);
        dlg.ElIndi(n);
        dlg.exec();
    };

    Literal::AplicarTextos(this);
    // Taken before ComprobarReferencias, so that Cancel also goes back on anything that check
    // changes in the settings.
    m_inicio = EdicionDiagrama::Tomar();
    EdicionDiagrama::ComprobarReferencias();
    Redibujar();
    // The list must be filled before the stored model can be selected in it.
    CombosModelos::LlenarComboModelos(lstTipo);
    CombosModelos::SeleccionarModeloCombo(lstTipo, General().IndicadorPreferido);
}

// To be called after a change to the settings: it works out the whole layout again and keeps it in
// m_diagrama, which MostrarEquipo reads later. Items are reused, never created or deleted here,
// and devices that MostrarEquipo had hidden are shown again.
void CfgLins::Redibujar() {
    m_diagrama = DiagramaLayout::Redibujar();
    const Diagrama& d = m_diagrama;
    const QPixmap generica = dibujo(QColor(200, 220, 255), "P");
    const QPixmap terminal = dibujo(QColor(200, 220, 255), "T");
    for (int n = 0; n < 8; ++n) {
        const Imagen& i = d.indicadores[n];
        // no model chosen yet shows no picture
        ponerDibujo(ImgInd[n], i.modelo < 0 ? vacio() : CatalogoModelos::IconoModelo(i.modelo));
        ponerImagen(ImgInd[n], ei[n], i);
        ponerDibujo(imgPrn[n], d.impresoras[n].terminal ? terminal : generica);
        ponerImagen(imgPrn[n], ep[n], d.impresoras[n]);
        ponerImagen(imgMan[n], em[n], d.maniobras[n]);
        ponerImagen(imgRep[n], er[n], d.repetidores[n]);
        const Imagen& p = d.plataformas[n];
        cam[n]->setPos(p.x, p.y);
        ion[n]->setPos(p.x + kLado, p.y);
        cam[n]->setZValue(p.z);
        ion[n]->setZValue(p.z);
        et[n]->setPos(p.xEtiqueta, p.yEtiqueta);
        et[n]->setZValue(p.z + 0.5);
        et[n]->setVisible(!p.aparcada);
    }
    // MostrarEquipo may have left it hidden.
    prnWin->setVisible(true);
    for (int k = 0; k < 4; ++k) {
        const Linea& l = d.lineas[k];
        for (int s = 0; s < 4; ++s) {
            const int i = 4 * k + s;
            for (auto* c : {cable11[i], cable12[i], cable13[i]})
                c->setVisible(l.tramo[s]);
            cablei[i]->setVisible(l.enlace[s]);
        }
        cable2321[k]->setVisible(l.cableRecto);
        cable2322[k]->setVisible(l.cableRecto);
        botcom[k]->setText(l.rotulo);
    }
}

void CfgLins::SeleccionarPlataforma(int16_t p) {
    // A number out of range leaves the present selection as it is.
    if (p < 0 || p > UltimaPlataforma()) return;
    m_seleccion.Seleccionar(p);
    // Platforms stand four to a row. Platform 5 is in column 1 of row 1, so the marker goes to x =
    // 2760 + 1080 - 7.5 = 3832.5 and y = 4800 + 600 - 7.5 = 5392.5.
    fondo->setPos(2760 + 1080 * (p % 4) - 7.5, 4800 + 600 * (p / 4) - 7.5);
    fondo->show();
}

void CfgLins::DeseleccionarPlataforma() {
    m_seleccion.Deseleccionar();
    fondo->hide();
}

// Called by m_seleccion to show or hide the devices of a platform. A parked device keeps its
// number hidden even when its picture comes back, the same rule as in ponerImagen.
void CfgLins::MostrarEquipo(const EquipoPlataforma& e, bool mostrar) {
    auto poner = [mostrar](QGraphicsPixmapItem* i, QGraphicsSimpleTextItem* t, const Imagen& im) {
        i->setVisible(mostrar);
        t->setVisible(mostrar && !im.aparcada);
    };
    // There are eight pictures of each kind, so a device numbered 8 or higher is passed over
    // instead of read beyond the arrays.
    for (int16_t k : e.indicadores)
        if (k < 8) poner(ImgInd[k], ei[k], m_diagrama.indicadores[k]);
    for (int16_t k : e.impresoras)
        if (k < 8) poner(imgPrn[k], ep[k], m_diagrama.impresoras[k]);
    for (int16_t k : e.maniobras)
        if (k < 8) poner(imgMan[k], em[k], m_diagrama.maniobras[k]);
    for (int16_t k : e.repetidores)
        if (k < 8) poner(imgRep[k], er[k], m_diagrama.repetidores[k]);
    if (e.impresoraWindows) prnWin->setVisible(mostrar);
}

void CfgLins::prnWin_Click() {
    if (panPrefe->isVisible()) return;
    ConfigGeneral& g = General();
    QFont f(g.FontLPT, g.FontLPTTam);
    f.setBold(g.FontLPTNegrita);
    f.setItalic(g.FontLPTCursiva);
    // Qt offers every font: printers keep no font list of their own here
    QFontDialog dlg(f, this);
    dlg.setObjectName("dlgFuente");
    dlg.setOption(QFontDialog::DontUseNativeDialog);
    if (dlg.exec() != QDialog::Accepted) return;
    const QFont s = dlg.selectedFont();
    for (ConfigGeneral* c : {&g, &m_inicio.general}) {
        // the ticket font is not part of the installation: Cancel keeps it
        c->FontLPT = s.family();
        // The setting holds whole points: 10.5 is stored as 11.
        c->FontLPTTam = static_cast<int16_t>(qRound(s.pointSizeF()));
        c->FontLPTNegrita = s.bold();
        c->FontLPTCursiva = s.italic();
    }
}

// Runs whenever the window becomes active, which includes coming back from a child dialog, so it
// must do nothing while the panel is open or when Pedir answers that no question is due.
void CfgLins::PedirIndicadorPreferido() {
    if (panPrefe->isVisible() || !IndicadorPreferido::Pedir()) return;
    panPrefe->show();
    lstTipo->setFocus();
    CombosModelos::DesplegarCombo(lstTipo);
    panPrefe->update();
}

void CfgLins::lstTipo_Click() {
    if (lstTipo->currentIndex() < 0) return;
    const int16_t modelo = CombosModelos::ModeloDeCombo(lstTipo);
    const IndicadorPreferido::Eleccion e = IndicadorPreferido::Elegir(modelo);
    // The chosen model survives Cancel either way. When it was written, the whole present state
    // becomes the snapshot; when it was not, the model alone is copied into it and the other edits
    // can still be undone.
    if (e.grabado) {
        // what is written is what a later Cancel goes back to
        m_inicio = EdicionDiagrama::Tomar();
    } else {
        m_inicio.general.IndicadorPreferido = modelo;
    }
    Redibujar();
    panPrefe->hide();
    if (!e.fallos.isEmpty()) {
        // nothing handed over: the technician may accept again once the files can be written
        AvisarFallos(e.fallos);
        return;
    }
    const PortalTec* portal = PortalTec::Instancia();
    // In the first configuration the choice ends the dialog. done closes it without passing
    // through Aceptar, so Grabar is not called here, and m_volverPortal leaves the return to the
    // portal to Abrir.
    if (portal && portal->modo() == Portal::kPrimeraConfiguracion) {
        m_volverPortal = true;
        done(QDialog::Accepted);
    }
}

// With no model selected the panel stays open, because the choice is still pending.
void CfgLins::lstTipo_LostFocus() {
    if (lstTipo->currentIndex() >= 0) panPrefe->hide();
}

void CfgLins::LineaPulsada(int16_t k) {
    // The line buttons lie over the view and stay enabled, so the press itself is ignored while
    // the preferred indicator is -1.
    if (General().IndicadorPreferido == -1) return;
    DeseleccionarPlataforma();
    // editcom works on the settings in memory, so the old use has to be read before it opens.
    const int16_t antes = CfgCanales()[k].UsoCanal;
    editcom dlg(this);
    dlg.NumCanal(k);
    dlg.move(x() + (width() - dlg.width()) / 2, y() + (height() - dlg.height()) / 2);
    dlg.exec();
    // Only a change of use clears the line; closing the dialog with the same use keeps what is
    // connected to it.
    if (CfgCanales()[k].UsoCanal != antes) {
        int16_t nada = 9999;
        EdicionDiagrama::LimpiarLinea(k, nada, EdicionDiagrama::Tipo::Ninguno);
    }
    Redibujar();
}

void CfgLins::PlataformaDobleClic(int16_t p) {
    if (panPrefe->isVisible() || p < 0 || p > UltimaPlataforma()) return;
    // A platform whose SumaPesos has no value opens no dialog.
    if (CfgPlataformas()[p].SumaPesos.esSinValor()) return;
    // The selection is dropped while the dialog is open and taken again after Redibujar, so that
    // it starts from the platform as edited.
    DeseleccionarPlataforma();
    EdiPlata dlg(this);
    dlg.LaPlata(p);
    dlg.exec();
    Redibujar();
    SeleccionarPlataforma(p);
}

void CfgLins::Aceptar() {
    if (panPrefe->isVisible()) return;
    const QStringList fallos = EdicionDiagrama::Grabar();
    // An empty list means that the write succeeded, and only then does the dialog close.
    if (!fallos.isEmpty()) {
        // the installation stays in memory and on screen: the technician may try again
        AvisarFallos(fallos);
        return;
    }
    accept();
}

// The sections that could not be written, under the catalogue's write error, in the program's
// message form like every other message.
void CfgLins::AvisarFallos(const QStringList& fallos) {
    MensajeModal(Literal::ObtenerTexto(33) + QLatin1Char('\n') + fallos.join(QStringLiteral(", ")),
                 trebuc::Variant(int32_t(BotonesMensaje::Stop)), trebuc::Variant(windowTitle()));
}

void CfgLins::Cancelar() {
    // the panel waits for a model, but not past the end of the program
    if (panPrefe->isVisible() && !ProgramaTerminando()) return;
    EdicionDiagrama::Restaurar(m_inicio);
    // The base class is named because reject() of this class calls Cancelar and would never end.
    QDialog::reject();
}

// Escape and the window's close button arrive here, so they restore the snapshot just as Cancelo
// does.
void CfgLins::reject() {
    Cancelar();
}

bool CfgLins::event(QEvent* e) {
    // The base class deals with the activation first; the panel may then take the focus.
    const bool r = QDialog::event(e);
    if (e->type() == QEvent::WindowActivate) PedirIndicadorPreferido();
    return r;
}

void CfgLins::Abrir(QWidget* amo, const QRect& zona) {
    bool volver = false;
    {
        // The inner block sets the life of the dialog: it is destroyed at the closing brace,
        // before the portal is told to go back.
        CfgLins d(amo);
        d.move(zona.x() + (zona.width() - d.width()) / 2, zona.y() + (zona.height() - d.height()) / 2);
        d.exec();
        // Copied out while the dialog still exists.
        volver = d.VolverAlPortal();
    }
    // after the diagram is gone: handing over may unload the portal that owned it
    if (volver)
        if (PortalTec* p = PortalTec::Instancia()) p->Volver_Click();
}
