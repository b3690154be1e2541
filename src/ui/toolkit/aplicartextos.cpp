/*
 * Walks a form's object tree once and replaces token captions and tooltips with catalogue texts.
 * AplicarTextos starts a Recorrido, which sets the window title, then visits each object, reads
 * its current text and hands it to the AplicarTitulo and AplicarToolTip functions. Those ask the
 * catalogue and write only when it returns a text, so ordinary captions stay as designed. The
 * accept picture is one icon shared by the whole program.
 */
#include "ui/toolkit/aplicartextos.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMetaProperty>
#include <QPixmap>
#include <QSet>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

namespace {

const char* const kCaption = "Caption";
const int kLadoIconoAcepto = 24; // pixels

// A null icon here means that the program has set none, and IconoAcepto then falls back to the
// style's.
QIcon& iconoAcepto() {
    static QIcon icono;
    return icono;
}

// A control's own caption property, if it has one we know how to read and write.
bool tieneTitulo(const QObject* o) {
    if (qobject_cast<const QAbstractButton*>(o) || qobject_cast<const QLabel*>(o) ||
        qobject_cast<const QGroupBox*>(o) || qobject_cast<const QMenu*>(o) || qobject_cast<const QAction*>(o))
        return true;
    // Other classes take part by declaring a "Caption" property, which must be both readable and
    // writable because the text is read first and then replaced.
    const int i = o->metaObject()->indexOfProperty(kCaption);
    if (i < 0) return false;
    const QMetaProperty p = o->metaObject()->property(i);
    return p.isReadable() && p.isWritable();
}

QString leerTitulo(const QObject* o) {
    if (auto* b = qobject_cast<const QAbstractButton*>(o)) return b->text();
    if (auto* l = qobject_cast<const QLabel*>(o)) return l->text();
    if (auto* g = qobject_cast<const QGroupBox*>(o)) return g->title();
    if (auto* m = qobject_cast<const QMenu*>(o)) return m->title();
    if (auto* a = qobject_cast<const QAction*>(o)) return a->text();
    return o->property(kCaption).toString();
}

// The types tested here must match those in leerTitulo and tieneTitulo: a type added to only one
// of them would be read from one place and written to another.
void ponerTitulo(QObject* o, const QString& t) {
    if (auto* b = qobject_cast<QAbstractButton*>(o))
        b->setText(t);
    else if (auto* l = qobject_cast<QLabel*>(o))
        l->setText(t);
    else if (auto* g = qobject_cast<QGroupBox*>(o))
        g->setTitle(t);
    else if (auto* m = qobject_cast<QMenu*>(o))
        m->setTitle(t);
    else if (auto* a = qobject_cast<QAction*>(o))
        a->setText(t);
    else if (tieneTitulo(o))
        o->setProperty(kCaption, t);
}

void ponerIcono(QObject* o) {
    if (auto* b = qobject_cast<QAbstractButton*>(o))
        b->setIcon(Literal::IconoAcepto());
    else if (auto* a = qobject_cast<QAction*>(o))
        a->setIcon(Literal::IconoAcepto());
    else if (const int i = o->metaObject()->indexOfProperty("Picture"); i >= 0) {
        // A control that holds its picture as a pixmap takes the icon at one fixed size.
        if (o->metaObject()->property(i).metaType() == QMetaType::fromType<QPixmap>())
            o->setProperty("Picture", Literal::IconoAcepto().pixmap(kLadoIconoAcepto));
        else
            o->setProperty("Picture", Literal::IconoAcepto());
    }
}

// One pass over one form. m_vistos holds what has been handled, because an action can be reached
// both as a child and through the widgets that show it.
class Recorrido {
public:
    Recorrido(QWidget* formulario)
        : m_formulario(formulario), m_grupo(Literal::IndiceGrupo(formulario->objectName())) {}

    void hacer() {
        const auto titulo = Literal::Catalogo().TextoFormulario(m_formulario->windowTitle(), m_grupo);
        if (titulo) m_formulario->setWindowTitle(*titulo);
        m_vistos.insert(m_formulario);
        recorrer(m_formulario);
    }

private:
    void recorrer(QObject* padre) {
        for (QObject* hijo : padre->children()) {
            if (m_vistos.contains(hijo)) continue;
            // Another window parented to the form is another form, with its own group; popup
            // menus are windows too but belong to this form.
            auto* w = qobject_cast<QWidget*>(hijo);
            // Skipping the window here also skips its whole subtree, as recorrer is not called on
            // it.
            if (w && w->isWindow() && !qobject_cast<QMenu*>(w)) continue;
            m_vistos.insert(hijo);
            control(hijo);
            recorrer(hijo);
        }
    }

    void control(QObject* o) {
        // A tool button that shows an action takes its texts from the action.
        auto* tb = qobject_cast<QToolButton*>(o);
        // Writing to such a button would be lost or would differ from its action, whose own texts
        // are translated when the walk reaches it.
        const bool propio = !(tb && tb->defaultAction());

        if (auto* tw = qobject_cast<QTabWidget*>(o)) {
            for (int i = 0; i < tw->count(); ++i)
                Literal::AplicarTitulo(tw->tabText(i), m_grupo, tw, i);
            // This runs after the captions are set, and a tab widget without tabs is left alone;
            // with 3 tabs, index 2 becomes current.
            if (tw->count() > 0) tw->setCurrentIndex(tw->count() - 1);
        } else if (propio && tieneTitulo(o)) {
            Literal::AplicarTitulo(leerTitulo(o), m_grupo, o);
        }
        // A tab widget's own bar has been done through the tab widget.
        auto* tab = qobject_cast<QTabBar*>(o);
        // The internal bar of a QTabWidget has that widget as its parent, which is how it is told
        // from a free-standing bar.
        if (tab && !qobject_cast<QTabWidget*>(tab->parent())) {
            for (int i = 0; i < tab->count(); ++i)
                Literal::AplicarTitulo(tab->tabText(i), m_grupo, tab, i);
        }
        if (propio && (o->isWidgetType() || qobject_cast<QAction*>(o)))
            Literal::AplicarToolTip(o->property("toolTip").toString(), m_grupo, o);
        // Menus and tool bars may show actions that live elsewhere.
        if (auto* w = qobject_cast<QWidget*>(o)) {
            for (QAction* a : w->actions()) {
                if (m_vistos.contains(a)) continue;
                // The action is marked before it is handled, so a later meeting in another menu or
                // in the child walk passes over it.
                m_vistos.insert(a);
                control(a);
            }
        }
        if (o->objectName() == QStringLiteral("Acepto")) ponerIcono(o);
    }

    QWidget* m_formulario;
    int32_t m_grupo;
    QSet<QObject*> m_vistos;
};

} // namespace

namespace Literal {

// No value from the catalogue means that the caption is to stay, while an empty text is a value
// and clears it.
void AplicarTitulo(const QString& titulo, const GrupoTextos& grupo, QObject* control) {
    if (!control) return;
    const auto t = Catalogo().TextoControl(titulo, grupo);
    if (t) ponerTitulo(control, *t);
}

// An index outside the current tabs is ignored, so callers need not check it.
void AplicarTitulo(const QString& titulo, const GrupoTextos& grupo, QTabWidget* pestanas, int indice) {
    if (!pestanas || indice < 0 || indice >= pestanas->count()) return;
    const auto t = Catalogo().TextoControl(titulo, grupo);
    if (t) pestanas->setTabText(indice, *t);
}

void AplicarTitulo(const QString& titulo, const GrupoTextos& grupo, QTabBar* pestanas, int indice) {
    if (!pestanas || indice < 0 || indice >= pestanas->count()) return;
    const auto t = Catalogo().TextoControl(titulo, grupo);
    if (t) pestanas->setTabText(indice, *t);
}

// Objects that are neither widgets nor actions get the text only if they declare a "toolTip"
// property; setting it otherwise would just create an unused dynamic one.
void AplicarToolTip(const QString& ayuda, const GrupoTextos& grupo, QObject* control) {
    if (!control) return;
    const auto t = Catalogo().TextoControl(ayuda, grupo);
    if (!t) return;
    if (auto* w = qobject_cast<QWidget*>(control))
        w->setToolTip(*t);
    else if (auto* a = qobject_cast<QAction*>(control))
        a->setToolTip(*t);
    else if (control->metaObject()->indexOfProperty("toolTip") >= 0)
        control->setProperty("toolTip", *t);
}

void AplicarTextos(QWidget* formulario) {
    if (!formulario) return;
    Recorrido(formulario).hacer();
}

QIcon IconoAcepto() {
    if (iconoAcepto().isNull()) return QApplication::style()->standardIcon(QStyle::SP_DialogOkButton);
    return iconoAcepto();
}

// Controls copy the icon when their form's texts are applied, so set it before the forms load;
// those already done keep the earlier picture.
void PonerIconoAcepto(const QIcon& icono) {
    iconoAcepto() = icono;
}

} // namespace Literal
