// Test entry: a QApplication on the offscreen platform, the windows' answer to the wait loop
// installed as the program installs it, then every test.
#include "support/pantallasimulada.h"
#include "ui/toolkit/ventanaspantalla.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    PrepararPantallaPedida(); // a copy started on a screen of another size
    QApplication app(argc, argv);
    VentanasPantalla ventanas; // as the program does: the wait loop sees the open windows
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
