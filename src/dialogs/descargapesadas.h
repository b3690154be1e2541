#pragma once
// The download of the weighings kept in an IE-152-family indicator (models 1, 2 and 21): the
// technician picks the indicator, fetches its stored weighings as text lines, stores them in the
// active series' weighings table and may erase the indicator's memory. For the time of one
// download or erase this object takes the driver from the device pool and is its owner.
//
// Stored line, columns from 1: number (1-6), first and second date-time as ddmmyyhhnn (7-16,
// 17-26), plate (27-36), four code slots of 4 digits (37-52), "T" when the first weighing was
// the tare (53), first and second weight in thousandths (54-61, 62-69).
#include "compat/trebuc/clock.h"
#include "compat/trebuc/variant.h"
#include "devices/amoindicador.h"
#include "devices/memoriadepesadas.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class BuffPes;
class ControladorIndicador;
class ReservaDispositivos;

class DescargaPesadas : public DestinoPesadas, public AmoIndicador {
public:
    static constexpr int16_t kLongitudLinea = 69;
    static constexpr int kPeriodoMs = 100;

    // One indicator of the list; the numbers live beside the text so that a language file that
    // changes the words cannot break them.
    struct Elemento {
        QString texto;
        int16_t indicador = 0;   // 0-based
        int16_t plataforma = -1; // 0-based; -1 when no platform sums it
    };

    // The first platform whose SumaPesos holds indicator ni; -1 none.
    static int16_t PlataformaDeIndicador(int16_t ni);
    // Every indicator of models 1, 2 and 21, in table order.
    static std::vector<Elemento> ElementosLista();
    // Ten characters ddmmyyhhnn as a date-time; Null when they are no date.
    static trebuc::Variant FechaDeTexto(const QString& t);
    // Whether a line has the length and the digits that storing it needs (hueco: the code slot
    // of each kind, -1 none).
    static bool LineaValida(const QString& linea, const std::array<int16_t, 4>& hueco);
    // The line into the buffer: plataforma 0-based (-1 none), hueco as above. `ahora` stands for
    // an exit date that is no date.
    static void LineaAPesada(const QString& linea, BuffPes& buffer, int16_t plataforma,
                             const std::array<int16_t, 4>& hueco, const QDateTime& ahora);
    // The slot a label dropped at height y gets, against the tops of slot labels 1, 2 and 3.
    static int16_t HuecoPorAltura(double y, double arriba1, double arriba2, double arriba3);

    explicit DescargaPesadas(ReservaDispositivos& reserva, trebuc::Clock* clock = nullptr);
    ~DescargaPesadas() override;
    DescargaPesadas(const DescargaPesadas&) = delete;
    DescargaPesadas& operator=(const DescargaPesadas&) = delete;

    // Called after every change the window shows (state, lines, list, assignments).
    std::function<void()> alCambiar;
    // The message title (the dialog's caption).
    QString titulo;

    const std::vector<Elemento>& Elementos() const { return m_elementos; }
    // The list's selection (-1 none); choosing an item applies its indicator's code assignment.
    int Seleccion() const { return m_seleccion; }
    void Seleccionar(int i);
    bool ListaHabilitada() const { return m_lineas.isEmpty(); }

    int16_t EstadoDescarga() const { return m_estado; }
    QString TextoEstado() const { return m_textoEstado; }
    // The box of downloaded lines, each ending in CR LF. Emptying it enables the list again.
    const QString& LasPesadas() const { return m_lineas; }
    void setLasPesadas(const QString& texto);

    // Numbering: consecutive after the table's highest number (true), or the lines' own.
    bool numerar = true;

    // Code slots per kind (0 customer, 1 supplier, 2 product, 3 transporter); -1 none.
    const std::array<int16_t, 4>& HuecoDeTipo() const { return m_hueco; }
    void AsignarCodigo(int16_t k, int16_t hueco);
    // A label dropped on the panel: right of the divider it goes home, else to hueco.
    void SoltarEtiqueta(int16_t k, bool derechaDivisor, int16_t hueco);

    // The buttons and the status panel.
    void Traer();
    void Borrar();
    void AlSistema();
    void ClickEstado();
    // Closing the window: a driver still held goes back to the pool.
    void Cerrar();
    bool TieneIndicador() const { return m_indicador != nullptr; }

    // Driver callbacks.
    void ExplotarPesada(const QString& s, int16_t res) override;
    void Respuesta1(const QString& rx, int16_t res) override;
    void RefresError(int16_t, int16_t) override {}
    void RefresVisor(bool, bool, bool, float, int16_t) override {}

    // The rows of the box into the weighings table, in one transaction of their own; the lines
    // that could not be stored stay in the box. While an operation holds its transaction open
    // the store waits for its end (WriteQueue), the status says so, and neither another store
    // nor an erase of the indicator's memory is taken meanwhile.
    void GrabarPesadas();
    bool EsperandoGrabar() const;

private:
    void MostrarEstado(int16_t e, const QString& texto = QString());
    void grabarAhora();
    void ElegirIndicador();
    bool TomarIndicador();
    void CerrarIndicador();
    void Tick();
    void Aviso(const QString& texto, int32_t botones);
    void cambio();

    ReservaDispositivos& m_reserva;
    trebuc::Clock* m_clock;
    trebuc::ClockTimer m_auto;
    std::vector<Elemento> m_elementos;
    int m_seleccion = -1;
    int16_t m_estado = 0;
    QString m_textoEstado;
    bool m_borrarMemoria = false;
    std::shared_ptr<ControladorIndicador> m_indicador;
    int16_t m_numeroIndicador = 0;
    int16_t m_numeroPlataforma = -1;
    std::array<int16_t, 4> m_hueco{-1, -1, -1, -1};
    QString m_lineas;
    bool m_enTick = false;
};
