#pragma once
// Renders a widget (and its children) offscreen into a PNG file, so that a screen can be looked
// at after a test run: <build dir>/screenshots/<name>.png.
#include <QString>

class QWidget;

// The folder the pictures go to (created when missing).
QString screenshotFolder();
// Saves the picture and returns its path; an empty string when it could not be written.
QString saveScreenshot(QWidget* widget, const QString& name);
