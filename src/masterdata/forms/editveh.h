#pragma once
// EditVeh: the vehicle editor (VEHICU), opened by BrwVeh. The ten reference code fields show
// the name of the code as it is typed; a text that is no number opens the lookup popup. The
// load-order panel follows the product's dosing mode. With an unattended post installed, the post
// button reads a card number into the code and a tare into the tare box.
#include "masterdata/fichavehiculo.h"
#include "masterdata/forms/editormaestro.h"
#include "ui/toolkit/clienteteclado.h"

#include <QColor>
#include <QPointer>
#include <array>
#include <memory>

class CapturaPoste;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;
class SvrDat;

class EditVeh : public EditorMaestro, public ClienteTeclado {
    Q_OBJECT
public:
    EditVeh(QWidget* dueno, AmoHijos& amo);
    ~EditVeh() override;

    FichaVehiculo Ficha() const;

    // The reference code field of kind 1 to 10 and its name label.
    QLineEdit* Campo(int tipo) const { return m_campos[static_cast<size_t>(tipo)]; }
    QLabel* Etiqueta(int tipo) const { return m_etiquetas[static_cast<size_t>(tipo)]; }
    // The kind of a reference code field, 0 for any other widget.
    int TipoDeCampo(const QObject* w) const;

    void setConTeclado(bool) override {}
    QWidget* hWndCpo() const override;
    void sethWndCpo(QWidget* destino) override { m_ventanaTeclado = destino; }

    QLineEdit *Cod = nullptr, *mat = nullptr, *rmq = nullptr, *obs = nullptr, *txNtoF = nullptr,
              *tar = nullptr;
    QLineEdit *cdCli = nullptr, *CdPrv = nullptr, *CdPrd = nullptr, *CdTrp = nullptr;
    std::array<QLineEdit*, 7> CdAux{}; // 1..6
    QLabel *LbCli = nullptr, *LbPrv = nullptr, *LbPrd = nullptr, *LbTrp = nullptr;
    std::array<QLabel*, 7> NmAux{}, lbAux{}; // 1..6
    QFrame *panOrdC = nullptr, *SSPanel1 = nullptr;
    QCheckBox* opNoTara = nullptr;
    QRadioButton *NoBtoEnt = nullptr, *BtoEnt = nullptr;
    // The post button (a panel with two pictures), the posts' list and its panel.
    QFrame *bPoste = nullptr, *PostesDisp = nullptr;
    QLabel *ray = nullptr, *pte = nullptr;
    QComboBox* listind = nullptr;

    const CapturaPoste& Captura() const { return *m_captura; }
    // The post button's colour: button face, white while capturing, red with no reading.
    QColor ColorPoste() const;

protected:
    QStringList Columnas() const override { return FichaVehiculo::Columnas(); }
    void Llenar() override;
    int Validar() const override;
    ValoresColumnas Fila() const override;
    ValoresFila Clave() const override;
    QWidget* PrimerCampo() const override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void ResolverReferencia(int tipo);
    void FormatearReferencia(int tipo);
    void CargarPostes();
    void BotonPoste_Click();
    void listind_Click(int i);
    void IniciarCaptura();
    void TerminarCaptura();
    void Tim_Timer();
    void colorPoste(const QColor& c);

    std::unique_ptr<SvrDat> m_servicio;
    std::array<QLineEdit*, 11> m_campos{};
    std::array<QLabel*, 11> m_etiquetas{};
    FichaVehiculo m_leida;
    bool m_resolviendo = false;
    bool m_cargando = false; // the list is filled: a selection starts nothing
    int16_t m_indicadorPoste = 0;
    CapturaPoste* m_captura = nullptr;
    QPointer<QWidget> m_ventanaTeclado;
};
