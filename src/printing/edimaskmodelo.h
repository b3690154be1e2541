#pragma once
// The model behind the graphical ticket mask editor: text lines at vertical positions on a sheet
// 210 columns wide, the ticket fields placed on them, the paper height and the header settings.
// It reads and writes mask text the way the printer reads it, so opening and saving a mask
// never changes what it prints. Screen measures (cell width, tenth height) are inputs: no font.
#include "printing/serviciosmascara.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace trebuc {
class Clock;
}

struct CampoMascara {
    int codigo = -1;
    int columna = 1; // column of its "$", from 1
    int ancho = 3;   // characters of its token
    bool operator==(const CampoMascara&) const = default;
};

struct LineaMascara {
    QString texto;              // literal text, the fields' columns blank
    int posicion = 0;           // tenths of a line from the top of the paper
    QList<CampoMascara> campos; // in the order they were placed
    bool borrada = false;
    int ncampos() const { return static_cast<int>(campos.size()); }
};

// One body line split as the editor reads it.
struct LineaLeida {
    QString texto;
    QList<CampoMascara> campos;
    int avance = 10;
};

class EdiMaskModelo {
public:
    static constexpr int kColumnas = 210;
    static constexpr int kUltimaColumnaCampo = 208;  // a token needs "$" and two digits
    static constexpr int kAltoMaximoArrastre = 1200; // tenths: 500 mm at 2.4 tenths per mm

    explicit EdiMaskModelo(const ServiciosMascara& servicios = {}, trebuc::Clock* reloj = nullptr);

    // Loads a mask into an empty editor (any earlier content is dropped).
    void CargarMascara(const QByteArray& texto);
    static LineaLeida LeerLineaMascara(const QByteArray& linea);
    // The mask text of the current content; the copies box must hold 1 to 99 (CopiasValidas).
    QByteArray TextoMascara() const;
    static QByteArray ComponerLineaMascara(const LineaMascara& linea);
    static QByteArray SufijoAvance(const QByteArray& linea, int avance);

    // Field placement. PonerCampo returns false when the column is beyond the last a field may
    // start at; ancho <= 0 takes the mnemonic's length, linea < 0 the last slot created.
    bool PonerCampo(int codigo, int columna, int ancho = 0, int linea = -1);
    void QuitarCampo(int codigo);
    void DevolverCampo(int codigo);
    // The first live or deleted slot whose field list holds the code, or -1.
    int LineaDelCampo(int codigo) const;
    const CampoMascara* Campo(int codigo) const;

    // Lines: slots numbered from 0 in creation order; a deleted line keeps its slot.
    int NuevaLinea(int posicion, const QString& texto);
    void BorrarLinea(int linea);
    void CambiarTextoLinea(int linea, const QString& texto);
    // A line dropped on the paper or on a line: snapped to whole lines when asked.
    void MoverLinea(int linea, int posicion, bool ajustarPorLineas);
    // A line dropped on the viewport around the paper: the paper ends one line below it.
    void MoverLineaFuera(int linea, int posicion);
    static int AjustarALinea(int posicion);
    const QList<LineaMascara>& Lineas() const { return m_lineas; }
    int LineasVivas() const;

    int AltoPapel() const { return m_altoPapel; }
    void AjustarAltoPapel();

    // Dragging the paper's bottom edge: distancia is the pointer's distance from the paper's top
    // in pixels. False (beep, height kept) outside one tenth to kAltoMaximoArrastre tenths.
    bool ArrastrarAltoPapel(double distancia);
    // Releasing it deletes the lines that no longer fit; returns their slots.
    QList<int> SoltarAltoPapel();

    // Geometry, in pixels.
    void setMedidas(int anchoCelda, int altoDecima);
    int AnchoCelda() const { return m_celda; }
    int AltoDecima() const { return m_decima; }
    // The column under a label's left edge x (from the paper's left edge); at least 1.
    int ColumnaDeX(double x) const;
    // The position under a label's top edge y (from the paper's top); at least 0.
    int PosicionDeY(double y) const;
    // Where the paper's near edge goes for scroll value v: the range is the paper's length less
    // half the viewport's, 0 when not positive.
    static qint64 RangoScroll(qint64 largoPapel, qint64 largoVista);
    static qint64 DesplazamientoScroll(qint64 largoPapel, qint64 largoVista, qint64 valor);

    // Header boxes. Setting the date, time and codes formats adjusts their fields' mnemonics.
    QString Cops() const { return m_cops; }
    void setCops(const QString& s) { m_cops = s; }
    bool CopiasValidas() const;
    QString fmtFch() const { return m_fmtFch; }
    QString fmtHor() const { return m_fmtHor; }
    QString fmtCod() const { return m_fmtCod; }
    QString fmtPes() const { return m_fmtPes; }
    void setFmtFch(const QString& s);
    void setFmtHor(const QString& s);
    void setFmtCod(const QString& s);
    void setFmtPes(const QString& s) { m_fmtPes = s; }

    QString Mnemonico(int codigo) const;
    QString NombreLargo(int codigo) const;

    // Set when loading dropped a field (beyond the page, or a repeated code).
    bool Sobredimension() const { return m_sobredimension; }
    void LimpiarSobredimension() { m_sobredimension = false; }

private:
    void AjustarMnemonicos(const QList<int>& codigos, const QString& ejemplo, bool rellenar);

    ServiciosMascara m_servicios;
    trebuc::Clock* m_reloj;
    QStringList m_mnemo;
    QList<LineaMascara> m_lineas;
    int m_altoPapel = 1;
    int m_celda = 8;
    int m_decima = 2;
    QString m_cops = QStringLiteral("1");
    QString m_fmtFch, m_fmtHor, m_fmtCod, m_fmtPes;
    bool m_sobredimension = false;
};
