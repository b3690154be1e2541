/*
 * Builds a combo box on the standard item model, storing each item's key and indentation under two
 * custom data roles. The image list is only a source: an item copies its picture when it is added,
 * so pictures must be loaded before the items that use them. The delegate reads the indentation
 * role back to draw and measure the drop-down rows.
 */
#include "devices/forms/comboimagenes.h"

#include <QStandardItemModel>
#include <QStyledItemDelegate>

namespace {
constexpr int kRolClave = Qt::UserRole + 1;
constexpr int kRolSangria = Qt::UserRole + 2;

// Items drawn moved right by their indentation.
class DelegadoSangria : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The option is const, so a copy is moved. Only the left edge shifts: indentation 3 gives
        // 30 pixels.
        QStyleOptionViewItem o(option);
        o.rect.adjust(index.data(kRolSangria).toInt() * ComboImagenes::kPixelesSangria, 0, 0, 0);
        QStyledItemDelegate::paint(painter, o, index);
    }
    // Widens the row by the same shift that paint applies, so indented text keeps its full width.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        s.rwidth() += index.data(kRolSangria).toInt() * ComboImagenes::kPixelesSangria;
        return s;
    }
};
} // namespace

ComboImagenes::ComboImagenes(QWidget* parent) : QComboBox(parent) {
    setItemDelegate(new DelegadoSangria(this));
    setIconSize(QSize(32, 32));
}

void ComboImagenes::AgregarImagen(const QString& clave, const QIcon& imagen) {
    // Replacing a picture keeps its first place in the order and does not list its key twice.
    if (!m_imagenes.contains(clave)) m_orden << clave;
    m_imagenes.insert(clave, imagen);
}

void ComboImagenes::VaciarImagenes() {
    m_imagenes.clear();
    m_orden.clear();
}

void ComboImagenes::AgregarElemento(const QString& clave, const QString& texto, const QString& imagen,
                                    int sangria, bool seleccionable) {
    // An unknown picture key gives an empty icon; the item is still added.
    addItem(m_imagenes.value(imagen), texto);
    const int i = count() - 1;
    setItemData(i, clave, kRolClave);
    setItemData(i, sangria, kRolSangria);
    // Clearing the enabled flag as well greys the heading and makes the keyboard skip it.
    if (!seleccionable) {
        if (auto* modelo = qobject_cast<QStandardItemModel*>(model()))
            if (QStandardItem* item = modelo->item(i))
                item->setFlags(item->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
    }
}

QString ComboImagenes::Clave(int indice) const {
    return indice >= 0 && indice < count() ? itemData(indice, kRolClave).toString() : QString();
}

int ComboImagenes::Sangria(int indice) const {
    return indice >= 0 && indice < count() ? itemData(indice, kRolSangria).toInt() : 0;
}

int ComboImagenes::IndiceDeClave(const QString& clave) const {
    // The whole key must match, so "I1" does not find "I12".
    return findData(clave, kRolClave, Qt::MatchExactly | Qt::MatchCaseSensitive);
}
