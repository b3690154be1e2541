/*
 * Keeps the panel widgets, platform switches and UDP label in step with the PanelesOperativa model
 * of the core. The constructor makes the widgets and then registers an observer: an index redraws
 * that panel, a negative one refreshes switches and label through resto. The other way, presses
 * leave as signals and the model's platforms are not changed here. Disponer writes the places into
 * the model in twips, and Dibujar hands the model's panels to the widgets.
 */
#include "operation/forms/panelespantalla.h"

#include "operation/forms/panelplataforma.h"
#include "operation/nucleooperativa.h"
#include "startup/catalogotextos.h"

#include <QCheckBox>
#include <QLabel>
#include <QWidget>

namespace {
constexpr float kTw = MovimientoPaneles::kTwipsPorPixel;
constexpr int kMargen = 2;
} // namespace

PanelesPantalla::PanelesPantalla(NucleoOperativa& nucleo, QWidget* parent)
    : QObject(parent), m_nucleo(nucleo), m_parent(parent) {
    PanelesOperativa& pa = m_nucleo.Paneles;
    pa.AnchoPanel = PanelPlataforma::kAncho * kTw;
    pa.AnchoCamion = PanelPlataforma::kAnchoCamion * kTw;
    for (int16_t i = 0; i < PanelesOperativa::kPaneles; ++i) {
        auto* panel = new PanelPlataforma(parent);
        panel->setObjectName(QStringLiteral("Plata%1").arg(i));
        m_paneles[static_cast<size_t>(i)] = panel;
        connect(panel, &PanelPlataforma::Click, this, [this, i] {
            // The platform is read at the moment of the press, since the model may have given the
            // panel another one by then; a negative value means it has none.
            const int16_t p = m_nucleo.Paneles.Paneles[static_cast<size_t>(i)].plataforma;
            if (p >= 0) Q_EMIT PanelPulsado(p);
        });
    }
    for (int16_t p = 0; p < 8; ++p) {
        auto* s = new QCheckBox(QString::number(p + 1), parent);
        s->setObjectName(QStringLiteral("cOffOn%1").arg(p));
        s->setFocusPolicy(Qt::NoFocus);
        m_interruptores[static_cast<size_t>(p)] = s;
        connect(s, &QCheckBox::toggled, this, [this, p] {
            // the screen's own changes are no operator's
            if (!m_nucleo.Paneles.CambiandoInterruptor) Q_EMIT InterruptorPulsado(p);
        });
    }
    m_errUDP = new QLabel(Literal::ObtenerTexto(283), parent);
    m_errUDP->setObjectName(QStringLiteral("lbErrUDP"));
    m_errUDP->setStyleSheet(QStringLiteral("color: white; background: red; padding: 2px"));
    m_errUDP->hide();
    // Registered once the widgets exist, as the observer writes to them.
    pa.setObservador([this](int16_t i) {
        if (i < 0) {
            resto();
            Q_EMIT RestoCambiado();
        } else
            Dibujar(i);
    });
    Disponer();
}

PanelesPantalla::~PanelesPantalla() {
    // The observer holds this; left in place, the core would call into a destroyed object.
    m_nucleo.Paneles.setObservador(nullptr);
}

void PanelesPantalla::Disponer() {
    PanelesOperativa& pa = m_nucleo.Paneles;
    const int ancho = std::max(m_parent->width(), PanelPlataforma::kAncho + 2 * kMargen);
    // A width of 1000 gives 998 / 162 = 6 per row, so platform 6 opens the second row at 2, 246
    // pixels. A narrow parent still gets one column.
    const int porFila = std::max(1, (ancho - kMargen) / (PanelPlataforma::kAncho + kMargen));
    for (size_t p = 0; p < 8; ++p) {
        const int fila = static_cast<int>(p) / porFila, col = static_cast<int>(p) % porFila;
        pa.IzquierdaPanel[p] = (kMargen + col * (PanelPlataforma::kAncho + kMargen)) * kTw;
        // the first row leaves the operating place free
        pa.ArribaPanel[p] = (kMargen + (fila + 1) * (PanelPlataforma::kAlto + kMargen)) * kTw;
    }
    pa.IzquierdaOperacion = pa.IzquierdaAparcado = kMargen * kTw;
    pa.ArribaOperacion = 0;
    pa.ArribaAparcado = m_parent->height() * kTw;
    for (int16_t p = 0; p < 8; ++p)
        m_interruptores[static_cast<size_t>(p)]->setGeometry(m_parent->width() - 8 * 44 + p * 44,
                                                             m_parent->height() - 24, 42, 20);
    // at the left, just above the bottom panel
    m_errUDP->adjustSize();
    m_errUDP->move(16, m_parent->height() - m_errUDP->height() - 4);
    // New home places are applied at once only while no platform is in operation; otherwise they
    // are just stored in the model.
    if (m_nucleo.PlataformaEnOperacion < 0)
        for (int16_t i = 0; i < PanelesOperativa::kPaneles; ++i)
            m_nucleo.ColocarPanel(i);
    Dibujar();
}

void PanelesPantalla::Dibujar() {
    for (int16_t i = 0; i < PanelesOperativa::kPaneles; ++i)
        Dibujar(i);
    resto();
}

void PanelesPantalla::Dibujar(int16_t i) {
    if (i < 0 || i >= PanelesOperativa::kPaneles) return;
    m_paneles[static_cast<size_t>(i)]->Mostrar(m_nucleo.Paneles.Paneles[static_cast<size_t>(i)]);
}

void PanelesPantalla::resto() {
    const PanelesOperativa& pa = m_nucleo.Paneles;
    for (size_t p = 0; p < 8; ++p) {
        QCheckBox* s = m_interruptores[p];
        if (s->isChecked() != pa.Interruptor[p]) {
            // the core sets CambiandoInterruptor around its own changes; a redraw is one too
            const bool antes = m_nucleo.Paneles.CambiandoInterruptor;
            m_nucleo.Paneles.CambiandoInterruptor = true;
            s->setChecked(pa.Interruptor[p]);
            // The earlier value comes back, not false: resto may run inside a change the core has
            // already flagged.
            m_nucleo.Paneles.CambiandoInterruptor = antes;
        }
    }
    // isHidden tells the label's own state even while the parent is not shown, which isVisible
    // would not.
    if (m_errUDP->isHidden() == pa.ErrorUDPVisible) m_errUDP->setVisible(pa.ErrorUDPVisible);
}
