#pragma once
// The editor of a customer, supplier or transporter: code, name, four address lines and the
// tax number, moved between by the field focus ring (Enter, the arrows; Esc does nothing) or
// by the tab order alone.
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
    Enfocar* Foco() const { return m_foco; }

    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr;
    QLineEdit *Cod = nullptr, *Nom = nullptr, *Nif = nullptr;
    std::array<QLineEdit*, 4> Dir{};

protected:
    // codigo: the table's short code in its column names ("PRV"); anillo: moved between by the
    // focus ring, else by the plain tab order.
    EditSocio(const QString& nombre, const QString& codigo, std::array<int, 3> textos, QWidget* dueno,
              AmoHijos& amo, bool anillo = true);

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
