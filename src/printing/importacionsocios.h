#pragma once
// The import of customers (kind 1) or suppliers (kind 2) from a fixed-column text file, with
// the phases, counters and stop request the import window shows.
//
// The import runs in ticks of a timer so the window stays live: each tick stores lines for
// about kPasoMs inside one transaction, each line in a nested one, so a line that cannot be
// stored leaves nothing and a killed process keeps every tick committed before. A tick's commit
// does not wait for the disk (a power cut can lose the last ticks whole, which importing again
// redoes): the disk is written in ticks of their own and at the end. Importing again rewrites
// the same codes.
#include "printing/lineasocio.h"

#include "compat/dao/dao.h"

#include <QFile>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

class ImportacionSocios : public QObject {
    Q_OBJECT
public:
    enum Fase { SinFichero = 0, Listo = 1, Importando = 2, Terminado = 3, Interrumpido = 4 };
    static constexpr int kPasoMs = 10;
    // Log pages of earlier ticks that make the next tick one that only puts them on the disk.
    static constexpr int kPaginasPorVolcado = 128;

    // t: 1 customers, 2 suppliers.
    explicit ImportacionSocios(int16_t t, QObject* parent = nullptr);
    ~ImportacionSocios() override;

    // Opens the kind's table on the shared connection, at its code index. On failure the
    // engine's error is shown and false returned.
    bool Abrir();
    void Cerrar();

    int16_t Tipo() const { return m_tipo; }
    // "Importación de Clientes" or "... de Proveedores".
    QString Titulo() const;

    // The chosen file, "" for none. Outside an import the phase follows it (0 or 1).
    void setFichero(const QString& ruta);
    QString Fichero() const { return m_fichero; }

    // Phase 0 or 1 asked gives 0 without a file, else 1; codigo and texto fill phase 2's text.
    void MostrarFase(int fase, int32_t codigo = 0, const QString& texto = QString());
    int Fase() const { return m_fase; }
    QString TextoFase() const { return m_textoFase; }
    bool ImportarHabilitado() const { return m_fase != SinFichero; }
    bool OpcionesHabilitado() const { return m_fase <= Listo; }
    bool ContadorVisible() const { return m_fase >= Importando; }
    // The file list may be used (not while importing).
    bool ListasHabilitadas() const { return m_fase != Importando; }

    int32_t Nuevos() const { return m_nuevos; }
    int32_t Reescritos() const { return m_reescritos; }
    int32_t Errores() const { return m_errores; }
    int32_t Importados() const { return m_nuevos + m_reescritos; }
    int32_t Total() const { return m_nuevos + m_reescritos + m_errores; }

    // The import button: 1 starts, 2 asks to stop, 3 and 4 go back to 0 or 1.
    void Importar();
    // The close button: true when the window may close; during an import only asks to stop.
    bool Salir();
    bool PedidoParar() const { return m_pedidoParar; }

    // One tick; the timer calls it. At most maxLineas lines when given (tests, benchmarks).
    void Paso(int maxLineas = 0);
    // The most lines the timer's ticks take, 0 for as many as fit in kPasoMs.
    void setLineasPorPaso(int n) { m_lineasPorPaso = n; }
    // The longest tick so far, in milliseconds.
    qint64 PasoMasLargo() const { return m_pasoMasLargo; }

Q_SIGNALS:
    void faseCambiada();
    void contadoresCambiados();
    // Phases 3 and 4 left: the window reloads its file list.
    void refrescarLista();

private:
    void Iniciar();
    void Terminar(int fase);
    // Stores one line; false when it cannot be stored.
    bool Guardar(const LineaSocio& l, bool& nuevo);
    QString campo(const char* prefijo, const QString& sufijo = QString()) const;

    int16_t m_tipo;
    QString m_codigoTipo; // "CLI", "PRV"
    dao::Database m_db;
    dao::Recordset m_tabla;
    QString m_fichero;
    int m_fase = SinFichero;
    QString m_textoFase;
    bool m_pedidoParar = false;
    bool m_enPaso = false;
    int32_t m_nuevos = 0, m_reescritos = 0, m_errores = 0;
    int32_t m_ultimoCodigo = 0;
    std::unique_ptr<QFile> m_lectura;
    std::unique_ptr<LectorLineas> m_lector;
    CfgImportarTexto m_formato;
    QTimer m_temporizador;
    qint64 m_pasoMasLargo = 0;
    int m_lineasPorPaso = 0;
};
