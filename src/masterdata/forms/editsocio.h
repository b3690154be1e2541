#pragma once
// The editor of a customer, supplier or transporter: code, name, four address lines and the
// tax number. The supplier's boxes are moved between by the field focus ring (Enter, the
// arrows; Esc does nothing); the others' by the tab order alone.
#include "masterdata/fichasocio.h"
#include "masterdata/forms/editormaestro.h"

#include <array>

class Enfocar;
class QLabel;
class QLineEdit;

class EditSocio : public EditorMaestro {
    Q_OBJECT
public:
    FichaSocio Ficha() const;
    Enfocar* Foco() const { return m_foco; } // nullptr without the focus ring

    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr;
    QLineEdit *Cod = nullptr, *Nom = nullptr, *Nif = nullptr;
    std::array<QLineEdit*, 4> Dir{};

protected:
    // codigo: the table's short code in its column names ("PRV"); anillo: the boxes get the
    // focus ring.
    EditSocio(const QString& nombre, const QString& codigo, std::array<int, 3> textos, bool anillo,
              QWidget* dueno, AmoHijos& amo);

    QStringList Columnas() const override { return FichaSocio::Columnas(m_codigo); }
    void Llenar() override;
    int Validar() const override { return Ficha().Validar(); }
    ValoresColumnas Fila() const override { return Ficha().AFila(m_codigo); }
    ValoresFila Clave() const override;
    QWidget* PrimerCampo() const override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QString m_codigo;
    Enfocar* m_foco = nullptr;
};
