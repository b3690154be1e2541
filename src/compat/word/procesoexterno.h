#pragma once
// One run of an outside program (LibreOffice, the print client): started with an argument list,
// never a shell, in a process group of its own so that a kill reaches the children it starts
// too. Never waited for: acabado comes from the event loop, once, and the object deletes itself.
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace word {

class ProcesoExterno : public QObject {
    Q_OBJECT
public:
    // Killed when it runs longer than limiteMs.
    ProcesoExterno(const QString& programa, const QStringList& argumentos, const QString& carpeta,
                   int limiteMs, QObject* padre = nullptr);
    ~ProcesoExterno() override;
    void iniciar();
    // Kills the program and its children; acabado still comes, with ok false.
    void matar();

Q_SIGNALS:
    // ok: it ran and exited with 0. detalle: why not, for the log.
    void acabado(bool ok, const QString& detalle);

private:
    void terminar(bool ok, const QString& detalle);

    QProcess m_proceso;
    QTimer m_limite;
    QString m_programa;
    QStringList m_argumentos;
    bool m_expirado = false;
    bool m_acabado = false;
};

} // namespace word
