/*
 * Grabs a widget into a PNG under the build folder, creating that folder first when needed.
 */
#include "support/screenshot.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

QString screenshotFolder() {
    const QString folder = QStringLiteral(MIRVEX_BUILD_DIR "/screenshots");
    QDir().mkpath(folder);
    return folder;
}

QString saveScreenshot(QWidget* widget, const QString& name) {
    // A null widget gives the same empty string as a failed save.
    if (!widget) return {};
    QApplication::processEvents(); // pending resizes and repaints first
    const QPixmap picture = widget->grab();
    const QString path = QDir(screenshotFolder()).filePath(name + QStringLiteral(".png"));
    return picture.save(path, "PNG") ? path : QString();
}
