#pragma once
// Redondo: the cloud-shaped warning box for second confirmations. A title between two warning
// icons, the message, and an Accept / Cancel pair; answered True only by Accept. The error box
// is the same cloud in red with Accept alone. A new box is loaded for every question and
// unloaded before the answer returns, so nothing carries over.
#include <QDialog>
#include <QList>
#include <functional>

class QLabel;
class ShapeControl;
namespace zumbel {
class Boton;
}

class Redondo : public QDialog {
    Q_OBJECT
public:
    // The design's texts.
    static inline const QString kTitulo = QStringLiteral("¡Atención!");
    static inline const QString kMensaje = QStringLiteral("Mensaje de prevención....");

    explicit Redondo(QWidget* parent = nullptr);
    ~Redondo() override;

    // Asks msg under the title ttlo ("¡Atención!" when empty). SiNo, when not empty, gives the
    // Accept caption, "|" and the Cancel caption; without a Cancel caption Accept stands alone,
    // as wide as both, and Esc presses it. True when Accept was pressed.
    static bool okWarning(const QString& msg, const QString& ttlo = QString(), const QString& SiNo = QString());
    // The same question as an error: a red cloud with the Accept button alone, whatever SiNo holds.
    static bool msgError(const QString& msg, const QString& ttlo = QString(), const QString& SiNo = QString());

    // The warning sound started when a box loads (the system's bell unless replaced).
    using Sonido = std::function<void()>;
    static void setSonidoAviso(Sonido sonido);

    bool Aceptado() const { return m_aceptado; }

    // The controls, named as on the design.
    QLabel* lbTtlo = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* lbMsg = nullptr;
    zumbel::Boton* Acepto = nullptr;
    zumbel::Boton* Cancelar = nullptr;
    QList<ShapeControl*> sh; // indexes 0 to 9

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static bool Preguntar(bool error, const QString& msg, const QString& ttlo, const QString& SiNo);
    void PonerTitulo(const QString& titulo);
    void PonerCaptions(const QString& SiNo);
    void AceptarSolo();
    void Responder(bool aceptado);

    bool m_aceptado = false;
};
