#pragma once
// The weighing editor without its window: every box, frame and button of the dialog that shows
// one stored weighing or one transit, with its text and its visible, enabled and locked flags;
// the layout by settings and mode, the access levels, the answers, the nets and totals kept up
// to date, the lookups of the code and name boxes, and the copy back into the buffer with the
// valuation worked out again. The window binds its widgets to these fields and forwards the
// operator's edits, leaves and keys; it keeps no weighing data.
//
// A write from the operator (Escribir) runs the box's reactions (lookups, type-ahead, totals)
// unless Ocupado is set; writes of the editor itself run under Ocupado, so they set off
// nothing. Every change of a field is told to the view once.
//
// Three rules keep a save from corrupting a record: a weight, shrinkage or plate box that still
// holds the text it was filled with gives back the buffer's own value (weights with decimals
// and plates that today's masks reject survive a change of a name only); a share's net and the
// amounts are worked out again only when something they come from was edited; and the VAT
// label shows the record's own rate instead of a fixed one.
#include "compat/trebuc/variant.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class BuffPes;
class ClienteTeclado;
class QWidget;
class SelectorReferencia;
class SvrDat;

enum class CampoEd : int16_t {
    // clang-format off
    txNum, txPt,                                      // weighing number, platform
    txEnt, lbEntrada, txSal, lbSalida,                // weights and their sides
    txNet1, txMer, txNet2,                            // net, shrinkage, net after shrinkage
    txMat, txRem,                                     // plates
    txCCli, txNCli, txCPrv, txNPrv, txCPrd, txNPrd, txCTrp, txNTrp,
    txCAux1, txNAux1, txCAux2, txNAux2, txCAux3, txNAux3,
    txCAux4, txNAux4, txCAux5, txNAux5, txCAux6, txNAux6,
    txPre, txDes, txImp, txTot, lbPcIVA, TotalOficial, // valuation
    lbAux1, lbAux2, lbAux3, lbAux4, lbAux5, lbAux6,   // captions of the auxiliary references
    frID, frPEnt, frPSal, frPNet, frNet1, frMerma, frNet2,
    frMat, frCli, frPrv, frPrd, frTrp, frAux1, frAux2, frAux3, frAux4, frAux5, frAux6, frVal,
    Cancelo, Actualizo, DoySalida, Imprimo, Eliminar, passwd,
    Cuantos
    // clang-format on
};

// The answers of the editor.
namespace RespuestaEdicion {
constexpr int16_t Cancelar = 0;
constexpr int16_t Guardar = 1;
constexpr int16_t DarSalida = 2;
constexpr int16_t Imprimir = 3;
constexpr int16_t Borrar = 4;
} // namespace RespuestaEdicion

class EdicionPesada {
public:
    struct EstadoCampo {
        QString texto;
        bool bloqueado = false;
        bool visible = true;
        bool habilitado = true;
    };

    static constexpr int kCampos = static_cast<int>(CampoEd::Cuantos);
    // Auxiliary reference i (1 to 6).
    static CampoEd txCAux(int i) { return desplazar(CampoEd::txCAux1, 2 * (i - 1)); }
    static CampoEd txNAux(int i) { return desplazar(CampoEd::txNAux1, 2 * (i - 1)); }
    static CampoEd lbAux(int i) { return desplazar(CampoEd::lbAux1, i - 1); }
    static CampoEd frAux(int i) { return desplazar(CampoEd::frAux1, i - 1); }
    // The field's name on the form ("txCAux(3)" for an auxiliary one).
    static QString Nombre(CampoEd c);
    // Code and name boxes of reference kind tipo (1 to 10); false for another kind.
    static bool CajasReferencia(int16_t tipo, CampoEd& codigo, CampoEd& nombre);
    // The kind of a code or name box, 0 for any other field.
    static int16_t TipoDeCaja(CampoEd c);

    // The service gives names, prices and the type-ahead (its tables of kinds 1 to 10 stay
    // open while the editor lives); the picker may be nullptr (no picker: a letter in a code
    // box counts as a cancelled choice). Both must outlive the editor.
    EdicionPesada(SvrDat& servicio, SelectorReferencia* selector);
    ~EdicionPesada();
    EdicionPesada(const EdicionPesada&) = delete;
    EdicionPesada& operator=(const EdicionPesada&) = delete;

    // The form that calls the picker (its keyboard client), nullptr in tests.
    void setAmo(QWidget* amo) { m_amo = amo; }

    const QString& Texto(CampoEd c) const { return campo(c).texto; }
    bool Bloqueado(CampoEd c) const { return campo(c).bloqueado; }
    bool Visible(CampoEd c) const { return campo(c).visible; }
    bool Habilitado(CampoEd c) const { return campo(c).habilitado; }
    // A field inside a disabled frame cannot be edited either.
    bool Editable(CampoEd c) const;
    QDateTime FechaEntrada() const { return m_pkEnt; }
    QDateTime FechaSalida() const { return m_pkSal; }

    // The view: told of every change of a field (text, flags, selection) and of the pickers.
    void setObservador(std::function<void(CampoEd)> observador) { m_observador = std::move(observador); }
    // The selection the type-ahead left in a name box (start, length; -1 when none).
    int InicioSeleccion(CampoEd c) const { return m_seleccion[indice(c)].first; }
    int LargoSeleccion(CampoEd c) const { return m_seleccion[indice(c)].second; }

    // Shows bff: the layout by settings and Entrada (a transit), the access level of the
    // settings, the boxes filled from the buffer and the totals worked out.
    void Cargar(const BuffPes& bff, bool Entrada);
    bool ModoTransito() const { return m_modoTransito; }
    bool EntradaFueTara() const { return m_entradaFueTara; }
    bool Ocupado() const { return m_ocupado; }

    // Enables the frames of level nivel (below 1 look only, 1 data, 2 data and weights).
    void AplicarNivelAcceso(int16_t nivel);
    // The right password was given: everything editable for the rest of this dialog.
    void AccesoConcedido() { AplicarNivelAcceso(2); }
    // The frames stacked under the weights, in order, the hidden ones left out.
    std::vector<CampoEd> MarcosApilados() const;
    // Delete sits where print was and print where exit was (no exit button).
    bool BotonesSubidos() const { return m_botonesSubidos; }

    // The operator's edit of a box: the text as it now stands, and its reactions.
    void Escribir(CampoEd c, const QString& texto);
    // The operator's choice in a date picker.
    void setFechaEntrada(const QDateTime& f);
    void setFechaSalida(const QDateTime& f);
    // Leaving a box: the six-digit form of number and code boxes, the price and discount
    // re-formatted. Never refuses.
    void Salir(CampoEd c);
    // What the box selects when it gets the focus: start and length (length -1: the whole text).
    std::pair<int, int> SeleccionAlEntrar(CampoEd c) const;

    // Key filters. A character typed into box c that already holds texto: false to discard
    // it. Control characters (Backspace, Delete) always pass. A pasted text is a run of typed
    // characters (every one must pass).
    static bool TeclaPermitida(CampoEd c, QChar tecla, const QString& texto);
    static bool PegadoPermitido(CampoEd c, const QString& pegado, const QString& texto);

    // A button pressed, or its key (F2 Actualizo, F4 DoySalida, F6 Imprimo, Esc Cancelo).
    // True when the dialog closes; Resultado then holds the answer. A refused press does
    // nothing. Eliminar asks first: only OK deletes.
    bool Pulsar(CampoEd boton);
    bool Tecla(int codigoTecla);
    int16_t Resultado() const { return m_resultado; }

    // The boxes into the buffer (answers 1 to 3): weights, dates, plates, references, nets and
    // the valuation. No status byte is written.
    void Guardar(BuffPes& bff) const;

    void RecalcularTotales();

private:
    static CampoEd desplazar(CampoEd c, int n) { return static_cast<CampoEd>(static_cast<int>(c) + n); }
    static size_t indice(CampoEd c) { return static_cast<size_t>(c); }
    const EstadoCampo& campo(CampoEd c) const { return m_campos[indice(c)]; }
    void avisar(CampoEd c) const {
        if (m_observador) m_observador(c);
    }
    void poner(CampoEd c, const QString& texto);
    void setVisible(CampoEd c, bool X);
    void setHabilitado(CampoEd c, bool X);
    void setBloqueado(CampoEd c, bool X);
    void seleccionar(CampoEd c, int inicio, int largo);

    void DisponerMarcos();
    void PesadaAFormulario(const BuffPes& bff);
    void valorar(BuffPes& bff, bool pesosIntactos) const;
    // The net the weighing is valued on, its own share of the load: the stored share while the
    // weights and the shrinkage show what they were filled with, else the share's percentage
    // of the net after shrinkage shown.
    double netoValorado() const;
    static void VaciarValoracion(BuffPes& bff);
    bool condicionRespuesta() const;

    void BuscarCodigo(int16_t tipo);
    void Autoescribir(int16_t tipo);

    // The buffer's value while the box still shows what it was filled with; else the box read.
    trebuc::Variant pesoGuardado(CampoEd c, int32_t& leido, bool& intacto) const;

    SvrDat& m_servicio;
    SelectorReferencia* m_selector;
    QWidget* m_amo = nullptr;
    std::array<EstadoCampo, kCampos> m_campos{};
    std::array<std::pair<int, int>, kCampos> m_seleccion{};
    std::array<int16_t, 11> m_largoEscrito{}; // typed length of the type-ahead, kinds 1 to 10
    std::array<bool, 11> m_autoescritura{};   // the type-ahead table of the kind started
    std::function<void(CampoEd)> m_observador;
    QDateTime m_pkEnt, m_pkSal;
    trebuc::Variant m_horEnt, m_horSal; // the buffer's dates, kept while a picker is not touched
    bool m_fechaEntTocada = false, m_fechaSalTocada = false;
    bool m_ocupado = false;
    bool m_modoTransito = false;
    bool m_entradaFueTara = false;
    bool m_botonesSubidos = false;
    int16_t m_resultado = 0;

    // What the boxes were filled with, to tell an untouched box from an edited one.
    QString m_inicialEnt, m_inicialSal, m_inicialMer, m_inicialMat, m_inicialRem;
    QString m_inicialPre, m_inicialDes, m_inicialIva;
    trebuc::Variant m_valorEnt, m_valorSal, m_valorMerma, m_matri, m_remol;
    // The share's net and the valuation the buffer came with, given back while nothing they
    // come from was edited.
    trebuc::Variant m_parci;
    double m_porcentaje = 100; // the share's percentage of the load
    std::array<trebuc::Variant, 8> m_valoracion{};
};
