/*
 * Submits a PDF either through the function set with setEnvio or, when that is empty, by running
 * lp in a ProcesoExterno. Both ways report through the same fin callback.
 */
#include "compat/word/envioimpresion.h"

#include "compat/word/procesoexterno.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

namespace word {

namespace {

Envio& EnvioActual() {
    static Envio e;
    return e;
}

constexpr int kLimiteLp = 60000;

void EnviarConLp(const QString& nombre, int copias, const QString& pdf, FinEnvio fin) {
    const QString lp = ProgramaLp();
    if (lp.isEmpty()) {
        // Deferred to the event loop so that fin does not run inside the caller, just as when lp
        // is started.
        QTimer::singleShot(0, QCoreApplication::instance(), [fin] {
            fin(false, QStringLiteral("no se encuentra el cliente de impresión (lp)"));
        });
        return;
    }
    // The application is only the parent; the object deletes itself after acabado. Success means
    // that lp exited with 0, which is acceptance of the job and not the end of printing.
    auto* p = new ProcesoExterno(lp,
                                 {QStringLiteral("-d"), nombre, QStringLiteral("-n"), QString::number(copias),
                                  QFileInfo(pdf).absoluteFilePath()},
                                 QString(), kLimiteLp, QCoreApplication::instance());
    QObject::connect(p, &ProcesoExterno::acabado, p,
                     [fin](bool ok, const QString& detalle) { fin(ok, detalle); });
    p->iniciar();
}

} // namespace

void setEnvio(Envio envio) {
    EnvioActual() = std::move(envio);
}

void Enviar(const QString& nombre, int copias, const QString& pdf, FinEnvio fin) {
    if (EnvioActual())
        EnvioActual()(nombre, copias, pdf, std::move(fin));
    else
        EnviarConLp(nombre, copias, pdf, std::move(fin));
}

QString ProgramaLp() {
    return QStandardPaths::findExecutable(QStringLiteral("lp"));
}

bool EnvioDisponible() {
    return EnvioActual() || !ProgramaLp().isEmpty();
}

} // namespace word
