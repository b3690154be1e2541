#pragma once
// One platform panel of the operating screen: number, weight area, stable and zero marks, error
// bar, clearing sign and the trucks of an entry and of an exit. It draws a panel of
// PanelesOperativa and writes to a child only what differs from what it shows; a press asks for
// the platform (Click).
#include "operation/panelesoperativa.h"

#include <QFrame>

class QLabel;

class PanelPlataforma : public QFrame {
    Q_OBJECT
public:
    static constexpr int kAncho = 160, kAlto = 120; // pixels
    static constexpr int kAnchoCamion = 60;

    explicit PanelPlataforma(QWidget* parent = nullptr);

    // Shows p (its place in twips converted to pixels of the parent).
    void Mostrar(const PanelesOperativa::Panel& p);
    // Child writes done so far.
    int escrituras() const { return m_escrituras; }

    QLabel* LblPes() const { return m_lblPes; }
    QWidget* Display() const { return m_display; }
    QLabel* Esta() const { return m_esta; }
    QLabel* SiZe() const { return m_siZe; }
    QWidget* errCnt() const { return m_errCnt; }
    QLabel* lbl() const { return m_lbl; }
    QLabel* Despeje() const { return m_despeje; }
    QLabel* imgCam() const { return m_imgCam; }
    QLabel* imgcam2() const { return m_imgcam2; }
    bool EnAlarma() const { return m_alarma; }

    static QColor ColorFondoDisplay() { return QColor(0, 0, 0); }
    static QColor ColorPeso() { return QColor(0, 255, 0); }
    static QColor ColorAlarma() { return QColor(255, 0, 0); }

Q_SIGNALS:
    void Click();

protected:
    void mousePressEvent(QMouseEvent* e) override;

private:
    void colores(bool alarma);
    template <class W, class V, class F> void poner(W* w, V& actual, const V& nuevo, F escribir) {
        if (actual == nuevo) return;
        actual = nuevo;
        escribir(w);
        ++m_escrituras;
    }

    QWidget* m_display;
    QLabel* m_lblPes;
    QLabel* m_esta;
    QLabel* m_siZe;
    QWidget* m_errCnt;
    QLabel* m_lbl;
    QLabel* m_despeje;
    QLabel* m_imgCam;
    QLabel* m_imgcam2;
    int m_escrituras = 0;
    // what is shown
    QString m_peso, m_numero;
    bool m_alarma = false, m_estable = false, m_cero = false, m_despejeVisible = false;
    bool m_errores = false;
    float m_anchoErrores = 0;
    QPoint m_pos{-1, -1};
    int m_camion = 1 << 30, m_camion2 = 1 << 30;
};
