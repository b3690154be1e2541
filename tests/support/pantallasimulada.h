#pragma once
// Windows that fill the screen, looked at on screens of other sizes: a test runs itself again in
// a child copy of the test program whose offscreen screen has the size asked for (the offscreen
// screen of a test program is otherwise 800x600 and cannot be resized once it exists).
#include <QSize>
#include <QString>

// The screen size this copy was started with; invalid in an ordinary run.
QSize PantallaPedida();
// Runs the current test in a child whose screen measures tamano; true when it passed. salida
// gets what the child wrote, for the failure message.
bool CorrerConPantalla(const QSize& tamano, QString& salida);
// In an ordinary run: runs the current test at 1024x768 and at 1920x1080 in children, reports
// their failures, and answers true (the caller returns). In a child: false, the test goes on.
bool EnCadaPantalla();
// To be called first in main(), before the application exists: a size asked for in the
// environment becomes the offscreen screen's.
void PrepararPantallaPedida();
