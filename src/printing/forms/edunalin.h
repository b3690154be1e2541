#pragma once
// EdUnaLin: the small window in which the mask editor's operator types one line of text, at a
// given place on the screen. Enter confirms and Esc cancels from anywhere on it. The box takes
// at most the given length when typing or pasting, but shows a longer text whole and lets it
// be shortened.
#include <QDialog>
#include <QPoint>

class QLabel;
class QLineEdit;
class LimiteLongitud;

class EdUnaLin : public QDialog {
    Q_OBJECT
public:
    // nva: a new line (else an edited one); lon: the longest text that can be typed; s: the text
    // shown, and on confirmation the text typed; punto: where the text box goes, in origen's
    // pixels (on the screen when origen is null). True when confirmed; s unchanged otherwise.
    static bool EditarEllo(bool nva, int lon, QString& s, QWidget* origen, QPoint punto);

    explicit EdUnaLin(QWidget* parent = nullptr);
    ~EdUnaLin() override;

    // Caption, length, text and size, as EditarEllo loads them.
    void Cargar(bool nva, int lon, const QString& s);
    // The window placed for a text box at punto of origen.
    void Colocar(QWidget* origen, QPoint punto);
    bool Aceptado() const { return m_aceptado; }

    // The controls, named as on the design.
    QLabel* lbl = nullptr;
    QLineEdit* Entrada = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Cerrar(bool aceptado);

    bool m_aceptado = false;
    LimiteLongitud* m_limite = nullptr;
};
