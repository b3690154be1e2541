/*
 * Edits the general settings through nine pages that work over a private copy, and commits them
 * all together. Loading and taking each follow their own page order, separate from the order of
 * the tabs. Accepting runs in stages: every page checks, the pages fill a fresh record, that
 * record becomes the running settings and is written, and a failed write brings the previous
 * settings back. When the database page reports that its utility has closed, the copy is brought
 * up to date and all pages are refreshed.
 */
#include "setup/forms/cfgobli.h"

#include "setup/forms/pagbasedatos.h"
#include "setup/forms/pagoperativa.h"
#include "setup/forms/pagreferencias.h"
#include "setup/forms/pagtickets.h"
#include "setup/forms/pagvarios.h"
#include "setup/opcionesgenerales.h"
#include "startup/almacenini.h"
#include "startup/catalogotextos.h"
#include "startup/serviciomensajes.h"
#include "ui/toolkit/aplicartextos.h"
#include "ui/toolkit/disenotwips.h"

#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <algorithm>

using OpcionesGenerales::kPestanas;
using twips::px;
using twips::rectTwips;

namespace {

// The design, in twips.
constexpr double kAnchoPestanas = 10800, kAltoPestanas = 6360;

// Lists the tab numbers by the rank that orden gives each one; equal ranks stay in tab order.
// Ranks 2, 0, 1 for tabs 0, 1, 2 would give 1, 2, 0.
std::array<int, kPestanas> enOrden(int (*orden)(int)) {
    std::array<int, kPestanas> tabs{};
    for (int i = 0; i < kPestanas; ++i)
        tabs[static_cast<size_t>(i)] = i;
    std::stable_sort(tabs.begin(), tabs.end(), [orden](int a, int b) { return orden(a) < orden(b); });
    return tabs;
}

} // namespace

CfgObli::CfgObli(QWidget* parent) : QDialog(parent), m_copia(General()) {
    setObjectName(QStringLiteral("CfgObli"));
    setWindowTitle(QStringLiteral("TXT0000"));

    SSTab = new QTabWidget(this);
    SSTab->setObjectName(QStringLiteral("SSTab"));
    SSTab->setGeometry(rectTwips(120, 120, kAnchoPestanas, kAltoPestanas));

    Imprimir = new PaginaImprimir(m_copia);
    Varios = new PaginaVarios(m_copia);
    Referencias = new PaginaReferencias(m_copia);
    Automatico = new PaginaAutomatico(m_copia);
    Numeradores = new PaginaNumeradores(m_copia);
    Idioma = new PaginaIdioma(m_copia);
    Seguridad = new PaginaSeguridad(m_copia);
    Operativa = new PaginaOperativa(m_copia);
    BaseDatos = new PaginaBaseDatos(m_copia);
    // The position here is the tab number, which also indexes m_paginas, the captions and the load
    // and take orders, so all of them must change together.
    const std::array<PaginaOpciones*, kPestanas> paginas{Imprimir,    Varios,
                                                         Referencias, Automatico,
                                                         Numeradores, Idioma,
                                                         Seguridad,   Operativa,
                                                         BaseDatos};
    for (int i = 0; i < kPestanas; ++i) {
        PaginaOpciones* p = paginas[static_cast<size_t>(i)];
        m_paginas[static_cast<size_t>(i)] = p;
        // The number is padded to four digits: text 7 becomes TXT0007.
        SSTab->addTab(
            p, QStringLiteral("TXT%1").arg(OpcionesGenerales::TextoPestana(i), 4, 10, QLatin1Char('0')));
    }
    connect(BaseDatos, &PaginaBaseDatos::UtilidadCerrada, this, &CfgObli::TrasUtilidad);

    const double abajo = 120 + kAltoPestanas + 120;
    Acepto = new QPushButton(this);
    Acepto->setObjectName(QStringLiteral("Acepto"));
    // Both buttons are placed from the right edge of the tabs: this one spans 8040 to 9420 twips
    // and Abando 9540 to 10920, flush with the tabs.
    Acepto->setGeometry(rectTwips(120 + kAnchoPestanas - 2880, abajo, 1380, 480));
    Abando = new QPushButton(this);
    Abando->setObjectName(QStringLiteral("Abando"));
    Abando->setGeometry(rectTwips(120 + kAnchoPestanas - 1380, abajo, 1380, 480));
    Abando->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    connect(Acepto, &QPushButton::clicked, this, &CfgObli::Aceptar);
    connect(Abando, &QPushButton::clicked, this, &QDialog::reject);

    // Runs once the title, tabs and buttons exist, so their text codes are in place.
    Literal::AplicarTextos(this);
    setFixedSize(px(240 + kAnchoPestanas), px(abajo + 600));
    Cargar();
}

CfgObli::~CfgObli() = default;

void CfgObli::Cargar() {
    for (int i : enOrden(&OpcionesGenerales::OrdenCarga))
        m_paginas[static_cast<size_t>(i)]->Cargar();
    SSTab->setCurrentIndex(OpcionesGenerales::kImprimir);
}

void CfgObli::Aceptar() {
    // every page may refuse before anything is taken
    for (int i : enOrden(&OpcionesGenerales::OrdenToma)) {
        PaginaOpciones* p = m_paginas[static_cast<size_t>(i)];
        if (!p->Comprobar()) {
            // The refusing page is brought to the front before it explains itself. Nothing has
            // been taken yet.
            SSTab->setCurrentIndex(i);
            p->MostrarRechazo();
            return;
        }
    }
    // Filled apart from m_copia, which therefore stays as it was if the write fails.
    ConfigGeneral tomado = m_copia;
    for (int i : enOrden(&OpcionesGenerales::OrdenToma))
        m_paginas[static_cast<size_t>(i)]->Tomar(tomado);
    OpcionesGenerales::Completar(tomado);

    const ConfigGeneral anterior = General();
    // GrabarGeneral takes no record, so the new values must be in General() before the call, with
    // the old ones kept for going back.
    General() = tomado;
    if (!GrabarGeneral()) {
        // nothing taken: the form stays open with the operator's edits
        General() = anterior;
        MensajeModal(Literal::ObtenerTexto(33) + QStringLiteral("\n") + AlmacenIni::RutaFicheroPrincipal(),
                     BotonesMensaje::Stop);
        return;
    }
    m_copia = tomado;
    // Reached only after a successful write, with the copy already level with the running
    // settings.
    for (PaginaOpciones* p : m_paginas)
        p->TrasAceptar();
    accept();
}

// Takes the utility's changes into the copy first, then refreshes every page, not just the
// database one.
void CfgObli::TrasUtilidad() {
    OpcionesGenerales::TomarTrasUtilidad(m_copia, General());
    for (PaginaOpciones* p : m_paginas)
        p->Refrescar();
}
