/*
 * Edits one vehicle, with ten reference boxes and a code and tare that can be read from a post. A
 * change in a reference box runs ResolverReferencia, which finds the name or opens a selector;
 * m_resolviendo stops the text it writes from starting another round. While a capture runs,
 * Tim_Timer copies readings into the code and tare boxes as long as the focus is on the code.
 * Ficha lays the boxes over the record as read, and checks, values and key come from it. Closing
 * ends the capture and drops m_servicio before the base class lets go.
 */
#include "masterdata/forms/editveh.h"

#include "compat/trebuc/utilidades.h"
#include "data/svrdat.h"
#include "devices/reservadispositivos.h"
#include "masterdata/capturaposte.h"
#include "masterdata/forms/mnuref.h"
#include "operation/selectorreferencia.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using trebuc::Variant;

namespace {

// A largo of 0 keeps QLineEdit's own limit.
QLineEdit* caja(QWidget* padre, const QString& nombre, int largo, const QRect& sitio, bool derecha) {
    auto* c = new QLineEdit(padre);
    c->setObjectName(nombre);
    if (largo > 0) c->setMaxLength(largo);
    c->setGeometry(sitio);
    if (derecha) c->setAlignment(Qt::AlignRight);
    return c;
}

// Takes finished text, not just tokens, because the auxiliary titles come from the settings and
// the name labels start empty.
QLabel* etiqueta(QWidget* padre, const QString& nombre, const QString& texto, const QRect& sitio) {
    auto* l = new QLabel(texto, padre);
    l->setObjectName(nombre);
    l->setGeometry(sitio);
    return l;
}

QString token(int n) {
    // Pads to four digits: 7 gives TXT0007 and 13 gives TXT0013.
    return QStringLiteral("TXT%1").arg(n, 4, 10, QLatin1Char('0'));
}

// A key typed into a numeric box, kept when it is a digit or one of extra.
bool teclaNumerica(QKeyEvent* k, const QString& extra) {
    const QString t = k->text();
    // Control keys such as Backspace, and keys without text, are let through.
    if (t.size() != 1 || t.at(0).unicode() < 32) return true;
    int c = t.at(0).unicode();
    Utilidades::FiltroNumerico(c, extra);
    return c != 0;
}

// The post button's two pictures: a flash and a post with its display.
QPixmap dibujo(bool rayo) {
    QPixmap p(16, 20);
    // A new pixmap has undefined contents, so it is cleared before drawing.
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    if (rayo) {
        g.setPen(Qt::darkYellow);
        g.setBrush(Qt::yellow);
        g.drawPolygon(QPolygon({QPoint(9, 0), QPoint(2, 11), QPoint(7, 11), QPoint(5, 19), QPoint(13, 7),
                                QPoint(8, 7), QPoint(11, 0)}));
    } else {
        g.setPen(Qt::black);
        g.setBrush(Qt::gray);
        g.drawRect(3, 0, 10, 19);
        g.setBrush(Qt::green);
        g.drawRect(5, 2, 6, 4);
    }
    return p;
}

} // namespace

EditVeh::EditVeh(QWidget* dueno, AmoHijos& amo)
    : EditorMaestro(QStringLiteral("EditVeh"), {90, 91, 92}, dueno, amo) {
    resize(600, 520);
    QLabel* Label3 = etiqueta(this, "Label3", token(1), QRect(12, 10, 160, 20));
    // no limit: a longer code, a card number above all, is refused at accept, never cut
    Cod = caja(this, "Cod", 0, QRect(12, 30, 160, 24), false);
    QLabel* Label2 = etiqueta(this, "Label2", token(2), QRect(184, 10, 120, 20));
    mat = caja(this, "mat", 12, QRect(184, 30, 120, 24), false);
    QLabel* Label5 = etiqueta(this, "Label5", token(13), QRect(316, 10, 120, 20));
    rmq = caja(this, "rmq", 12, QRect(316, 30, 120, 24), false);
    QLabel* Label4 = etiqueta(this, "Label4", token(6), QRect(12, 60, 200, 20));
    obs = caja(this, "obs", 0, QRect(12, 80, 576, 24), false);

    // Slot 0 is filler, so that the index is the reference type, 1 to 4.
    const char* const nombres[5] = {"", "cdCli", "CdPrv", "CdPrd", "CdTrp"};
    const char* const rotulos[5] = {"", "LbCli", "LbPrv", "LbPrd", "LbTrp"};
    const char* const titulos[5] = {"", "Label8", "Label9", "Label10", "Label11"};
    int y = 114;
    // Types 1 to 4 are the main references and 5 to 10 the auxiliaries 1 to 6, so type 7 is
    // auxiliary 3. Rows go from y 114 to 366, and y leaves the loop at 394, from where the
    // controls below are placed.
    for (int t = 1; t <= 10; ++t, y += 28) {
        const bool aux = t > 4;
        const int i = t - 4;
        QLabel* titulo =
            aux ? etiqueta(this, QStringLiteral("lbAux%1").arg(i),
                           General().NombreAuxSingular[static_cast<size_t>(i)], QRect(12, y + 2, 110, 20))
                : etiqueta(this, QString::fromLatin1(titulos[t]), token(t + 6), QRect(12, y + 2, 110, 20));
        QLineEdit* c = caja(this, aux ? QStringLiteral("CdAux%1").arg(i) : QString::fromLatin1(nombres[t]), 6,
                            QRect(126, y, 70, 24), true);
        QLabel* nombre =
            etiqueta(this, aux ? QStringLiteral("NmAux%1").arg(i) : QString::fromLatin1(rotulos[t]),
                     QString(), QRect(204, y + 2, 250, 20));
        nombre->setFrameShape(QFrame::StyledPanel);
        titulo->setBuddy(c);
        // Box and name label share the type as index, which is how the other methods pair them.
        m_campos[static_cast<size_t>(t)] = c;
        m_etiquetas[static_cast<size_t>(t)] = nombre;
        if (aux) {
            CdAux[static_cast<size_t>(i)] = c;
            NmAux[static_cast<size_t>(i)] = nombre;
            lbAux[static_cast<size_t>(i)] = titulo;
        }
        c->installEventFilter(this);
        // The flag is set while the editor itself rewrites a box; without this test a rewritten
        // code would be looked up again.
        connect(c, &QLineEdit::textChanged, this, [this, t] {
            if (!m_resolviendo) ResolverReferencia(t);
        });
    }
    // Second names for the same widgets, not further boxes.
    cdCli = m_campos[1];
    CdPrv = m_campos[2];
    CdPrd = m_campos[3];
    CdTrp = m_campos[4];
    LbCli = m_etiquetas[1];
    LbPrv = m_etiquetas[2];
    LbPrd = m_etiquetas[3];
    LbTrp = m_etiquetas[4];

    panOrdC = new QFrame(this);
    panOrdC->setObjectName(QStringLiteral("panOrdC"));
    panOrdC->setFrameShape(QFrame::StyledPanel);
    panOrdC->setGeometry(464, 114, 124, 64);
    QLabel* lbOrd = etiqueta(panOrdC, "lbOrdC", token(12), QRect(6, 4, 112, 20));
    txNtoF = caja(panOrdC, "txNtoF", 9, QRect(6, 30, 112, 24), true);
    lbOrd->setBuddy(txNtoF);
    // Stays hidden until ResolverReferencia finds a product that asks for it.
    panOrdC->hide();

    NoBtoEnt = new QRadioButton(token(4), this);
    NoBtoEnt->setObjectName(QStringLiteral("NoBtoEnt"));
    NoBtoEnt->setGeometry(12, y + 4, 220, 24);
    BtoEnt = new QRadioButton(token(5), this);
    BtoEnt->setObjectName(QStringLiteral("BtoEnt"));
    BtoEnt->setGeometry(240, y + 4, 220, 24);
    // Both buttons have the same parent, so Qt keeps them exclusive and checking one unchecks the
    // other.
    NoBtoEnt->setChecked(true);

    SSPanel1 = new QFrame(this);
    SSPanel1->setObjectName(QStringLiteral("SSPanel1"));
    SSPanel1->setFrameShape(QFrame::StyledPanel);
    SSPanel1->setGeometry(464, 190, 124, 90);
    QLabel* lbTar = etiqueta(SSPanel1, "lbTar", token(3), QRect(6, 4, 112, 20));
    tar = caja(SSPanel1, "tar", 9, QRect(6, 28, 112, 24), true);
    lbTar->setBuddy(tar);
    opNoTara = new QCheckBox(token(14), SSPanel1);
    opNoTara->setObjectName(QStringLiteral("opNoTara"));
    opNoTara->setGeometry(6, 58, 112, 24);

    // With y at 394 the buttons land at 434. The post list is built later, so its label gets its
    // text directly from the catalogue.
    Cargar(y + 40);
    Label3->setBuddy(Cod);
    Label2->setBuddy(mat);
    Label5->setBuddy(rmq);
    Label4->setBuddy(obs);

    // Ticking hides the tare box without clearing it; unticking shows it again and puts the cursor
    // there.
    connect(opNoTara, &QCheckBox::toggled, this, [this](bool marcada) {
        tar->setVisible(!marcada);
        if (!marcada) tar->setFocus();
    });

    QList<QWidget*> orden{Cod, mat, rmq, obs};
    for (int t = 1; t <= 10; ++t)
        orden << m_campos[static_cast<size_t>(t)];
    orden << txNtoF << NoBtoEnt << BtoEnt << Acepto << Abando << tar << opNoTara;
    // Links neighbours in pairs, so the order of the list is the tab order.
    for (qsizetype i = 1; i < orden.size(); ++i)
        setTabOrder(orden.at(i - 1), orden.at(i));
    // The ten reference boxes got the filter in their loop.
    for (QLineEdit* c : {Cod, tar, txNtoF})
        c->installEventFilter(this);

    bPoste = new QFrame(this);
    bPoste->setObjectName(QStringLiteral("bPoste"));
    bPoste->setGeometry(452, 22, 52, 36);
    bPoste->setFrameStyle(QFrame::Panel | QFrame::Raised);
    bPoste->setLineWidth(2);
    bPoste->setAutoFillBackground(true);
    // a click takes the focus from the code box; the next tick gives it back
    bPoste->setFocusPolicy(Qt::ClickFocus);
    // A plain frame has no click signal; the filter turns press and release into one.
    bPoste->installEventFilter(this);
    ray = new QLabel(bPoste);
    ray->setObjectName(QStringLiteral("ray"));
    ray->setPixmap(dibujo(true));
    ray->setGeometry(6, 8, 16, 20);
    pte = new QLabel(bPoste);
    pte->setObjectName(QStringLiteral("pte"));
    pte->setPixmap(dibujo(false));
    pte->setGeometry(28, 8, 16, 20);
    for (QLabel* l : {ray, pte})
        l->setAttribute(Qt::WA_TransparentForMouseEvents);

    PostesDisp = new QFrame(this);
    PostesDisp->setObjectName(QStringLiteral("PostesDisp"));
    PostesDisp->setFrameStyle(QFrame::Panel | QFrame::Raised);
    PostesDisp->setAutoFillBackground(true);
    PostesDisp->setGeometry(236, 58, 352, 58);
    // The auxiliaries use indexes 1 to 6, which leaves slot 0 for this label.
    lbAux[0] = etiqueta(PostesDisp, "lbAux0", Literal::ObtenerTexto(11, GrupoTextos(u"EditVeh")),
                        QRect(6, 4, 340, 20));
    listind = new QComboBox(PostesDisp);
    listind->setObjectName(QStringLiteral("listind"));
    listind->setGeometry(6, 26, 340, 26);
    PostesDisp->hide();
    // The activated signal comes from the operator's choice, even of the entry already current,
    // and not from setCurrentIndex.
    connect(listind, &QComboBox::activated, this, &EditVeh::listind_Click);

    m_captura = new CapturaPoste(nullptr, this);
    connect(m_captura, &CapturaPoste::tic, this, &EditVeh::Tim_Timer);
    // Needs bPoste and listind, so it comes after both are built.
    CargarPostes();

    m_servicio = std::make_unique<SvrDat>();
}

EditVeh::~EditVeh() {
    // the post's use goes back even when the window is destroyed without closing
    if (m_captura) m_captura->TerminarCaptura();
}

int EditVeh::TipoDeCampo(const QObject* w) const {
    for (int t = 1; t <= 10; ++t)
        if (w && m_campos[static_cast<size_t>(t)] == w) return t;
    // 0 means no reference box, also for a null pointer; callers use it as false.
    return 0;
}

QWidget* EditVeh::hWndCpo() const {
    QWidget* foco = focusWidget();
    const bool referencia = TipoDeCampo(foco) != 0;
    // Pointers go in as integers and the answer is cast back, so ObjetivoTeclado must return a
    // live widget's address or 0.
    return reinterpret_cast<QWidget*>(CamposVehiculo::ObjetivoTeclado(
        reinterpret_cast<quintptr>(m_ventanaTeclado.data()), reinterpret_cast<quintptr>(foco), referencia));
}

FichaVehiculo EditVeh::Ficha() const {
    // Starting from the record as read keeps the values that no box holds.
    FichaVehiculo f = m_leida;
    f.Cod = Cod->text();
    f.mat = mat->text();
    f.rmq = rmq->text();
    f.obs = obs->text();
    for (int t = 1; t <= 10; ++t)
        f.refs[static_cast<size_t>(t)] = m_campos[static_cast<size_t>(t)]->text();
    f.txNtoF = txNtoF->text();
    f.tar = tar->text();
    f.opNoTara = opNoTara->isChecked();
    f.BtoEnt = BtoEnt->isChecked();
    return f;
}

void EditVeh::Llenar() {
    // A new row finds its boxes empty from the constructor, so just the stored copy, the panel and
    // the options are set.
    if (Edicion().Nuevo()) {
        m_leida = FichaVehiculo();
        panOrdC->hide();
        NoBtoEnt->setChecked(true);
        opNoTara->setChecked(false);
        tar->show();
        return;
    }
    m_leida = FichaVehiculo::DeFila(Edicion());
    const FichaVehiculo& f = m_leida;
    Cod->setText(f.Cod);
    mat->setText(f.mat);
    rmq->setText(f.rmq);
    txNtoF->setText(f.txNtoF);
    // each change resolves its name; the product once more so the panel follows the row even
    // when its text did not change
    for (int t = 1; t <= 3; ++t)
        m_campos[static_cast<size_t>(t)]->setText(f.refs[static_cast<size_t>(t)]);
    ResolverReferencia(3);
    for (int t = 4; t <= 10; ++t)
        m_campos[static_cast<size_t>(t)]->setText(f.refs[static_cast<size_t>(t)]);
    obs->setText(f.obs);
    (f.BtoEnt ? BtoEnt : NoBtoEnt)->setChecked(true);
    tar->setText(f.tar);
    // Unticking moves the focus to the tare, but WhoAmI sets it on the first box after this. The
    // next line sets the visibility itself, since an unchanged tick emits nothing.
    opNoTara->setChecked(f.opNoTara);
    tar->setVisible(!f.opNoTara);
}

int EditVeh::Validar() const {
    ValoresColumnas fila;
    // The record's check also produces the column values; here just the result matters.
    return Ficha().Validar(fila);
}

ValoresColumnas EditVeh::Fila() const {
    ValoresColumnas fila;
    // Repeats the check for its values and ignores the result, because Acepto_Click asks for the
    // row after the checks have passed.
    Ficha().Validar(fila);
    return fila;
}

// The code goes in upper case, so a typed ab12 is sought as AB12.
ValoresFila EditVeh::Clave() const {
    const FichaVehiculo f = Ficha();
    // the plate as stored, so the plate order lands on this vehicle
    return {{QStringLiteral("CODVEH"), Variant(f.Cod.toUpper())},
            {QStringLiteral("MATRIC"), Variant(f.MatriculaCompacta())},
            {QStringLiteral("CODCLI"), Variant(CamposVehiculo::CodigoDeReferencia(cdCli->text()))},
            {QStringLiteral("CODPRV"), Variant(CamposVehiculo::CodigoDeReferencia(CdPrv->text()))},
            {QStringLiteral("CODPRD"), Variant(CamposVehiculo::CodigoDeReferencia(CdPrd->text()))},
            {QStringLiteral("CODTRP"), Variant(CamposVehiculo::CodigoDeReferencia(CdTrp->text()))}};
}

// A number is looked up and its name shown. Other text opens a selector with that text as the
// starting name, and the chosen code and name replace it. Empty text does no lookup and leaves the
// label as it is; FormatearReferencia clears that when the box is left.
void EditVeh::ResolverReferencia(int tipo) {
    QLineEdit* c = m_campos[static_cast<size_t>(tipo)];
    QLabel* lb = m_etiquetas[static_cast<size_t>(tipo)];
    // The former value is restored at the end instead of false, so a nested call does not lift the
    // guard of the outer one.
    const bool antes = m_resolviendo;
    m_resolviendo = true;
    const QString texto = c->text();
    if (CamposVehiculo::EsNumero(texto)) {
        lb->setText(
            Utilidades::TextoDe(m_servicio->ServicioNombre(static_cast<int16_t>(tipo), Variant(texto))));
    } else if (!texto.isEmpty()) {
        int32_t codigo = 0;
        QString nombre = texto;
        // An installed selector takes precedence; without one the MnuRef popup asks.
        SelectorReferencia* s = SelectorReferencias();
        const bool ok = s ? s->Accion(this, static_cast<int16_t>(tipo), codigo, nombre)
                          : MnuRef::Accion(this, static_cast<int16_t>(tipo), codigo, nombre);
        // the editor may have been closed while the popup waited
        if (ok && m_servicio) {
            // Code 42 is written as 000042, filling the box's six places.
            c->setText(Utilidades::CerosIzquierda(codigo, 6));
            lb->setText(nombre);
        }
    }
    // Runs for empty text too, so clearing the product can hide the panel. It reads the box again
    // because a selection may have replaced the text.
    if (tipo == 3 && m_servicio) {
        const std::optional<KeyedCollection> d = m_servicio->BuscaLosDatos(3, Variant(c->text()));
        // A product that is not found hides the panel, as does a DOSIFICAR below 1.
        panOrdC->setVisible(d && Utilidades::EnteroDe(d->Value(QStringLiteral("DOSIFICAR"))) >= 1);
    }
    m_resolviendo = antes;
}

void EditVeh::FormatearReferencia(int tipo) {
    QLineEdit* c = m_campos[static_cast<size_t>(tipo)];
    const bool antes = m_resolviendo;
    // The code is the same reference in another form, so writing it must not look it up or open
    // the selector.
    m_resolviendo = true;
    const QString t = CamposVehiculo::FormatearReferencia(c->text());
    c->setText(t);
    // An emptied box must not keep the name of its former reference.
    if (t.isEmpty()) m_etiquetas[static_cast<size_t>(tipo)]->clear();
    m_resolviendo = antes;
}

// ---- card and tare from a post ------------------------------------------------------------

void EditVeh::CargarPostes() {
    // While this is set, listind_Click ignores changes made by the filling itself.
    m_cargando = true;
    listind->clear();
    for (const CapturaPoste::Poste& p : CapturaPoste::PostesDisponibles())
        listind->addItem(p.texto);
    // Without posts there is nothing to capture from, so the button disappears.
    bPoste->setVisible(listind->count() > 0);
    if (listind->count() > 0) listind->setCurrentIndex(0);
    colorPoste(palette().color(QPalette::Button));
    m_cargando = false;
}

QColor EditVeh::ColorPoste() const {
    return bPoste->palette().color(QPalette::Window);
}

void EditVeh::colorPoste(const QColor& c) {
    QPalette p = bPoste->palette();
    // The colour shows because bPoste fills its own background with the Window role.
    p.setColor(QPalette::Window, c);
    bPoste->setPalette(p);
}

// One button starts and stops. A running capture ends; otherwise two or more posts open the list,
// and a single post starts at once.
void EditVeh::BotonPoste_Click() {
    if (m_captura->Capturando()) {
        TerminarCaptura();
    } else if (listind->count() >= 2) {
        PostesDisp->show();
        PostesDisp->raise();
    } else if (listind->count() == 1) {
        m_indicadorPoste = CapturaPoste::IndicadorDeEntrada(listind->itemText(0));
        IniciarCaptura();
    }
}

void EditVeh::listind_Click(int i) {
    if (m_cargando || i < 0) return;
    PostesDisp->hide();
    // The indicator is derived from the entry's text, so the text must stay as PostesDisponibles
    // gave it.
    m_indicadorPoste = CapturaPoste::IndicadorDeEntrada(listind->itemText(i));
    IniciarCaptura();
}

void EditVeh::IniciarCaptura() {
    // A negative indicator is turned away before a capture is asked for. If either test fails, the
    // button keeps its raised look.
    if (m_indicadorPoste < 0 || !m_captura->IniciarCaptura(ReservaDispositivos::actual(), m_indicadorPoste))
        return;
    colorPoste(Qt::white);
    bPoste->setFrameShadow(QFrame::Sunken);
    // The pictures move with the sunken frame, ray from (6, 8) to (7, 9). TerminarCaptura moves
    // them back by the same amount, so the two must stay paired.
    for (QLabel* l : {ray, pte})
        l->move(l->pos() + QPoint(1, 1));
}

void EditVeh::TerminarCaptura() {
    // closeEvent calls this even when nothing is running; without the test the pictures would
    // drift one pixel up and left.
    if (!m_captura->Capturando()) return;
    m_captura->TerminarCaptura();
    colorPoste(palette().color(QPalette::Button));
    bPoste->setFrameShadow(QFrame::Raised);
    for (QLabel* l : {ray, pte})
        l->move(l->pos() - QPoint(1, 1));
}

void EditVeh::Tim_Timer() {
    // A disabled code box means a store is waiting, and its values must not change under it.
    if (!m_captura->Capturando() || !Cod->isVisible() || !Cod->isEnabled()) return;
    // The click that started the capture left the focus on the button, where the next test would
    // stop the reading.
    if (focusWidget() == bPoste) Cod->setFocus();
    // with the focus elsewhere the operator is editing: the post changes nothing
    if (focusWidget() != Cod) return;
    const CapturaPoste::Lectura l = m_captura->LeerPoste();
    // Code and tare are written independently, so a reading with one of them leaves the other box
    // alone.
    if (l.codigo) Cod->setText(*l.codigo);
    if (l.tara) tar->setText(*l.tara);
    // Red marks a tick without a reading; the next good one turns the button white again.
    colorPoste(l.sinLectura ? QColor(255, 0, 0) : QColor(Qt::white));
}

bool EditVeh::eventFilter(QObject* watched, QEvent* e) {
    if (watched == bPoste) {
        if (e->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            colorPoste(Qt::black);
        } else if (e->type() == QEvent::MouseButtonRelease &&
                   static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            // Releasing outside the frame cancels the click, as with an ordinary button.
            const bool dentro = bPoste->rect().contains(static_cast<QMouseEvent*>(e)->position().toPoint());
            // The colour is restored before the click is handled, since starting or ending a
            // capture sets its own.
            colorPoste(m_captura->Capturando() ? QColor(Qt::white) : palette().color(QPalette::Button));
            if (dentro) BotonPoste_Click();
        }
        // The events are watched, not consumed, so the frame still takes the focus on a click.
        return false;
    }
    auto* c = qobject_cast<QLineEdit*>(watched);
    const int tipo = TipoDeCampo(watched);
    if (c && e->type() == QEvent::FocusIn) {
        // Waits one turn of the event loop so the mouse press that gave the focus does not clear
        // the selection.
        QTimer::singleShot(0, c, [c] { c->selectAll(); });
    } else if (tipo && e->type() == QEvent::FocusOut) {
        // not while the popup it opened has the focus, nor when another window is activated
        const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
        // While a lookup is running the box belongs to ResolverReferencia, and rewriting it here
        // would disturb the text being resolved.
        if (!m_resolviendo && r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason)
            FormatearReferencia(tipo);
    } else if (c && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (tipo) {
            const int tecla = k->key();
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Down ||
                tecla == Qt::Key_Up) {
                // Up goes back; Enter, Return and Down go forward. When Siguiente gives the same
                // type the focus stays, yet the key is still consumed.
                const int s = CamposVehiculo::Siguiente(static_cast<int16_t>(tipo), tecla != Qt::Key_Up);
                if (s != tipo) m_campos[static_cast<size_t>(s)]->setFocus();
                return true;
            }
        } else if (c == tar || c == txNtoF) {
            // both weights read under the locale's separator
            if (!teclaNumerica(k, General().SeparadorDecimal)) return true;
        }
    }
    return EditorMaestro::eventFilter(watched, e);
}

void EditVeh::closeEvent(QCloseEvent* e) {
    // The capture ends while its button and pictures still exist.
    TerminarCaptura();
    // ResolverReferencia takes a null m_servicio as a sign that the editor closed while its
    // selector was open.
    m_servicio.reset();
    EditorMaestro::closeEvent(e);
}

QWidget* EditVeh::PrimerCampo() const {
    return Cod;
}
