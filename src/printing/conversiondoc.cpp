#include "printing/conversiondoc.h"

#include "printing/formatosimpresion.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

ConversionDoc::ConversionDoc(QObject* parent) : QObject(parent) {}

ConversionDoc::~ConversionDoc() {
    if (!m_proceso) return;
    // no wait here: the killed process is reaped by the event loop, its profile after it
    m_proceso->disconnect(this);
    QTemporaryDir* perfil = m_perfil;
    QObject::connect(m_proceso, &QProcess::finished, m_proceso, [p = m_proceso, perfil] {
        delete perfil;
        p->deleteLater();
    });
    m_proceso->kill();
}

QString ConversionDoc::Programa() {
    for (const char* nombre : {"soffice", "libreoffice"}) {
        const QString ruta = QStandardPaths::findExecutable(QString::fromLatin1(nombre));
        if (!ruta.isEmpty()) return ruta;
    }
    return QString();
}

bool ConversionDoc::Iniciar(const QString& doc) {
    const QString programa = Programa();
    if (programa.isEmpty() || m_proceso) return false;
    const QFileInfo fi(doc);
    m_docx = FormatosImpresion::RutaDocx(fi.absoluteFilePath());
    // a profile of its own: a LibreOffice already open would take the job or refuse it
    m_perfil = new QTemporaryDir;
    m_proceso = new QProcess;
    m_proceso->setProgram(programa);
    m_proceso->setArguments(
        {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(m_perfil->path()).toString(),
         QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("docx"),
         QStringLiteral("--outdir"), fi.absolutePath(), fi.absoluteFilePath()});
    m_proceso->setProcessChannelMode(QProcess::MergedChannels);
    connect(m_proceso, &QProcess::finished, this, [this](int codigo, QProcess::ExitStatus estado) {
        Fin(estado == QProcess::NormalExit && codigo == 0 && QFileInfo(m_docx).isFile());
    });
    connect(m_proceso, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) Fin(false);
    });
    m_proceso->start();
    return true;
}

void ConversionDoc::Fin(bool ok) {
    if (!m_proceso) return;
    m_proceso->disconnect(this);
    m_proceso->deleteLater();
    m_proceso = nullptr;
    delete m_perfil;
    m_perfil = nullptr;
    Q_EMIT Terminada(m_docx, ok);
}
