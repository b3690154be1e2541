/*
 * Reads a fixed-column text file line by line and stores each valid line in the customer or
 * supplier table, adding the code or rewriting it when it already exists. Abrir must have opened
 * the table before Importar starts a run. Iniciar opens the file and arms a timer; from then on
 * Paso does a short batch, commits it and arms the timer again, until the file ends, a stop is
 * confirmed or the database fails, and Terminar closes the run. m_fase decides what the buttons
 * do, and signals tell the window when text or counters change.
 */
#include "printing/importacionsocios.h"

#include "compat/trebuc/utilidades.h"
#include "data/basedatos.h"
#include "data/writequeue.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "startup/serviciomensajes.h"

#include <QElapsedTimer>

using trebuc::Variant;

ImportacionSocios::ImportacionSocios(int16_t t, QObject* parent) : QObject(parent), m_tipo(t) {
    m_codigoTipo = CodigosReferencia().value(t);
    m_temporizador.setSingleShot(true);
    // Single shot with no delay: the next tick runs only after control returns to the event loop,
    // and Paso arms it again itself, so ticks cannot pile up behind a slow one.
    m_temporizador.setInterval(0);
    connect(&m_temporizador, &QTimer::timeout, this, [this] { Paso(m_lineasPorPaso); });
    MostrarFase(SinFichero);
}

ImportacionSocios::~ImportacionSocios() {
    m_temporizador.stop();
    Cerrar();
}

QString ImportacionSocios::Titulo() const {
    return Literal::ObtenerTexto(m_tipo == 2 ? 195 : 194);
}

QString ImportacionSocios::campo(const char* prefijo, const QString& sufijo) const {
    // The kind's code sits between prefix and suffix: with "CLI", "DIR" and "1" give the column
    // DIRCLI1.
    return QString::fromLatin1(prefijo) + m_codigoTipo + sufijo;
}

bool ImportacionSocios::Abrir() {
    try {
        m_db = dao::DBEngine::Workspaces(0).OpenDatabase(General().BaseDatos);
        m_tabla = m_db.OpenRecordset(TablasReferencia().value(m_tipo), dao::dbOpenTable);
        // Guardar's Seek searches through the current index, so this must be set before any line
        // is stored.
        m_tabla.setIndex(campo("COD"));
        return true;
    } catch (const trebuc::VbError& e) {
        Cerrar();
        MostrarErrorBaseDatos(e);
        return false;
    }
}

void ImportacionSocios::Cerrar() {
    try {
        if (!m_tabla.isNothing()) m_tabla.Close();
        if (!m_db.isNothing()) m_db.Close();
    } catch (const trebuc::VbError&) {
        // nothing left to do with them
    }
    // The handles are emptied even when a Close throws, so a second call, such as the destructor's
    // after an explicit one, finds nothing to close.
    m_tabla = dao::Recordset();
    m_db = dao::Database();
}

void ImportacionSocios::setFichero(const QString& ruta) {
    m_fichero = ruta;
    // During or after an import the path is only remembered; the phase on show stays until the run
    // is left.
    if (m_fase <= Listo) MostrarFase(Listo);
}

void ImportacionSocios::MostrarFase(int fase, int32_t codigo, const QString& texto) {
    if (fase <= Listo) fase = m_fichero.isEmpty() ? SinFichero : Listo;
    m_fase = fase;
    switch (fase) {
    case SinFichero:
        m_textoFase = Literal::ObtenerTexto(105);
        break;
    case Listo:
        m_textoFase = Literal::ObtenerTexto(106);
        break;
    case Importando: {
        QString s = Literal::ObtenerTexto(107);
        // The code goes in before the name, so a name that happens to contain "#1" is not altered.
        Utilidades::Reemplaza(QStringLiteral("#1"), Utilidades::CerosIzquierda(codigo, 6), s);
        Utilidades::Reemplaza(QStringLiteral("#2"), texto, s);
        m_textoFase = s;
        break;
    }
    case Terminado:
        m_textoFase = Literal::ObtenerTexto(108);
        break;
    default:
        m_textoFase = Literal::ObtenerTexto(109);
        break;
    }
    Q_EMIT faseCambiada();
}

void ImportacionSocios::Importar() {
    switch (m_fase) {
    case Listo:
        Iniciar();
        break;
    case Importando:
        // Only a request: the next Paso asks the user, and the import goes on if the answer is not
        // to accept.
        m_pedidoParar = true;
        break;
    case Terminado:
    case Interrumpido:
        // Emitted before the phase changes, so a file picked or cleared by the handler through
        // setFichero is already counted when MostrarFase chooses between SinFichero and Listo.
        Q_EMIT refrescarLista();
        MostrarFase(Listo);
        break;
    default:
        break;
    }
}

bool ImportacionSocios::Salir() {
    if (m_fase == Importando) {
        m_pedidoParar = true;
        return false;
    }
    return true;
}

void ImportacionSocios::Iniciar() {
    MostrarFase(Importando);
    m_pedidoParar = false;
    m_lectura = std::make_unique<QFile>(m_fichero);
    if (!m_lectura->open(QIODevice::ReadOnly)) {
        // With no reader and no timer armed, nothing can run a tick while the message is open.
        m_lectura.reset();
        QString s = Literal::ObtenerTexto(264);
        Utilidades::Reemplaza(QStringLiteral("@"), m_fichero, s);
        MensajeModal(s, Variant(BotonesMensaje::Exclamacion), Variant(Titulo()));
        MostrarFase(Listo);
        return;
    }
    m_lector = std::make_unique<LectorLineas>(*m_lectura);
    // the layout of this run; the options cannot change while it runs
    m_formato = ImportarTexto();
    m_nuevos = m_reescritos = m_errores = 0;
    m_ultimoCodigo = 0;
    Q_EMIT contadoresCambiados();
    m_temporizador.start();
}

void ImportacionSocios::Terminar(int fase) {
    m_temporizador.stop();
    // what the ticks committed is on the disk before the end is shown
    dao::DBEngine::Workspaces(0).SyncDeferred();
    // The reader was built on the file, so it is released first.
    m_lector.reset();
    m_lectura.reset();
    m_pedidoParar = false;
    MostrarFase(fase);
}

bool ImportacionSocios::Guardar(const LineaSocio& l, bool& nuevo) {
    // Nested in the tick's transaction: leaving without Commit undoes this line alone and keeps
    // the earlier lines of the tick.
    dao::Transaction linea;
    try {
        m_tabla.Seek(QStringLiteral("="), Variant(l.Codigo));
        nuevo = m_tabla.NoMatch();
        if (nuevo)
            m_tabla.AddNew();
        else
            m_tabla.Edit();
        m_tabla.setValue(campo("COD"), Variant(l.Codigo));
        m_tabla.setValue(campo("NOM"), Variant(l.Nombre));
        m_tabla.setValue(campo("DIR", QStringLiteral("1")), Variant(l.Direccion1));
        m_tabla.setValue(campo("DIR", QStringLiteral("2")), Variant(l.Direccion2));
        m_tabla.setValue(campo("DIR", QStringLiteral("3")), Variant(l.Direccion3));
        m_tabla.setValue(campo("DIR", QStringLiteral("4")), Variant(l.Direccion4));
        m_tabla.setValue(campo("NIF"), Variant(l.NIF));
        m_tabla.Update();
        linea.Commit();
        return true;
    } catch (const trebuc::VbError&) {
        try {
            if (m_tabla.EditMode() != dao::dbEditNone) m_tabla.CancelUpdate();
        } catch (const trebuc::VbError&) {
            // the rollback below leaves nothing of the line either way
        }
        return false;
    }
}

void ImportacionSocios::Paso(int maxLineas) {
    // m_enPaso keeps a second tick out while a message box opened by this one is still handling
    // events.
    if (m_fase != Importando || !m_lector || m_enPaso) return;
    m_enPaso = true;
    if (m_pedidoParar) {
        const int32_t r = MensajeModal(Literal::ObtenerTexto(104),
                                       Variant(BotonesMensaje::AceptarCancelar + BotonesMensaje::Exclamacion),
                                       Variant(Titulo()));
        // Cleared after the answer, so a stop pressed again while the question was open does not
        // ask twice.
        m_pedidoParar = false;
        if (r == RespuestaMensaje::Aceptar) {
            m_enPaso = false;
            Terminar(Interrumpido);
            return;
        }
    }

    QElapsedTimer reloj;
    // Started after the question, so the time the user takes to answer is not charged to the tick.
    reloj.start();
    dao::Workspace& ws = dao::DBEngine::Workspaces(0);
    // Each tick is a unit of work of its own: while an operation holds its transaction open,
    // lines stored now would join it and its cancel would take them away, so the ticks wait for
    // its end, and say so. The ticks commit without waiting for the disk; what they wrote goes
    // to it in a tick of its own, in pieces small enough for one tick.
    const bool esperar = WriteQueue::MustWait();
    // The wait is polled on every tick, but the text is announced just once; the next batch stored
    // puts the progress text back.
    if (esperar && m_textoFase != WriteQueue::WaitingText()) {
        m_textoFase = WriteQueue::WaitingText();
        Q_EMIT faseCambiada();
    }
    if (esperar || (ws.PagesToSync() >= kPaginasPorVolcado && ws.SyncDeferred())) {
        m_pasoMasLargo = std::max(m_pasoMasLargo, reloj.elapsed());
        m_enPaso = false;
        m_temporizador.start();
        return;
    }
    // Copied before the transaction opens, so a failed batch can put the counters back to match
    // the table.
    const int32_t antes[] = {m_nuevos, m_reescritos, m_errores, m_ultimoCodigo};
    QString nombre;
    bool fin = false;
    bool fallo = false;
    try {
        // the disk is waited for once, at the end (Terminar), not in every tick
        dao::Transaction paso(dao::Flush::Deferred);
        int lineas = 0;
        QByteArray texto;
        // The limits are tested after a line, so a tick takes at least one even on a slow disk.
        // With maxLineas at 5 it ends after 5 lines or 10 ms, whichever comes first; with 0 only
        // the time counts.
        do {
            if (!m_lector->Siguiente(texto)) {
                fin = true;
                break;
            }
            const LineaSocio l = AnalizarLineaSocio(texto, m_formato);
            nombre = l.Nombre;
            bool nuevo = false;
            // An invalid line never reaches Guardar; one that Guardar rejects counts as an error
            // too, and the batch goes on.
            if (!l.Valida || !Guardar(l, nuevo))
                ++m_errores;
            else if (nuevo)
                ++m_nuevos;
            else
                ++m_reescritos;
            if (l.Valida) m_ultimoCodigo = l.Codigo;
            ++lineas;
        } while ((maxLineas <= 0 || lineas < maxLineas) && reloj.elapsed() < kPasoMs);
        paso.Commit();
    } catch (const trebuc::VbError& e) {
        // the tick's lines are gone: so are their counts
        m_nuevos = antes[0];
        m_reescritos = antes[1];
        m_errores = antes[2];
        m_ultimoCodigo = antes[3];
        fallo = true;
        MostrarErrorBaseDatos(e);
    }
    m_pasoMasLargo = std::max(m_pasoMasLargo, reloj.elapsed());
    Q_EMIT contadoresCambiados();
    m_enPaso = false;
    // Tested before fin, because the commit can fail on the very batch that reached the end of the
    // file. The reader has already passed the lost lines, so the run ends here instead of
    // continuing with a gap.
    if (fallo) {
        Terminar(Interrumpido);
    } else if (fin) {
        Terminar(Terminado);
    } else {
        MostrarFase(Importando, m_ultimoCodigo, nombre);
        m_temporizador.start();
    }
}
