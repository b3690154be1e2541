#include "dialogs/forms/revisar.h"

#include "data/basedatos.h"
#include "data/esquema.h"
#include "dialogs/listarevision.h"
#include "startup/catalogotextos.h"
#include "ui/toolkit/aplicartextos.h"
#include "ui/toolkit/gradiente.h"
#include "ui/toolkit/querymodel.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <algorithm>

namespace {
constexpr int kAltoPanel = 28;
constexpr int kBoton = 40;
constexpr int kHueco = 4;
} // namespace

Revisar::Revisar(QWidget* amo) : QDialog(amo, Qt::FramelessWindowHint) {
    setModal(true);
    m_panel = new QWidget(this);
    setObjectName(QStringLiteral("Revisar"));
    m_titulo = new QLabel(QStringLiteral("TXT0000"), m_panel);
    m_titulo->move(8, 4);
    m_grilla = new QTableView(this);
    m_modelo = new QueryModel(m_grilla);
    m_grilla->setModel(m_modelo);
    m_grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grilla->setSelectionMode(QAbstractItemView::MultiSelection);
    m_grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grilla->verticalHeader()->hide();
    m_grilla->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grilla->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grilla->installEventFilter(this);
    connect(m_grilla, &QTableView::doubleClicked, this, [this] { elegir(1); });

    auto boton = [this](const QString& texto) {
        auto* b = new QPushButton(texto, this);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRepeat(false);
        b->resize(kBoton, kBoton);
        return b;
    };
    m_arriba = boton(QString(QChar(0x25B2)));
    m_abajo = boton(QString(QChar(0x25BC)));
    m_salir = boton(QStringLiteral("Esc"));
    m_editar = boton(QStringLiteral("Intro"));
    m_imprimir = boton(QStringLiteral("R"));
    connect(m_arriba, &QPushButton::clicked, this, [this] { mover(-1); });
    connect(m_abajo, &QPushButton::clicked, this, [this] { mover(1); });
    connect(m_salir, &QPushButton::clicked, this, [this] {
        m_accion = 0;
        hide();
    });
    connect(m_editar, &QPushButton::clicked, this, [this] { elegir(1); });
    connect(m_imprimir, &QPushButton::clicked, this, [this] { elegir(2); });
    Literal::AplicarTextos(this);
    if (m_titulo->text().isEmpty()) m_titulo->setText(QStringLiteral("Pesadas completas"));
    m_titulo->adjustSize();
}

void Revisar::ConstruirLista(const dao::Database& db) {
    const QList<ColumnaRevision> columnas = ColumnasRevision();
    QList<QueryModel::Column> cols;
    for (int i = 0; i < columnas.size(); ++i) {
        QueryModel::Column c;
        c.title = columnas[i].titulo;
        c.format = columnas[i].formato;
        c.field = i;
        c.alignment = 9;
        cols << c;
    }
    m_modelo->setColumns(cols);
    RowQuery q;
    q.db = db;
    q.sql = QString::fromLatin1(kConsultaPesadas);
    q.orderBy = QStringLiteral("ID DESC");
    q.key = QStringLiteral("ID");
    m_modelo->setQuery(q);
    // the query may give more fields than are listed: those never show
    for (int i = 0; i < m_modelo->columnCount(); ++i) {
        const bool ver = i < columnas.size() && columnas[i].visible;
        m_grilla->setColumnHidden(i, !ver);
        if (ver) m_grilla->setColumnWidth(i, columnas[i].ancho);
    }

    const QRect pantalla = QGuiApplication::primaryScreen()->geometry();
    const int altoFila = m_grilla->verticalHeader()->defaultSectionSize();
    const MedidasRevision m =
        MedirRevision(columnas, pantalla.width(), pantalla.height(), altoFila, kAltoPanel);
    setGeometry(pantalla.x(), pantalla.y() + m.arribaForma, pantalla.width(), m.altoForma);
    m_panel->setGeometry(0, 0, pantalla.width(), kAltoPanel);
    m_grilla->setGeometry(m.izquierdaGrilla, kAltoPanel, m.anchoGrilla, m.altoGrilla);
    colocarBotones();
    if (m_modelo->rowCount() > 0) m_grilla->setCurrentIndex(m_modelo->index(0, 0));
}

void Revisar::colocarBotones() {
    int x = width() - kHueco;
    const int y = height() - kBoton - kHueco;
    auto poner = [&](QPushButton* b, int hueco) {
        x -= hueco + b->width();
        b->move(x, y);
        b->raise();
    };
    poner(m_arriba, 0);
    poner(m_abajo, 0);
    poner(m_salir, kHueco);
    poner(m_editar, kHueco);
    poner(m_imprimir, kHueco);
}

int32_t Revisar::Resultado() const {
    if (m_accion != 1 && m_accion != 2) return 0;
    const QModelIndex i = m_grilla->currentIndex();
    if (!i.isValid()) return 0;
    const trebuc::Variant id = m_modelo->key(i.row());
    return id.isNumeric() ? id.toLong() : 0;
}

void Revisar::elegir(int16_t accion) {
    m_accion = m_modelo->rowCount() >= 1 ? accion : int16_t(0);
    hide();
}

void Revisar::mover(int paso) {
    const int n = m_modelo->rowCount();
    if (n == 0) return;
    const QModelIndex actual = m_grilla->currentIndex();
    // before any row was chosen the list stands on its first row
    const int desde = actual.isValid() ? actual.row() : 0;
    const int fila = std::clamp(desde + paso, 0, n - 1);
    m_grilla->selectionModel()->clearSelection();
    const QModelIndex destino = m_modelo->index(fila, actual.isValid() ? actual.column() : 0);
    m_grilla->selectionModel()->setCurrentIndex(destino,
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
    m_grilla->scrollTo(destino);
}

bool Revisar::eventFilter(QObject* o, QEvent* e) {
    if (o == m_grilla && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_R ||
            k->key() == Qt::Key_Escape) {
            keyPressEvent(k);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void Revisar::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        elegir(1);
        break;
    case Qt::Key_R:
        elegir(2);
        break;
    case Qt::Key_Escape:
        hide();
        break;
    default:
        QDialog::keyPressEvent(e);
    }
}

void Revisar::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Gradiente fondo;
    fondo.setGrado(64);
    fondo.setProfundidad(200);
    fondo.setModo(1);
    fondo.PintarGradiente(this);
    Gradiente panel;
    panel.setGrado(48);
    panel.setProfundidad(10);
    panel.setModo(1);
    panel.PintarGradiente(m_panel);
    m_grilla->setFocus();
}

int32_t Revisar::Seleccion(int16_t& m, QWidget* amo) {
    m = 0;
    dao::Database db;
    if (!AbrirBaseDatos(db)) return 0;
    Revisar f(amo);
    try {
        f.ConstruirLista(db);
    } catch (const trebuc::VbError& e) {
        MostrarErrorBaseDatos(e);
        return 0;
    }
    f.exec();
    m = f.Accion();
    return f.Resultado();
}
