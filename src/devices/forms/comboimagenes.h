#pragma once
// A combo box whose items carry a key, a picture from the combo's own image list (by key) and an
// indentation, as the model picker of the installation screens shows makers and their models.
#include <QComboBox>
#include <QHash>
#include <QIcon>
#include <QString>

class ComboImagenes : public QComboBox {
    Q_OBJECT
public:
    static constexpr int kPixelesSangria = 10; // per level of indentation

    explicit ComboImagenes(QWidget* parent = nullptr);

    // The image list: a picture under a key replaces the one there.
    void AgregarImagen(const QString& clave, const QIcon& imagen);
    bool TieneImagen(const QString& clave) const { return m_imagenes.contains(clave); }
    QStringList ClavesImagenes() const { return m_orden; }
    void VaciarImagenes();

    // An item with its key, text, picture key (of the image list) and indentation; selectable
    // false makes it a heading that the operator cannot choose.
    void AgregarElemento(const QString& clave, const QString& texto, const QString& imagen, int sangria,
                         bool seleccionable = true);
    QString Clave(int indice) const;
    int Sangria(int indice) const;
    // The index of the item with that key, -1 when none.
    int IndiceDeClave(const QString& clave) const;
    // The key of the selected item; empty when none is selected.
    QString ClaveSeleccionada() const { return Clave(currentIndex()); }

private:
    QHash<QString, QIcon> m_imagenes;
    QStringList m_orden;
};
