#pragma once
// The editor and viewer windows of the browse forms, created by the factories the program
// registers at start (the weighings viewer belongs to another part of the program; tests put
// stand-ins here). A window made here is a top-level window owned by dueno and reports to amo.
#include "masterdata/hijosbrowse.h"

#include <QMap>
#include <QString>
#include <functional>

class QWidget;

struct FabricasHijos {
    using Editor = std::function<EditorHijo*(QWidget* dueno, AmoHijos& amo)>;
    using Visor = std::function<VisorHijo*(QWidget* dueno, AmoHijos& amo)>;

    // By the name of the browse form that opens them ("BrwPrv", "BrwPrd", "BrwVeh", ...).
    QMap<QString, Editor> editores;
    Visor visor;

    static FabricasHijos& Registro();
};
