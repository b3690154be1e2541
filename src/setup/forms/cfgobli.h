#pragma once
// CfgObli: the general options, nine tabs over a copy of the general settings. Each tab is a
// page that shows the copy and, on Accept, puts its controls into the settings in a fixed
// order; Accept first lets every page refuse, then puts the result into General() and writes
// section GENERAL (a failed write is told and the form stays open). Cancel and the close box
// leave the running settings as they are. Shown modally by the service portal.
#include "startup/general.h"

#include <QDialog>
#include <array>

class PaginaOpciones;
class PaginaAutomatico;
class PaginaBaseDatos;
class PaginaIdioma;
class PaginaImprimir;
class PaginaNumeradores;
class PaginaOperativa;
class PaginaReferencias;
class PaginaSeguridad;
class PaginaVarios;
class QPushButton;
class QTabWidget;

class CfgObli : public QDialog {
    Q_OBJECT
public:
    explicit CfgObli(QWidget* parent = nullptr);
    ~CfgObli() override;

    // The settings the form edits until Accept.
    const ConfigGeneral& Copia() const { return m_copia; }

    // The page of tab n (0..8).
    PaginaOpciones* Pagina(int n) const { return m_paginas[static_cast<size_t>(n)]; }

    // The controls, named as on the design.
    QTabWidget* SSTab = nullptr;
    PaginaImprimir* Imprimir = nullptr;
    PaginaVarios* Varios = nullptr;
    PaginaReferencias* Referencias = nullptr;
    PaginaAutomatico* Automatico = nullptr;
    PaginaNumeradores* Numeradores = nullptr;
    PaginaIdioma* Idioma = nullptr;
    PaginaSeguridad* Seguridad = nullptr;
    PaginaOperativa* Operativa = nullptr;
    PaginaBaseDatos* BaseDatos = nullptr;
    QPushButton* Acepto = nullptr;
    QPushButton* Abando = nullptr;

private:
    void Cargar();
    void Aceptar();
    void TrasUtilidad();

    ConfigGeneral m_copia;
    std::array<PaginaOpciones*, 9> m_paginas{};
};
