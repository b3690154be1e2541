#include "dialogs/forms/incrementent.h"

#include "dialogs/cuentaentradas.h"
#include "dialogs/forms/filtrocaracteres.h"
#include "startup/general.h"
#include "ui/toolkit/aplicartextos.h"
#include "ui/toolkit/caramensaje.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace {
// The design, in pixels.
constexpr int kAncho = 220, kAlto = 252;
} // namespace

IncremEnt::IncremEnt(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("IncremEnt"));
    setFixedSize(kAncho, kAlto);
    auto* fondo = new QFrame(this);
    fondo->setFrameShape(QFrame::Box);
    fondo->setGeometry(rect());

    lbTitulo = new QLabel(QStringLiteral("TXT0001"), this);
    lbTitulo->setObjectName(QStringLiteral("lbTitulo"));
    lbTitulo->setGeometry(8, 8, kAncho - 16, 22);
    QFont negrita = lbTitulo->font();
    negrita.setBold(true);
    lbTitulo->setFont(negrita);

    lbCuan = new QLabel(QStringLiteral("TXT0002"), this);
    lbCuan->setObjectName(QStringLiteral("lbCuan"));
    lbCuan->setGeometry(8, 38, 110, 24);

    Cuan = new QLineEdit(this);
    Cuan->setObjectName(QStringLiteral("Cuan"));
    Cuan->setGeometry(124, 38, 44, 24);
    Cuan->setAlignment(Qt::AlignRight);
    // Digits only, two of them at most: a count past 8 is refused anyway, and a long one would
    // list numbers without end.
    Cuan->setMaxLength(CuentaEntradas::kDigitosCuenta);
    Cuan->setValidator(new FiltroCaracteres(CuentaEntradas::SoloDigitos, Cuan));

    Lista = new QListWidget(this);
    Lista->setObjectName(QStringLiteral("Lista"));
    Lista->setGeometry(8, 70, kAncho - 16, 136);
    Lista->setFocusPolicy(Qt::NoFocus);

    Acepto = new QPushButton(this);
    Acepto->setObjectName(QStringLiteral("Acepto"));
    Acepto->setGeometry((kAncho - 64) / 2, 214, 64, 30);
    Acepto->setDefault(true);

    connect(Cuan, &QLineEdit::textChanged, this, &IncremEnt::Listar);
    connect(Acepto, &QPushButton::clicked, this, &IncremEnt::Aceptar);
    Cuan->installEventFilter(this);
    Literal::AplicarTextos(this);
}

IncremEnt::~IncremEnt() = default;

void IncremEnt::Cargar() {
    m_primero = General().Entrada;
    m_aceptado = false;
    Cuan->setReadOnly(false);
    Cuan->setText(QStringLiteral("1"));
    Listar(); // also when the text was "1" already
    Cuan->setReadOnly(!General().IncrementarPartida);
}

int16_t IncremEnt::Gap() {
    if (isVisible()) return 0; // asked again while it is open: the transit keeps its own number
    Cargar();
    CentrarEnPantalla(this);
    Cuan->setFocus();
    exec();
    const int16_t respuesta = m_aceptado ? CuentaEntradas::Gap(Cuan->text()) : 0;
    hide();
    return respuesta;
}

void IncremEnt::Listar() {
    Lista->clear();
    Lista->addItems(CuentaEntradas::Numeros(m_primero, Cuan->text()));
}

void IncremEnt::Aceptar() {
    if (!CuentaEntradas::Valida(Cuan->text())) return;
    m_aceptado = true;
    hide(); // ends the wait in Gap
}

void IncremEnt::reject() {
    // Esc: no cancel here
}

void IncremEnt::closeEvent(QCloseEvent* event) {
    // Closed anyway: the transit keeps only its own number.
    m_aceptado = false;
    done(QDialog::Rejected);
    event->accept();
}

bool IncremEnt::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Cuan && event->type() == QEvent::FocusIn) {
        Cuan->selectAll();
        // a click places the caret after the focus arrives
        QTimer::singleShot(0, Cuan, [c = Cuan] {
            if (c->hasFocus()) c->selectAll();
        });
    }
    return QDialog::eventFilter(watched, event);
}
