#pragma once
// The data-entry model of the operating screen: the text and the locked, visible and enabled
// flags of every field, caption and button that a weighing reads or writes, and the few choices
// the screen keeps beside them. The form binds its widgets to these fields and keeps nothing of
// its own.
//
// A write that changes a field tells the view once (Observador) and then runs the field's
// reactions at once, in the order they were added: the cascades a change of one field sets
// off. Writing the text a field already holds runs nothing. Reactions that must be held off
// while another piece fills the fields test the guard flags themselves.
#include "compat/trebuc/variant.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

enum class Campo : int16_t {
    // clang-format off
    Identf,                                         // transit number caption
    Matri, txRemq,                                  // plate, trailer plate
    idVeh,                                          // memorised vehicle's code
    cdCli, CdPrv, CdPrd, CdTrp,                     // code boxes of the four references
    txAux1, txAux2, txAux3, txAux4, txAux5, txAux6, // boxes of the auxiliary references
    LbCli, LbPrv, LbPrd, LbTrp,                     // name captions
    lbAux1, lbAux2, lbAux3, lbAux4, lbAux5, lbAux6,
    Pes,                                            // the captured weight, also the manual weight box
    Peso_E,                                         // entry weight of the transit on the screen
    Peso_A,                                         // live weight caption
    Neto1, Neto2,                                   // net, net after shrinkage
    txMerma,                                        // shrinkage
    Precio, Descuento, Importe, lbPcIVA, Total, TotalOficial,
    PorCto, Parcial,                                // share of a split load: per cent and weight
    DosfNeto, lbDosifi, lbTva, lbCola,              // dosing data of the product
    imCa, imFa,                                     // loaded and empty truck pictures of the scene
    EntraTara, EntraCarga, Salida, Cancela, Escena, // buttons and the scene
    Cuantos
    // clang-format on
};

class DatosPantalla {
public:
    struct EstadoCampo {
        QString texto;
        bool bloqueado = false;
        bool visible = true;
        bool habilitado = true;
    };
    using Reaccion = std::function<void()>;

    static constexpr int kCampos = static_cast<int>(Campo::Cuantos);
    // The auxiliary reference i (1 to 6).
    static Campo txAux(int i) { return static_cast<Campo>(static_cast<int>(Campo::txAux1) + i - 1); }
    static Campo lbAux(int i) { return static_cast<Campo>(static_cast<int>(Campo::lbAux1) + i - 1); }
    // The field's name on the form.
    static QString Nombre(Campo c);
    // c's place in the focus ring (plate, trailer, the ten references, shrinkage, price,
    // discount), -1 for a field outside it.
    static int16_t PosicionAnillo(Campo c);

    const QString& Texto(Campo c) const { return campo(c).texto; }
    bool Bloqueado(Campo c) const { return campo(c).bloqueado; }
    bool Visible(Campo c) const { return campo(c).visible; }
    bool Habilitado(Campo c) const { return campo(c).habilitado; }
    // True when the text is empty.
    bool Vacio(Campo c) const { return campo(c).texto.isEmpty(); }

    void setTexto(Campo c, const QString& texto);
    void setBloqueado(Campo c, bool X);
    void setVisible(Campo c, bool X);
    void setHabilitado(Campo c, bool X);

    // Adds a reaction to changes of c's text.
    void AlCambiar(Campo c, Reaccion r) { m_reacciones[indice(c)].push_back(std::move(r)); }
    // The view: told of every change of a field's text or flags.
    void setObservador(std::function<void(Campo)> observador) { m_observador = std::move(observador); }

    // The code box and the name caption of reference kind tipo (1 customer, 2 supplier, 3
    // product, 4 transporter, 5 to 10 auxiliary references 1 to 6); false for any other kind.
    static bool CamposReferente(int16_t tipo, Campo& campo, Campo& etiqueta);

    // While set, a change of that code box skips its own lookup: customer, supplier, product,
    // transporter, auxiliary references. Whoever writes a code into a box sets and restores them.
    std::array<bool, 5> SinBusqueda{};

    // Choices kept beside the fields.
    bool EntradaCargada = true; // the loaded truck stands on the entry side of the scene
    bool OpMed = false;         // the share check box of an exit is ticked
    int16_t PosicionFoco = 0;   // index of the focused field in the focus ring
    bool TaraEnEntrada = false; // the transit on the screen was first weighed as tare
    trebuc::Variant BtoEntTransito = trebuc::Variant::null(); // that transit's BtoEnt

private:
    static size_t indice(Campo c) { return static_cast<size_t>(c); }
    const EstadoCampo& campo(Campo c) const { return m_campos[indice(c)]; }
    void avisar(Campo c) const {
        if (m_observador) m_observador(c);
    }

    std::array<EstadoCampo, kCampos> m_campos{};
    std::array<std::vector<Reaccion>, kCampos> m_reacciones{};
    std::function<void(Campo)> m_observador;
};
