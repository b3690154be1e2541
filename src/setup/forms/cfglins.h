#pragma once
// CfgLins: the installation diagram. The four lines with what hangs on them, the parallel rows
// and the platforms, drawn from the configuration tables and edited with the mouse: a picture
// held still for a moment is dragged (a ghost of it follows the pointer) and dropped on a line, a
// parallel row, an indicator, the platform area or the palette. A click on a platform makes its
// devices blink; double clicks open the device dialogs. Accept writes the installation, Cancel
// puts the tables back as they were when it opened.
#include "setup/diagramalayout.h"
#include "setup/ediciondiagrama.h"
#include "setup/pulsacionarrastre.h"
#include "setup/reglasarrastre.h"
#include "setup/seleccionplataforma.h"

#include <QDialog>
#include <array>
#include <functional>
#include <optional>

class ComboImagenes;
class QGraphicsItem;
class QGraphicsLineItem;
class QGraphicsPixmapItem;
class QGraphicsRectItem;
class QGraphicsScene;
class QGraphicsSimpleTextItem;
class QGraphicsView;
class QGroupBox;
class QPushButton;

class CfgLins : public QDialog {
    Q_OBJECT
public:
    explicit CfgLins(QWidget* parent = nullptr, trebuc::Clock* reloj = nullptr);

    void Redibujar();

    // Opens the diagram modally, centred in zona (the screen above the portal's bar). After a
    // first configuration it hands the portal back to the operating screen.
    static void Abrir(QWidget* amo, const QRect& zona);

    // Opens the settings dialog of indicator n; the record is read afterwards.
    std::function<void(int16_t n)> abrirEditInd;

    // The elements, named as on the design.
    std::array<QPushButton*, 4> botcom{};
    QPushButton* Acepto = nullptr;
    QPushButton* Cancelo = nullptr;
    QGraphicsView* vista = nullptr;
    QGraphicsScene* escena = nullptr;
    std::array<QGraphicsPixmapItem*, 8> ImgInd{}, imgPrn{}, imgMan{}, imgRep{}, cam{}, ion{};
    std::array<QGraphicsSimpleTextItem*, 8> ei{}, ep{}, em{}, er{}, et{};
    std::array<QGraphicsLineItem*, 16> cable11{}, cable12{}, cable13{}, cablei{};
    std::array<QGraphicsLineItem*, 4> cable2321{}, cable2322{};
    std::array<QGraphicsRectItem*, 3> lptbot{};
    QGraphicsPixmapItem* prnWin = nullptr;   // the Windows printer: its click sets the ticket font
    QGraphicsRectItem* fondo = nullptr;      // behind the selected platform
    QGraphicsPixmapItem* fantasma = nullptr; // follows the pointer while dragging
    QGroupBox* panPrefe = nullptr;
    ComboImagenes* lstTipo = nullptr;

    int16_t PlataformaElegida() const { return m_seleccion.Elegida(); }
    const PulsacionArrastre& Pulsacion() const { return m_pulsacion; }
    // Whether the diagram closed after a first configuration, to hand over to the operation.
    bool VolverAlPortal() const { return m_volverPortal; }

    void LineaPulsada(int16_t k);
    void PlataformaDobleClic(int16_t p);
    void SeleccionarPlataforma(int16_t p);
    void DeseleccionarPlataforma();
    void PedirIndicadorPreferido();
    void prnWin_Click();
    void Aceptar();
    void Cancelar();
    void AvisarFallos(const QStringList& fallos);

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void reject() override;

private:
    // Item data of the pictures: what they show and their number.
    static constexpr int kDatoClase = 0, kDatoNumero = 1;

    // What lies under a point of the diagram: a picture of a kind and its number, or the surface.
    enum class Clase { Superficie, Indicador, Impresora, Maniobra, Repetidor, Plataforma, Otro, Windows };
    struct Blanco {
        Clase clase = Clase::Superficie;
        int16_t n = -1;
        QGraphicsPixmapItem* imagen = nullptr;
    };
    Blanco BlancoEn(const QPointF& p) const;
    static std::optional<ReglasArrastre::Pieza> PiezaDe(const Blanco& b);

    void Pulsar(const QPointF& p, Qt::MouseButton boton);
    void Mover(const QPointF& p);
    void Soltar(const QPointF& p, const QPoint& enDialogo, Qt::MouseButton boton);
    void DobleClic(const QPointF& p);
    void EmpezarArrastre();
    void DejarCaer(const ReglasArrastre::Pieza& pieza, const QPointF& p, const QPoint& enDialogo);
    void AbrirDialogo(const Blanco& b);
    void AbrirIndicador(int16_t n);
    void AbrirImpresora(int16_t n);
    void AbrirRepetidor(int16_t n);
    void MostrarEquipo(const EquipoPlataforma& e, bool mostrar);
    void lstTipo_Click();
    void lstTipo_LostFocus();

    EdicionDiagrama::Instantanea m_inicio;
    DiagramaLayout::Diagrama m_diagrama;
    PulsacionArrastre m_pulsacion;
    SeleccionPlataforma m_seleccion;
    Blanco m_pulsado{Clase::Otro};    // the picture the button went down on
    QPointF m_agarre;                 // the press point inside it
    QPointF m_puntero;                // the pointer's last point
    bool PulsacionSecundaria = false; // a device picture pressed with another button than the left
    bool m_volverPortal = false;
};
