#pragma once
// The export of the weighings a viewer shows (or only those selected) to the export file, one
// export line each, on a 20 ms timer so the window stays live. It writes whether or not the
// automatic export is on: the operator asked for it.
//
// Without a selection the weighings are counted first, on the same timer a tick at a time, so
// that a long list does not freeze the window while it opens; a start asked for meanwhile
// begins once the count is known.
//
// The file is opened once for appending and closed at the end. A line is written whole or not
// at all; after a failure the export stops with what was written counted, and starting again
// goes on with the first weighing not written, so no weighing goes out twice. A failure before
// the first line removes the file the export created: no empty file is left in its place.
#include "compat/dao/recordset.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

// Where the lines go.
class EscritorExportacion {
public:
    virtual ~EscritorExportacion() = default;
    // Opens fichero for appending, creating it when missing.
    virtual bool Abrir(const QString& fichero) = 0;
    // Appends bytes whole; when it fails the file is left as it was before them.
    virtual bool Escribir(const QByteArray& bytes) = 0;
    // False when what was written may not be kept.
    virtual bool Cerrar() = 0;
    // The export failed: closes, and removes the file when Abrir created it and it is still
    // empty, so that a failed export leaves no empty file behind. A file that was there before
    // stays as it was.
    virtual void Descartar() = 0;
};

// The export file itself.
class EscritorFicheroExportacion : public EscritorExportacion {
public:
    ~EscritorFicheroExportacion() override;
    bool Abrir(const QString& fichero) override;
    bool Escribir(const QByteArray& bytes) override;
    bool Cerrar() override;
    void Descartar() override;

private:
    int m_fd = -1;
    QString m_creado; // the file, when Abrir created it
};

class ExportacionPesadas : public QObject {
    Q_OBJECT
public:
    enum Fase { Parada = 0, Pedida = 1, Escribiendo = 2, Cerrando = 3, Terminada = 4 };
    static constexpr int kIntervaloMs = 20;
    static constexpr int kPasoMs = 10;

    // rs is cloned and never moved; bm holds bookmarks of rs, empty for every record of rs.
    // escritor: null for the export file.
    ExportacionPesadas(const dao::Recordset& rs, const QList<qint64>& bm,
                       std::unique_ptr<EscritorExportacion> escritor = {}, QObject* parent = nullptr);
    ~ExportacionPesadas() override;

    // The number of weighings to write, once counted (0 until then).
    int32_t Total() const { return m_total; }
    bool Contado() const { return m_contado; }
    int32_t Hechas() const { return m_hechas; }
    int Fase() const { return m_fase; }
    // Text 3 of the window's group with every "#" replaced by the count.
    QString TextoTotal() const;

    // Starts the timer (the window does, once shown).
    void Activar();
    // The start button: ignored unless idle.
    void Haz();
    // The window is closing: the line being written is already whole; the file is closed.
    void Cancelar();

    // One timer tick. At most maxLineas lines, or weighings counted, when given (tests,
    // benchmarks).
    void Paso(int maxLineas = 0);
    // The longest tick so far, in milliseconds.
    qint64 PasoMasLargo() const { return m_pasoMasLargo; }

Q_SIGNALS:
    void progreso(int32_t hechas);
    // The count is known (Total).
    void contado(int32_t total);
    // Phase 4 reached: the window closes.
    void terminada();

private:
    // Counts on from where the last tick stopped, until the tick's time or maxFilas is spent;
    // true once the count is complete and the clone is back on its first record.
    bool contar(const QElapsedTimer& reloj, int maxFilas);
    // False when the line could not be written (the error told, the file closed).
    bool escribirSiguiente(bool& quedan);
    void cerrarFichero();
    // Closes after a failure (an empty file the export created goes).
    void descartarFichero();
    void fallo(const QString& texto);

    dao::Recordset m_clon;
    QList<qint64> m_bm;
    std::unique_ptr<EscritorExportacion> m_escritor;
    bool m_abierto = false;
    int32_t m_total = 0;
    bool m_contado = false;
    bool m_contando = false; // the clone is walking the records to count them
    int32_t m_hechas = 0;
    int m_fase = Parada;
    bool m_enPaso = false;
    qint64 m_pasoMasLargo = 0;
    QTimer m_temporizador;
};
