#pragma once
// CfgLins: the installation diagram. The four lines with what hangs on them, the parallel rows
// and the platforms, drawn from the configuration tables; a line button opens the line dialog,
// a platform's double click the platform dialog. Accept writes the installation, Cancel puts
// the tables back as they were when it opened.
#include "setup/diagramalayout.h"
#include "setup/ediciondiagrama.h"

#include <QDialog>
#include <array>

class QGraphicsLineItem;
class QGraphicsPixmapItem;
class QGraphicsScene;
class QGraphicsSimpleTextItem;
class QGraphicsView;
class QPushButton;

class CfgLins : public QDialog {
    Q_OBJECT
public:
    explicit CfgLins(QWidget* parent = nullptr);

    void Redibujar();
    // Set while the preferred-indicator chooser is up: Accept, Cancel and the platforms wait.
    void setEligiendoPreferido(bool si) { m_eligiendo = si; }

    // Opens the diagram modally, centred in zona (the screen above the portal's bar).
    static void Abrir(QWidget* amo, const QRect& zona);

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

    // The platform under a scene point, -1 none.
    int16_t PlataformaEn(const QPointF& p) const;
    void LineaPulsada(int16_t k);
    void PlataformaDobleClic(int16_t p);
    void Aceptar();
    void Cancelar();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void reject() override;

private:
    EdicionDiagrama::Instantanea m_inicio;
    bool m_eligiendo = false;
};
