/*
 * Runs the life of one record window. WhoAmI loads the edit copy, lets the subclass fill its boxes
 * and shows the window; Acepto_Click checks the boxes and hands the store to WriteQueue; guardar
 * writes the row, tells the browse form and closes. The subclass's constructor must have built its
 * boxes and called Cargar before WhoAmI runs. The link to the browse form is cut at the first
 * close, so the departure is reported once.
 */
#include "masterdata/forms/editormaestro.h"

#include "data/basedatos.h"
#include "data/writequeue.h"
#include "startup/catalogotextos.h"
#include "startup/serviciomensajes.h"
#include "ui/toolkit/aplicartextos.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

EditorMaestro::EditorMaestro(const QString& nombre, std::array<int, 3> textos, QWidget* dueno, AmoHijos& amo)
    : QWidget(dueno, Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowTitleHint), m_amo(&amo),
      m_textos(textos) {
    setObjectName(nombre);
    // Deletion waits for the event loop, so guardar and WhoAmI can still return normally after
    // calling close().
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("TXT0000"));
    Acepto = new QPushButton(this);
    Acepto->setObjectName(QStringLiteral("Acepto"));
    Abando = new QPushButton(this);
    Abando->setObjectName(QStringLiteral("Abando"));
    Abando->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    // Enter never stores and Esc never cancels: only the buttons do
    Acepto->setAutoDefault(false);
    Abando->setAutoDefault(false);
    connect(Acepto, &QPushButton::clicked, this, &EditorMaestro::Acepto_Click);
    connect(Abando, &QPushButton::clicked, this, &QWidget::close);
    Espera = new QLabel(this);
    Espera->setObjectName(QStringLiteral("lbEspera"));
    Espera->setWordWrap(true);
    Espera->hide();
}

// A window destroyed along with its owner may get no close event, and a queued store holds a
// pointer to it.
EditorMaestro::~EditorMaestro() {
    WriteQueue::instance().Drop(this);
}

// Needs the final window width: at 480, Acepto starts at 300 and Abando at 388. The waiting text
// runs from 8 to 292.
void EditorMaestro::Cargar(int y) {
    Acepto->setGeometry(width() - 180, y, 80, 32);
    Abando->setGeometry(width() - 92, y, 80, 32);
    Espera->setGeometry(8, y, std::max(0, width() - 196), 32);
    Literal::AplicarTextos(this);
}

void EditorMaestro::WhoAmI(bool nw, const dao::Recordset& r) {
    try {
        m_edicion.Iniciar(nw, r, Columnas());
    } catch (const trebuc::VbError& e) {
        // a row the database refuses: the editor does not stay
        MostrarErrorBaseDatos(e);
        close();
        return;
    }
    Llenar();
    show();
    Traer();
    PrimerCampo()->setFocus();
}

trebuc::Variant EditorMaestro::Codigo() const {
    // The subclass must list its code column first.
    return m_edicion.Valor(Columnas().value(0));
}

void EditorMaestro::Traer() {
    show();
    raise();
    activateWindow();
}

void EditorMaestro::Acepto_Click() {
    const int r = Validar();
    if (r >= 1 && r <= 3) {
        // Result 1 takes the first text, at index 0.
        MensajeModal(Literal::ObtenerTexto(m_textos[static_cast<size_t>(r - 1)]), BotonesMensaje::Stop,
                     windowTitle());
        return;
    }
    // A second click while a store waits must not queue another.
    if (WriteQueue::instance().Waiting(this)) return;
    // Row and key are taken now and copied into the task, so a delayed store writes what was
    // checked.
    const ValoresColumnas fila = Fila();
    const ValoresFila clave = Clave();
    // When the store runs at once, guardar may already have closed the window, so nothing more is
    // done here in that case.
    if (!WriteQueue::instance().Submit(this, [this, fila, clave] { guardar(fila, clave); })) esperar(true);
}

void EditorMaestro::guardar(const ValoresColumnas& fila, const ValoresFila& clave) {
    // The boxes come back first, so after a failed write the operator finds the window open and
    // editable.
    esperar(false);
    try {
        m_edicion.Guardar(fila);
        // Must come before close(), which clears m_amo.
        if (m_amo) m_amo->RefrescoRemto(clave);
        close();
    } catch (const trebuc::VbError& e) {
        MostrarErrorBaseDatos(e);
    }
}

// While the store waits the boxes hold what it will store; the operator may still give it up.
void EditorMaestro::esperar(bool si) {
    Espera->setText(si ? WriteQueue::WaitingText() : QString());
    Espera->setVisible(si);
    if (si) {
        // Disabling a frame disables what it holds, so direct children are enough. Those already
        // disabled are not noted down and so stay disabled afterwards.
        for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w != Abando && w != Espera && w->isEnabled()) {
                w->setEnabled(false);
                m_apagados << w;
            }
        return;
    }
    for (const QPointer<QWidget>& w : std::as_const(m_apagados))
        if (w) w->setEnabled(true);
    m_apagados.clear();
}

void EditorMaestro::closeEvent(QCloseEvent* e) {
    // a store still waiting is given up with the window
    WriteQueue::instance().Drop(this);
    m_edicion.Cerrar();
    if (m_amo) {
        AmoHijos* amo = m_amo;
        // Cleared before the call, so a second close event arriving meanwhile does not report the
        // window again.
        m_amo = nullptr;
        amo->MeElimino(0, this);
    }
    e->accept();
}
