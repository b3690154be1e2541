#include "masterdata/forms/editormaestro.h"

#include "data/basedatos.h"
#include "startup/catalogotextos.h"
#include "startup/serviciomensajes.h"
#include "ui/toolkit/aplicartextos.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QStyle>

EditorMaestro::EditorMaestro(const QString& nombre, std::array<int, 3> textos, QWidget* dueno, AmoHijos& amo)
    : QWidget(dueno, Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowTitleHint), m_amo(&amo),
      m_textos(textos) {
    setObjectName(nombre);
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
}

EditorMaestro::~EditorMaestro() = default;

void EditorMaestro::Cargar(int y) {
    Acepto->setGeometry(width() - 180, y, 80, 32);
    Abando->setGeometry(width() - 92, y, 80, 32);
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
        MensajeModal(Literal::ObtenerTexto(m_textos[static_cast<size_t>(r - 1)]), BotonesMensaje::Stop,
                     windowTitle());
        return;
    }
    try {
        m_edicion.Guardar(Fila());
        if (m_amo) m_amo->RefrescoRemto(Clave());
        close();
    } catch (const trebuc::VbError& e) {
        MostrarErrorBaseDatos(e);
    }
}

void EditorMaestro::closeEvent(QCloseEvent* e) {
    m_edicion.Cerrar();
    if (m_amo) {
        AmoHijos* amo = m_amo;
        m_amo = nullptr;
        amo->MeElimino(0, this);
    }
    e->accept();
}
