/*
 * Each change of the name text leads to one look-up, and the service's table, started in the
 * constructor, is ended in the destructor.
 */
#include "ui/toolkit/typeahead.h"

#include "data/svrdat.h"

#include <QLineEdit>

TypeAhead::TypeAhead(SvrDat& servicio, int16_t tipo, QLineEdit* codigo, QLineEdit* nombre, QObject* parent)
    : QObject(parent), m_servicio(servicio), m_tipo(tipo), m_iniciado(servicio.IniciarServicioAutoescritura(tipo)),
      m_codigo(codigo), m_nombre(nombre) {
    m_tecleado = static_cast<int16_t>(nombre->text().size());
    connect(nombre, &QLineEdit::textChanged, this, &TypeAhead::cambio);
}

TypeAhead::~TypeAhead() {
    // Only a start that reported success is undone.
    if (m_iniciado) m_servicio.TerminarServicioAutoescritura(m_tipo);
}

void TypeAhead::cambio() {
    try {
        m_servicio.Autoescritura(m_tipo, m_tecleado, m_codigo, m_nombre);
    } catch (const trebuc::VbError&) {
        // a failed look-up completes nothing; the operator types on
        m_codigo.setText(QString());
        // Counts from the text as it now stands in the box.
        m_tecleado = static_cast<int16_t>(m_nombre.Text().size());
    }
}
