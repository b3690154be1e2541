// The bottom panel of the operating screen and its buttons, bound to the core's flags.
#include "controls/roundbutton/boton.h"
#include "data/basedatos.h"
#include "operation/botonerabase.h"
#include "operation/dialogosoperativa.h"
#include "operation/forms/areadatos.h"
#include "operation/forms/escenapantalla.h"
#include "operation/forms/operativa.h"
#include "operation/forms/panelespantalla.h"
#include "operation/nucleooperativa.h"
#include "setup/portal.h"
#include "startup/bloques.h"
#include "startup/catalogotextos.h"
#include "startup/edicion.h"
#include "startup/forms/salirprograma.h"
#include "startup/general.h"
#include "ui/toolkit/colorvb.h"
#include "ui/toolkit/gradiente.h"
#include "ui/toolkit/shapecontrol.h"
#include "ui/toolkit/transparencia.h"

#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>
#include <cmath>

namespace {

// Both the side of a new button and the fixed height of the lower buttons; ajustarAncho widens
// buttons but keeps this height, and the vertical centring in the base panel relies on it.
constexpr int kLadoBoton = 72;
// the row of the platforms' switches at the foot of the panels' area
constexpr int kAltoInterruptores = 28;
constexpr int kSeparacion = 8;
// room each side of a caption, clear of the button's rounded corners
constexpr int kMargenCaption = 10;

// The parent widget owns the button, so nothing here deletes it. It comes back as a square at the
// parent's origin; ajustarAncho widens it once its caption is final, and the layout methods give
// it its place.
zumbel::Boton* nuevoBoton(QWidget* padre, const char* nombre, const QString& texto,
                          QStyle::StandardPixmap icono) {
    auto* b = new zumbel::Boton(padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setCaption(texto);
    b->setPicture(padre->style()->standardIcon(icono).pixmap(24, 24));
    // the picture above the caption: side by side they do not fit the button
    b->setHorzAlignment(false);
    b->resize(kLadoBoton, kLadoBoton);
    // the keys stay with the screen
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// As wide as its caption needs, never narrower than a square.
void ajustarAncho(zumbel::Boton* b) {
    // The size is measured with TextShowMnemonic so that an ampersand marking a shortcut does not
    // count as a drawn character. A caption 40 pixels wide gives max(72, 60) = 72; one of 90 gives
    // 110. An empty caption, as on m_masCosas, stays at 72.
    const QString caption = b->Caption();
    const int texto =
        caption.isEmpty() ? 0 : QFontMetrics(b->font()).size(Qt::TextShowMnemonic, caption).width();
    b->resize(std::max(kLadoBoton, texto + 2 * kMargenCaption), kLadoBoton);
}

} // namespace

// Builds the widgets and wires their signals, without placing them: AplicarTextosBase sets texts
// and widths, DisponerBase and ColocarBotonera set positions. It has to run before CrearEscena,
// which takes Botonera as the parent of the scene. Qt's parent ownership frees the widgets.
void Operativa::CrearBase() {
    PanelBase = new QWidget(m_fondo);
    PanelBase->setObjectName(QStringLiteral("PanelBase"));
    PanelBase->setAutoFillBackground(true);
    Botonera = new QWidget(m_fondo);
    Botonera->setObjectName(QStringLiteral("Botonera"));
    EntraTara = nuevoBoton(Botonera, "EntraTara", QStringLiteral("Tara"), QStyle::SP_ArrowDown);
    EntraCarga = nuevoBoton(Botonera, "EntraCarga", QStringLiteral("Carga"), QStyle::SP_ArrowUp);
    Salida = nuevoBoton(Botonera, "Salida", QStringLiteral("Salida"), QStyle::SP_ArrowRight);
    Cancela = nuevoBoton(Botonera, "Cancela", QStringLiteral("Cancelar"), QStyle::SP_DialogCancelButton);
    RepeTik = nuevoBoton(PanelBase, "RepeTik", QStringLiteral("Pesadas"), QStyle::SP_FileDialogContentsView);
    // A first state: RefrescarBotonera sets this button's visibility again from the places
    // BotoneraBase::Disponer returns.
    RepeTik->setHidden(General().AccesoPesadasAnteriores < 0);
    m_masCosas = nuevoBoton(PanelBase, "MasCosas", QString(), QStyle::SP_FileDialogDetailedView);
    connect(m_masCosas, &zumbel::Boton::Click, this, [this] {
        // A completed click cancels the pending hold before the portal opens, so TimRotTick cannot
        // ask to leave the program while the portal is up.
        TimRot.stop();
        m_masCosasRetenido = false;
        AbrirPortal();
    });
    connect(m_masCosas, &zumbel::Boton::MouseDown, this, [this](int, int, float, float) {
        // Without any exit permission a hold starts no timer, and the button still opens the
        // portal on a click.
        if (General().PermisoSalidaOperador == 0) return;
        m_masCosasRetenido = true;
        // TimRot is shared with the long press on PanelBase; the flag set just before tells
        // TimRotTick which of the two holds has run out.
        TimRot.start(1000, [this] { TimRotTick(); });
    });
    connect(m_masCosas, &zumbel::Boton::MouseUp, this, [this](int, int, float, float) {
        m_masCosasRetenido = false;
        TimRot.stop();
    });
    Trans = nuevoBoton(PanelBase, "Trans", QStringLiteral("Tránsitos"), QStyle::SP_DirOpenIcon);
    // a button that is off hears no pointer: this one, without a face of its own, stands over
    // Trans while it is off and shows the note in its stead
    oculto = new zumbel::Boton(PanelBase);
    oculto->setObjectName(QStringLiteral("oculto"));
    oculto->setFocusPolicy(Qt::NoFocus);
    // eventFilter drops this button's paint events, so Qt must not take it as covering its whole
    // rectangle; otherwise what lies beneath would not be repainted and Trans would not show
    // through.
    oculto->setAttribute(Qt::WA_OpaquePaintEvent, false);
    oculto->installEventFilter(this);
    // Both buttons are watched because they take turns under the pointer: oculto when there are no
    // transits, Trans when there are some.
    Trans->installEventFilter(this);
    Entradas = nuevoBoton(PanelBase, "Entradas", QStringLiteral("Entradas"), QStyle::SP_FileDialogNewFolder);
    TarasMe = nuevoBoton(PanelBase, "TarasMe", QStringLiteral("Vehículos"), QStyle::SP_DriveHDIcon);
    frmserie = new QWidget(PanelBase);
    frmserie->setObjectName(QStringLiteral("frmserie"));
    // The layout belongs to frmserie and arranges the two labels inside it, while frmserie itself
    // is moved by RefrescarBotonera like the buttons of the row.
    auto* filaSerie = new QHBoxLayout(frmserie);
    auto* lbLitSerie = new QLabel(QStringLiteral("Serie"), frmserie);
    lbLitSerie->setObjectName(QStringLiteral("lbLitSerie"));
    lbSerie = new QLabel(frmserie);
    lbSerie->setObjectName(QStringLiteral("lbSerie"));
    QFont letra = lbSerie->font();
    letra.setPointSize(20);
    letra.setBold(true);
    lbSerie->setFont(letra);
    filaSerie->addWidget(lbLitSerie);
    filaSerie->addWidget(lbSerie);
    frmserie->resize(kLadoBoton, kLadoBoton);
    Nota = new QFrame(m_fondo);
    Nota->setObjectName(QStringLiteral("Nota"));
    Nota->setAutoFillBackground(true);
    m_shn = new ShapeControl(Nota);
    m_shn->setObjectName(QStringLiteral("shn"));
    m_shn->setShape(ShapeControl::RoundedRectangle);
    m_shn->setBorderColor(0x808080);
    m_shn->setBorderWidth(2);
    lbNota = new QLabel(Nota);
    lbNota->setObjectName(QStringLiteral("lbNota"));
    lbNota->setAlignment(Qt::AlignCenter);
    lbNota->setAttribute(Qt::WA_TransparentForMouseEvents);
    // shown while the cursor is over the transit button
    Nota->hide();
    LbVersion = new QLabel(Portal::VersionPrograma(), PanelBase);
    LbVersion->setObjectName(QStringLiteral("LbVersion"));
    lbServicio = new QLabel(QStringLiteral("SERVICIO"), PanelBase);
    lbServicio->setObjectName(QStringLiteral("lbServicio"));
    QFont marca = lbServicio->font();
    marca.setBold(true);
    lbServicio->setFont(marca);
    lbServicio->setVisible(EsVersionServicio());
    // the maker's mark of a version 0
    lbEspecial = new QLabel(Portal::EmpresaPrograma(), PanelBase);
    lbEspecial->setObjectName(QStringLiteral("lbEspecial"));
    // The labels and the series box ignore mouse presses, so Qt passes those on to PanelBase and a
    // hold on them counts as a hold on the panel.
    PanelBase->installEventFilter(this);
    connect(EntraTara, &zumbel::Boton::Click, this,
            [this] { m_nucleo->ArranqueManual(TipoOperacion::EntradaTara); });
    connect(EntraCarga, &zumbel::Boton::Click, this,
            [this] { m_nucleo->ArranqueManual(TipoOperacion::EntradaCarga); });
    connect(Salida, &zumbel::Boton::Click, this, [this] { m_nucleo->ArranqueManual(TipoOperacion::Salida); });
    connect(Cancela, &zumbel::Boton::Click, this, [this] { m_nucleo->Cancela(); });
    // The button number is kept at the press, and the release handler works from that stored
    // value, not from the arguments of MouseUp.
    connect(RepeTik, &zumbel::Boton::MouseDown, this,
            [this](int boton, int, float, float) { RepeTikPulsado(boton); });
    connect(RepeTik, &zumbel::Boton::MouseUp, this, [this](int, int, float, float) { RepeTikSoltado(); });
    connect(RepeTik, &zumbel::Boton::Click, this, [this] {
        // A click opens the review of the weighing, so the stored button is forgotten and a later
        // release has nothing to act on.
        m_botonRepeTik = 0;
        m_nucleo->RevisarPesada();
    });
}

// Places everything that depends on the window size. The order matters: the labels are sized
// before their heights are used, and GalletaDatos gets its place here before ColocarBotonera can
// read it to set the column beside it.
void Operativa::DisponerBase() {
    if (!PanelBase) return;
    const int alto = height();
    const int ancho = width();
    PanelBase->setGeometry(0, alto - kAltoBase, ancho, kAltoBase);
    m_masCosas->move(kSeparacion, (kAltoBase - kLadoBoton) / 2);
    const int x = m_masCosas->x() + m_masCosas->width() + kSeparacion;
    LbVersion->adjustSize();
    LbVersion->move(x, kAltoBase - LbVersion->height() - 2);
    lbEspecial->adjustSize();
    // Stacked on top of the version label, so LbVersion must already have its final position.
    lbEspecial->move(x, LbVersion->y() - lbEspecial->height());
    lbServicio->adjustSize();
    lbServicio->move(x, 2);
    RefrescarBotonera();
    DisponerNota();
    ZonaPaneles->setGeometry(0, 0, ancho, alto - kAltoBase);
    if (m_paneles) m_paneles->Disponer();
    // the right half of the screen, or more where the rows need it; it ends above the row of
    // the platforms' switches, which it would otherwise hide from the pointer
    const int anchoDatos = std::max(ancho / 2 - 8, AreaDatos::AnchoFilas());
    // There are 8 pixels free at the right, top and bottom. With a width of 1024 and rows that
    // need no more than 504, the panel is 504 wide and starts at 512. On a window too narrow for
    // the rows the left edge stops at 0.
    GalletaDatos->setGeometry(std::max(0, ancho - 8 - anchoDatos), 8, anchoDatos,
                              alto - kAltoBase - 16 - kAltoInterruptores);
    // Among siblings the last one raised lies on top, so these calls set the stacking: data panel,
    // button column, base panel and then the note.
    GalletaDatos->raise();
    Botonera->raise();
    DisponerDatos();
    Gradiente g;
    g.setGrado(64);
    g.setProfundidad(12);
    g.setModo(1);
    g.PintarGradiente(PanelBase);
    PanelBase->raise();
    Nota->raise(); // over the data panel's lower edge
}

// Loads the texts by number from their group, then fits the widths to the new captions. That also
// undoes the common width given to the operation buttons, so DimensionarBotonera has to run again
// after it.
void Operativa::AplicarTextosBase() {
    const GrupoTextos grupo(u"Operativa");
    auto texto = [&](int32_t n) { return Literal::ObtenerTexto(n, grupo); };
    Trans->setCaption(texto(19));
    TarasMe->setCaption(texto(18));
    // This label is not kept in a member and is found by its object name; if the name set in
    // CrearBase changes, the text is silently no longer applied.
    if (auto* lit = frmserie->findChild<QLabel*>(QStringLiteral("lbLitSerie"))) lit->setText(texto(20));
    m_masCosas->setToolTipText(texto(26));
    RepeTik->setToolTipText(texto(27));
    TarasMe->setToolTipText(texto(28));
    Trans->setToolTipText(texto(29));
    // The same tip as Trans, since the pointer rests on this button while Trans is off.
    oculto->setToolTipText(texto(29));
    Entradas->setToolTipText(texto(30));
    for (zumbel::Boton* b :
         {EntraTara, EntraCarga, Salida, Cancela, RepeTik, m_masCosas, Trans, Entradas, TarasMe})
        ajustarAncho(b);
    // Trans may just have changed width, and the cover has to match it exactly to catch the
    // pointer over all of it.
    oculto->setGeometry(Trans->geometry());
}

// Gives the column one width and tells the core the height of every piece in twips; the core works
// out the tops, and ColocarBotonera turns them back into pixels. Widths are read from the buttons
// as they stand, so a column once widened shrinks again only after ajustarAncho has reset them.
void Operativa::DimensionarBotonera() {
    // the column is as wide as its widest button, and every button takes that width
    int columna = Escena ? Escena->width() : 0;
    for (zumbel::Boton* b : {EntraTara, EntraCarga, Salida, Cancela})
        columna = std::max(columna, b->width());
    for (zumbel::Boton* b : {EntraTara, EntraCarga, Salida, Cancela})
        b->resize(columna, b->height());
    Botonera->resize(columna, Botonera->height());
    // the core stacks the column by these heights, from the column's top
    PanelesOperativa& pa = m_nucleo->Paneles;
    // The same order as in ColocarBotonera: index k must mean the same piece in AlturaBotones and
    // in ArribaBoton. A scene not yet created is skipped and its height left untouched.
    const std::array<QWidget*, 5> orden{EntraTara, EntraCarga, Escena, Salida, Cancela};
    for (size_t k = 0; k < orden.size(); ++k)
        if (orden[k])
            pa.AlturaBotones[k] = static_cast<float>(orden[k]->height()) * MovimientoPaneles::kTwipsPorPixel;
    pa.ArribaBotonera = 0;
    // A gap of 4 pixels between pieces, in the core's unit.
    pa.SeparacionBotones = 4 * MovimientoPaneles::kTwipsPorPixel;
}

// Applies the positions the core computed. GalletaDatos must already be in place, because the
// column hangs from its left edge and shares its top.
void Operativa::ColocarBotonera() {
    if (!Botonera) return;
    const PanelesOperativa& pa = m_nucleo->Paneles;
    const std::array<QWidget*, 5> orden{EntraTara, EntraCarga, Escena, Salida, Cancela};
    auto pixeles = [](float twips) {
        // Rounds to the nearest pixel, as plain truncation could put a piece one pixel off.
        return static_cast<int>(std::lround(twips / MovimientoPaneles::kTwipsPorPixel));
    };
    for (size_t k = 0; k < orden.size(); ++k)
        if (orden[k] && pa.ArribaBoton[k] >= 0)
            orden[k]->move((Botonera->width() - orden[k]->width()) / 2, pixeles(pa.ArribaBoton[k]));
    // beside the data panel, from its top
    Botonera->setGeometry(GalletaDatos->x() - Botonera->width() - kSeparacion, GalletaDatos->y(),
                          Botonera->width(), std::max(0, pixeles(pa.AlturaBotonera)));
    ColorVB::setBackColor(Botonera, ColorVB::backColor(m_fondo));
}

// Any type other than the three operations yields null, so a caller has to check the result before
// using it.
zumbel::Boton* Operativa::BotonOperacion(int16_t tipo) const {
    switch (tipo) {
    case TipoOperacion::EntradaTara:
        return EntraTara;
    case TipoOperacion::EntradaCarga:
        return EntraCarga;
    case TipoOperacion::Salida:
        return Salida;
    default:
        return nullptr;
    }
}

void Operativa::MostrarCampo(Campo c) {
    // The scene and its two pictures are refreshed together by MostrarEscena; no button matches
    // these fields, so the method then ends at the null check.
    if (c == Campo::Escena || c == Campo::imCa || c == Campo::imFa) MostrarEscena();
    zumbel::Boton* b = c == Campo::EntraTara    ? EntraTara
                       : c == Campo::EntraCarga ? EntraCarga
                       : c == Campo::Salida     ? Salida
                       : c == Campo::Cancela    ? Cancela
                                                : nullptr;
    if (!b) return;
    const DatosPantalla& d = m_nucleo->Pantalla;
    // BotonUsable joins the field's own flag with the state of the whole column, which is why
    // SeguirPaneles calls this method again whenever the column is switched on or off.
    b->setEnabled(BotonUsable(c));
    b->setVisible(d.Visible(c));
}

void Operativa::RepeTikPulsado(int boton) {
    m_botonRepeTik = boton;
}

void Operativa::RepeTikSoltado() {
    // Taken and cleared before the options open, so another release arriving meanwhile finds 0 and
    // does not open them twice.
    const int boton = m_botonRepeTik;
    m_botonRepeTik = 0;
    if (boton != 2) return;
    // the options stand over the button and keep it from being pressed again while open
    RepeTik->setEnabled(false);
    Dialogos().OpcionesRevision();
    RepeTik->setEnabled(true);
}

void Operativa::RefrescarBotonera() {
    if (!PanelBase) return;
    // The order must follow BotoneraBase's own indexes: the places come back by position, and the
    // one for Trans is read below through BotoneraBase::Trans.
    const std::array<QWidget*, BotoneraBase::Cuantos> fila{Trans, Entradas, TarasMe, RepeTik, frmserie};
    BotoneraBase::Anchos anchos{};
    for (size_t b = 0; b < fila.size(); ++b)
        anchos[b] = fila[b]->width();
    const BotoneraBase::Lugares lugares = BotoneraBase::Disponer(width(), anchos);
    const int y = (kAltoBase - kLadoBoton) / 2;
    for (size_t b = 0; b < fila.size(); ++b) {
        fila[b]->setVisible(lugares[b].visible);
        if (lugares[b].visible) fila[b]->move(lugares[b].izquierda, y);
    }
    if (lugares[BotoneraBase::Trans].visible) {
        const int32_t n = m_nucleo->Almacen.ContadorTransitos();
        lbNota->setText(BotoneraBase::TextoNota(n));
        // With 0 transits Trans goes off and oculto covers it; with 3 Trans is on and receives the
        // pointer itself. The cover is moved after Trans so that it takes the new place.
        Trans->setEnabled(n > 0);
        oculto->setGeometry(Trans->geometry());
        oculto->setVisible(n == 0);
        oculto->raise();
    } else {
        oculto->hide();
    }
}

void Operativa::DisponerNota() {
    if (!Nota) return;
    // one size for every count, so the note never jumps as transits come and go
    const QFontMetrics fm(lbNota->font());
    int texto = 0;
    for (int32_t n : {0, 1, 999})
        texto = std::max(texto, fm.horizontalAdvance(BotoneraBase::TextoNota(n)));
    constexpr int kMargenNota = 6;
    // For a text 100 wide and 20 high the shape is 124 by 36, the label 116 by 28 and the note 130
    // by 35; margen is then 6, the gap left above the base panel.
    m_shn->setGeometry(0, 0, texto + 24, fm.height() + 16);
    lbNota->setGeometry(m_shn->geometry().adjusted(4, 4, -4, -4));
    Nota->resize(m_shn->width() + kMargenNota, m_shn->height() - 1);
    const int margen = Nota->width() - m_shn->width();
    Transparencia::RecortarVentana(Nota, {m_shn}, {});
    Gradiente g;
    g.setGrado(40);
    g.setProfundidad(12);
    g.setModo(4);
    g.PintarGradiente(Nota);
    Nota->move(width() - Nota->width(), height() - kAltoBase - Nota->height() - margen);
}

// Works on the widgets inside frmserie and not on frmserie itself, whose visibility belongs to
// RefrescarBotonera. The cast skips the layout, which is also among the children.
void Operativa::MostrarSerie() {
    lbSerie->setText(BotoneraBase::LetraSerie());
    for (QObject* o : frmserie->children())
        if (auto* w = qobject_cast<QWidget*>(o)) w->setVisible(BotoneraBase::SerieVisible());
}

// Takes down the panels of the existing platforms, switches series and puts the same panels back
// in the same order, also when the switch fails. With platforms 0 and 2 present, the list holds 0
// and 2.
void Operativa::SiguienteSerie() {
    QList<int16_t> lista;
    for (int16_t p = 0; p < 8; ++p) {
        if (!ObjetoPlataforma(p)) continue;
        lista << p;
        QuitarPanel(p);
    }
    // Read before the switch, since a change that fails halfway may already have altered the
    // active series.
    const int16_t anterior = General().BloqueActivo;
    try {
        CambiarBloque(BotoneraBase::SiguienteSerie());
    } catch (const trebuc::VbError& e) {
        // the operator reads why, and the series left half-switched is taken back, so the
        // settings read and the table written always belong to one series
        MostrarErrorBaseDatos(e);
        // Going back can fail as well; that error is shown too and caught here, so the panels are
        // still restored below.
        try {
            CambiarBloque(anterior);
        } catch (const trebuc::VbError& otro) {
            MostrarErrorBaseDatos(otro);
        }
    }
    MostrarSerie();
    for (int16_t p : lista)
        MostrarPanel(p);
}

void Operativa::TimRotTick() {
    // Stopped first, so one hold leads to one action even if the exit dialog or the series change
    // takes long.
    TimRot.stop();
    const bool libre = !m_nucleo->Ocupada() && m_nucleo->OperacionEnCurso == 0 && !m_nucleo->TestigoVisible;
    if (m_masCosasRetenido) {
        // A hold that runs out during an operation does nothing; the timer is already stopped, so
        // leaving the program takes a new press.
        if (!libre) return;
        m_masCosasRetenido = false;
        const int32_t permiso = General().PermisoSalidaOperador;
        // Bit 1 goes into two arguments and bit 2 into the last: a permission of 3 passes 1, 1 and
        // 2, while 2 passes 0, 0 and 2.
        SalirPrograma(this, permiso & 1, permiso & 1, permiso & 2);
    } else if (m_panelBasePulsado) {
        m_panelBasePulsado = false;
        SiguienteSerie();
    }
}

// Apart from the paint events of oculto, which are swallowed, the events seen here go on to the
// base class, so the watched widgets keep their normal behaviour.
bool Operativa::eventFilter(QObject* watched, QEvent* event) {
    if (watched == oculto || watched == Trans) {
        // the note's window comes and goes with the pointer over either button
        if (event->type() == QEvent::Enter) {
            Nota->show();
            Nota->raise();
        } else if (event->type() == QEvent::Leave) {
            Nota->hide();
        } else if (event->type() == QEvent::Paint && watched == oculto) {
            return true; // nothing of it is seen: Trans shows through
        }
        return QMainWindow::eventFilter(watched, event);
    }
    if (watched == PanelBase) {
        if (event->type() == QEvent::MouseButtonPress) {
            // While the core is busy a press is not recorded, so no hold on the panel can begin.
            if (!m_nucleo->Ocupada()) {
                m_panelBasePulsado = true;
                TimRot.start(1000, [this] { TimRotTick(); });
            }
        } else if (event->type() == QEvent::MouseButtonRelease) {
            // Letting go before the time is up cancels the series change.
            TimRot.stop();
            m_panelBasePulsado = false;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
