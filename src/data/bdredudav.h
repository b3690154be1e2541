#pragma once
// The weighing and transit store of the operating screen: the transactions of an operation,
// the numbers of new transits (entry numbers, counter Entrada) and of new weighings
// (weighing numbers, counter Partida of the active series), and the current weighing row and
// current transit that the screen then edits through the recordsets it is handed.
//
// A registration inserts only the key of the new row; the caller fills the rest. Numbers run
// from 0 to 999999 and 999999 is followed by 0. A new number comes from its counter, raised
// to the highest number stored when that one is ahead of the counter; after the wrap the old
// high numbers of the last round are not ahead any more, so numbering goes on from the
// counter (0, 1, ...). A number still stored is skipped. The numbers a transit keeps for the
// shares of its load (the entry-numbers dialog) follow its own round the wrap too (999999, 0,
// 1), and the counter stays after them. Choosing a number and inserting its
// row happen in one transaction (nested in the caller's), so two stations sharing the file
// never both take one number: the later one waits for the file's write lock (the engine's
// lock timeout at most, else its lock error) and then takes the next free number. The
// counters go to the settings files at each number: a number taken by an operation that is
// rolled back stays used (a gap), never issued again.
//
// Registrations report failure through their result (the engine's error text); engine errors
// met before the new row is tried (opening the table, reading the highest number), and those of
// the transactions, look-ups, deletions and counts, reach the caller as dao::DaoError.
#include "compat/dao/dao.h"

#include <QString>
#include <cstdint>

class bdRedudav {
public:
    // The database every query runs on (the file named by BaseDatos); the level goes to 0.
    void setBase(const dao::Database& X);
    const dao::Database& Base() const { return m_db; }

    // Transactions of the engine's workspace, so whatever any connection to the file writes
    // while one is open belongs to it. The level changes only after the engine's call worked.
    void InicioTransaccion();
    void CompletoTransaccion();
    void AnuloTransaccion();
    int16_t NivelTransaccion() const { return m_nivel; }

    // A new weighing row with a new number, written to nPar (0 on failure). With
    // AsignarEnEntrada the number is id (the transit's entry number), plus ixM (the position
    // of the partner share, round the wrap) with IncrementarPartida, where a number a share of an earlier
    // exit already holds moves on to the next free one; otherwise the next free weighing
    // number after Partida, which then becomes that number. "" or the error text.
    QString RegistroPesadasConIncremento(int32_t id, int16_t ixM, int32_t& nPar);
    // A further share of a split load under the number already given (id with
    // AsignarEnEntrada, else Partida); the settings do not change.
    QString RegistroPesadasSinIncremento(int32_t id, int32_t& nPar);
    // Makes the weighing row with that ID current; false (nothing changes) when there is none.
    bool ActivarPesadas(int32_t id);
    // The current weighing row, open for editing; none when there is no current row.
    dao::Recordset RecordsetPesadas();
    // Deletes the current weighing row when this store registered it inside a transaction that
    // is still open (a cancel takes back only what its own operation wrote); true when a row
    // was deleted. It stays current.
    bool depurarRegistro();
    void CerrarPesadas() {
        m_fila = 0;
        m_filaPropia = false;
    }

    // A new transit with a new entry number, written to id (0 on failure). tMem: the next
    // RetiradaTransito deletes it. "" or the error text.
    QString RegistroTransitoConIncremento(int32_t& id, bool tMem = false);
    // Make a transit current (not removable): by entry number, by vehicle code, by plate
    // (without regard to letter case). False, nothing changed, when none is found.
    bool ActivarTransito(int32_t id);
    bool VehiculoEnTransito(const QString& idV);
    bool MatriculaEnTransito(const QString& idM);
    // The current transit's row, open for editing; none when there is no current transit.
    dao::Recordset RecordsetTransito();
    // The row of transit id, open for editing; at its end when there is none.
    dao::Recordset RecordsetTransito(int32_t id) const;
    // Deletes the current transit when it is removable, forgets it in every case; false.
    bool RetiradaTransito();
    // The current transit is no longer removable (something of its exit was committed).
    void ConservarTransito() { m_retirable = false; }
    // Forgets the current transit without deleting it.
    void CerrarTransito() {
        m_transito = kSinTransito;
        m_retirable = false;
    }

    // Transits in the database, and memorised vehicles: all, or (conTara given) only those
    // with (true) or without (false) a memorised tare.
    int32_t ContadorTransitos();
    int32_t ContadorVehiculos(const trebuc::Variant& conTara = trebuc::Variant());

private:
    QString registrarPesada(int32_t id, int16_t ixM, bool incrementar, int32_t& nPar);
    bool numeroGuardado(const QString& tabla, int32_t numero) const;
    int32_t siguienteLibre(const QString& tabla, const QString& campo, int32_t desde) const;
    trebuc::Variant ultimoGuardado(const QString& tabla, const QString& campo) const;
    bool activarTransitoCon(const QString& sql, const trebuc::Variant& valor);

    // Entry number 0 is a real transit after the wrap, so "no current transit" is apart.
    static constexpr int32_t kSinTransito = -1;

    dao::Database m_db;
    int32_t m_fila = 0;                 // ID of the current weighing row, 0 none
    bool m_filaPropia = false;          // the current row was registered here ...
    int16_t m_nivelFila = 0;            // ... inside the transaction of this level
    int32_t m_transito = kSinTransito;  // IDENTI of the current transit
    bool m_retirable = false;
    int16_t m_nivel = 0;
};
