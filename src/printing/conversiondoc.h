#pragma once
// Old binary Word documents (.doc) turned into .docx beside themselves by LibreOffice, run
// headless as a child process: the caller goes on with its event loop and hears the end
// through Terminada.
#include <QObject>
#include <QString>

class QProcess;
class QTemporaryDir;

class ConversionDoc : public QObject {
    Q_OBJECT
public:
    explicit ConversionDoc(QObject* parent = nullptr);
    ~ConversionDoc() override;

    // The LibreOffice program found on the path, "" when it is not installed.
    static QString Programa();

    // Starts converting doc; false (and no signal) when LibreOffice is missing or a
    // conversion is already running.
    bool Iniciar(const QString& doc);
    bool Ocupada() const { return m_proceso != nullptr; }

Q_SIGNALS:
    // ok: the .docx (docx) exists now.
    void Terminada(const QString& docx, bool ok);

private:
    void Fin(bool ok);

    QProcess* m_proceso = nullptr;
    QTemporaryDir* m_perfil = nullptr;
    QString m_docx;
};
