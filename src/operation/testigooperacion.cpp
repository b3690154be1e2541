// The transit token: shown with the plate of the transit the store remembers, it flies to the
// panel of the exit platform (or the operator drags it onto one) and puts the transit on the
// screen there; off the panels it is withdrawn with its transit.
#include "devices/plataforma.h"
#include "operation/nucleooperativa.h"
#include "startup/matriculas.h"

#include <algorithm>

using trebuc::Variant;

bool NucleoOperativa::MostrarTestigo(int16_t ptf) {
    if (Ocupada() || OperacionEnCurso != 0) return false;
    QString matricula;
    {
        dao::Recordset rs = Almacen.RecordsetTransito();
        if (rs.Eof()) return false;
        QString compacta;
        AnalizarMatricula(rs.Value(QStringLiteral("MATRIC")), matricula, compacta);
    }
    TestigoTransito& t = Testigo;
    t.matricula = matricula;
    t.left = (t.AnchoContenedor - t.ancho) / 2;
    t.top = (t.AltoContenedor - t.alto) / 2;
    TestigoEnVuelo = false;
    TestigoArrastrado = false;
    TestigoVisible = true;
    t.avisar();
    bool ok = false;
    if (ptf == kSinPlataforma)
        PlataformaAutomatica(true, ok);
    else if (ptf >= 0 && ptf < 8)
        ok = SeleccionarPlataforma(ptf, true);
    // the chosen platform's panel may already have taken the token
    if (TestigoVisible) TestigoEnVuelo = ok;
    RefrescarPaneles();
    t.avisar();
    return true;
}

bool NucleoOperativa::TestigoSobrePanel(bool libre) {
    TestigoTransito& t = Testigo;
    const float cx = t.left + t.ancho / 2, cy = t.top + t.alto / 2;
    for (int16_t i = 0; i < PanelesOperativa::kPaneles; ++i) {
        const PanelesOperativa::Panel& pn = Paneles.Paneles[static_cast<size_t>(i)];
        if (pn.plataforma < 0) continue;
        const bool encima = libre ? cx >= pn.left && cx <= pn.left + Paneles.AnchoPanel && cy >= pn.top &&
                                        cy <= pn.top + t.AltoPanel
                                  : pn.top < t.top && pn.top + t.AltoPanel > t.top + t.alto;
        if (!encima) continue;
        const int16_t p = pn.plataforma;
        TestigoVisible = false;
        TestigoEnVuelo = false;
        TestigoArrastrado = false;
        const bool tomada = (p == PlataformaEnOperacion && ModoSalida && OperacionEnCurso == 0) ||
                            SeleccionarPlataforma(p, true);
        if (!tomada) {
            // a platform that takes no exit leaves the screen as it was
            Almacen.RetiradaTransito();
            m_vista.RefrescarBotonera();
        } else {
            dao::Recordset rs = Almacen.RecordsetTransito();
            if (rs.Eof()) {
                // gone meanwhile: nothing to weigh out
                Almacen.RetiradaTransito();
                LiberarPlataforma(true);
            } else {
                TransitoAPantalla(rs);
                CuentaArranque = 2;
            }
        }
        t.avisar();
        return true;
    }
    return false;
}

void NucleoOperativa::VueloTestigo() {
    TestigoTransito& t = Testigo;
    if (TestigoVisible && !TestigoArrastrado) {
        const float tx = t.IzquierdaDisplay + Paneles.IzquierdaOperacion + t.AnchoDisplay - t.ancho;
        const float ty = (t.AltoPanel - t.alto) / 2 + Paneles.ArribaOperacion;
        if (TestigoEnVuelo) {
            // it waits at the panel column for its panel to arrive
            t.left = std::max(t.left - TestigoTransito::kPasoVuelo, tx - TestigoTransito::kPasoVuelo);
            t.top += (ty - t.top) * TestigoTransito::kAcercamiento;
            t.avisar();
        }
        if (t.left < tx) TestigoSobrePanel(false);
        if (TestigoVisible && (t.top > t.ArribaBase || t.left > t.AnchoContenedor - t.ancho))
            RetirarTestigo();
    }
    m_vista.VueloTestigo();
}

void NucleoOperativa::ColocarTestigo() {
    TestigoTransito& t = Testigo;
    if (!TestigoVisible || TestigoArrastrado) return;
    const float tx = Paneles.AnchoPanel + Paneles.IzquierdaOperacion - t.ancho;
    const float ty = (t.AltoPanel - t.alto) / 2 + Paneles.ArribaOperacion;
    if (TestigoEnVuelo) {
        t.left = tx - 30;
        t.top = ty;
    }
    if (t.left < tx) TestigoSobrePanel(false);
    t.avisar();
}

bool NucleoOperativa::PulsarTestigo() {
    // a token on its way to its platform is not the operator's
    if (!TestigoVisible || TestigoEnVuelo) return false;
    TestigoArrastrado = true;
    return true;
}

void NucleoOperativa::ArrastrarTestigo(float dx, float dy) {
    if (!TestigoArrastrado) return;
    Testigo.left += dx;
    Testigo.top += dy;
    Testigo.avisar();
}

void NucleoOperativa::SoltarTestigo() {
    if (!TestigoArrastrado) return;
    TestigoArrastrado = false;
    if (TestigoSobrePanel(true)) return;
    const TestigoTransito& t = Testigo;
    if (t.top > t.ArribaBase || t.left > t.AnchoContenedor - t.ancho)
        RetirarTestigo();
    else
        t.avisar();
}

void NucleoOperativa::RetirarTestigo() {
    const bool enVuelo = TestigoEnVuelo;
    TestigoVisible = false;
    TestigoEnVuelo = false;
    TestigoArrastrado = false;
    const int16_t p = PlataformaEnOperacion;
    if (enVuelo && p >= 0 && OperacionEnCurso == 0) {
        // the platform chosen for the token waits for nothing now: it is let go with the
        // transit, and a terminal that asked for the exit hears that it was given up
        LiberarOperacion();
        m_eventos.Progreso(p, FaseProgreso::Cancelada, QString());
    } else {
        Almacen.RetiradaTransito();
    }
    Testigo.avisar();
    m_vista.RefrescarBotonera();
}
