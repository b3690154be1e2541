#include "data/lectormdb.h"

#include "compat/dao/daoconstants.h"
#include "compat/dao/daoerror.h"
#include "compat/dao/jetvalue.h"
#include "data/volcadomdb.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QFileInfo>
#include <algorithm>
#include <cstdint>

using trebuc::Variant;

namespace {

// A number as the library writes it; a comma is taken as the decimal point too.
double numero(const QByteArray& texto, bool& ok) {
    QByteArray t = texto.trimmed();
    t.replace(',', '.');
    return t.toDouble(&ok);
}

int g_silencioMs = 60000;

// The child beside the program; a test program runs one folder below it.
QString rutaHijo() {
    // without an application object (a fuzz target) the executable's own link tells
    const QString dir = QCoreApplication::instance()
                            ? QCoreApplication::applicationDirPath()
                            : QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
    for (const QString& d : {dir, dir + QStringLiteral("/..")}) {
        const QString ruta = QDir(d).filePath(QStringLiteral("mirvex-lectormdb"));
        if (QFileInfo(ruta).isExecutable()) return QDir::cleanPath(ruta);
    }
    return QDir(dir).filePath(QStringLiteral("mirvex-lectormdb"));
}

// The engine's error for a child that did not end well: a missing table, or a file that is
// no database or that the library could not get through.
[[noreturn]] void fallo(QProcess& p, const QString& ruta, const QString& tabla) {
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished(5000);
    }
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == VolcadoMdb::SinTabla)
        throw dao::DaoError::make(dao::errNoSuchTable, tabla);
    throw dao::DaoError::make(dao::errUnrecognizedFormat, ruta);
}

// Reads one value of the stream, waiting for the child while it is incomplete; false when the
// child ended or fell silent first.
template <class F>
bool leer(QProcess& p, QDataStream& s, F&& lectura) {
    for (;;) {
        s.startTransaction();
        lectura(s);
        if (s.commitTransaction()) return true;
        // an ended child has handed over all it wrote
        if (p.state() == QProcess::NotRunning) return false;
        if (!p.waitForReadyRead(g_silencioMs) && p.state() != QProcess::NotRunning) return false;
    }
}

// A reader that cannot be started is a missing file of the installation, named as such.
std::unique_ptr<QProcess> arrancar(const QStringList& args) {
    auto p = std::make_unique<QProcess>();
    p->setStandardErrorFile(QProcess::nullDevice());
    const QString hijo = rutaHijo();
    p->start(hijo, args, QIODevice::ReadOnly);
    if (!p->waitForStarted(g_silencioMs)) throw dao::DaoError::make(dao::errFileNotFound, hijo);
    return p;
}

class TablaMdb : public TablaAntigua {
public:
    TablaMdb(const QString& ruta, const QString& nombre)
        : m_ruta(ruta), m_nombre(nombre), m_p(arrancar({QStringLiteral("--tabla"), ruta, nombre})),
          m_s(m_p.get()) {
        qint32 n = 0;
        if (!leer(*m_p, m_s, [&n](QDataStream& s) { s >> n; }) || n < 0 || n > 4096)
            fallo(*m_p, m_ruta, m_nombre);
        for (qint32 i = 0; i < n; ++i) {
            CampoAntiguo c;
            if (!leer(*m_p, m_s, [&c](QDataStream& s) { s >> c.nombre >> c.tipo; })) fallo(*m_p, m_ruta, m_nombre);
            m_campos.push_back(c);
        }
        m_valores.resize(m_campos.size());
    }
    ~TablaMdb() override {
        if (m_p->state() != QProcess::NotRunning) {
            m_p->kill();
            m_p->waitForFinished(5000);
        }
    }
    TablaMdb(const TablaMdb&) = delete;
    TablaMdb& operator=(const TablaMdb&) = delete;

    const std::vector<CampoAntiguo>& Campos() const override { return m_campos; }
    bool Siguiente() override {
        if (m_fin) return false;
        m_fila = false;
        quint8 marca = 0;
        if (!leer(*m_p, m_s, [&marca](QDataStream& s) { s >> marca; })) fallo(*m_p, m_ruta, m_nombre);
        if (marca == 0) {
            // the last row: the child must also have ended well, or its rows are not the table's
            m_fin = true;
            if (!m_p->waitForFinished(g_silencioMs) || m_p->exitStatus() != QProcess::NormalExit ||
                m_p->exitCode() != VolcadoMdb::Bien)
                fallo(*m_p, m_ruta, m_nombre);
            return false;
        }
        if (marca != 1) fallo(*m_p, m_ruta, m_nombre);
        for (auto& v : m_valores) {
            if (!leer(*m_p, m_s, [&v](QDataStream& s) { s >> v.first >> v.second; })) fallo(*m_p, m_ruta, m_nombre);
        }
        m_fila = true;
        return true;
    }
    Variant Valor(int campo) const override {
        if (!m_fila || campo < 0 || campo >= static_cast<int>(m_campos.size())) return Variant::null();
        const int16_t tipo = m_campos[campo].tipo;
        const auto& [presente, texto] = m_valores[campo];
        // a yes/no flag always has a value
        if (tipo != dao::dbBoolean && !presente) return Variant::null();
        return ValorJet(tipo, texto);
    }

private:
    QString m_ruta, m_nombre;
    std::unique_ptr<QProcess> m_p;
    QDataStream m_s;
    std::vector<CampoAntiguo> m_campos;
    std::vector<std::pair<bool, QByteArray>> m_valores;
    bool m_fila = false;
    bool m_fin = false;
};

} // namespace

Variant ValorJet(int16_t tipo, const QByteArray& texto) {
    bool ok = true;
    switch (tipo) {
    case dao::dbBoolean: return Variant(texto.trimmed() != "0" && !texto.trimmed().isEmpty());
    case dao::dbByte:
    case dao::dbInteger: {
        const int n = texto.trimmed().toInt(&ok);
        return ok && n >= INT16_MIN && n <= INT16_MAX ? Variant(int16_t(n)) : Variant::null();
    }
    case dao::dbLong: {
        const int32_t n = texto.trimmed().toInt(&ok);
        return ok ? Variant(n) : Variant::null();
    }
    case dao::dbSingle: {
        const double d = numero(texto, ok);
        return ok ? Variant(float(d)) : Variant::null();
    }
    case dao::dbCurrency:
    case dao::dbDouble: {
        const double d = numero(texto, ok);
        return ok ? Variant(d) : Variant::null();
    }
    case dao::dbDate: {
        QDateTime fecha;
        return dao::JetValue::parseIsoDate(QString::fromLatin1(texto.trimmed()), fecha) ? Variant(fecha)
                                                                                          : Variant::null();
    }
    case dao::dbText:
    case dao::dbMemo: return Variant(QString::fromUtf8(texto));
    default: return Variant::null();
    }
}

void setEsperaLectorMdb(int ms) { g_silencioMs = ms; }

LectorMdb::LectorMdb() = default;

LectorMdb::~LectorMdb() { Cerrar(); }

void LectorMdb::Abrir(const QString& ruta) {
    Cerrar();
    if (!QFileInfo(ruta).isFile()) throw dao::DaoError::make(dao::errFileNotFound, ruta);
    std::unique_ptr<QProcess> p = arrancar({QStringLiteral("--tablas"), ruta});
    QDataStream s(p.get());
    qint32 n = 0;
    if (!leer(*p, s, [&n](QDataStream& d) { d >> n; }) || n < 0) fallo(*p, ruta, QString());
    QStringList tablas;
    for (qint32 i = 0; i < n; ++i) {
        QString nombre;
        if (!leer(*p, s, [&nombre](QDataStream& d) { d >> nombre; })) fallo(*p, ruta, QString());
        tablas << nombre;
    }
    if (!p->waitForFinished(g_silencioMs) || p->exitStatus() != QProcess::NormalExit ||
        p->exitCode() != VolcadoMdb::Bien)
        fallo(*p, ruta, QString());
    m_tablas = tablas;
    m_ruta = ruta;
    m_abierto = true;
}

void LectorMdb::Cerrar() {
    m_abierto = false;
    m_tablas.clear();
}

QStringList LectorMdb::Tablas() const { return m_tablas; }

std::unique_ptr<TablaAntigua> LectorMdb::AbrirTabla(const QString& nombre) {
    if (!m_abierto) throw dao::DaoError::make(dao::errObjectInvalid);
    return std::make_unique<TablaMdb>(m_ruta, nombre);
}

std::unique_ptr<LectorBaseAntigua> CrearLectorMdb() { return std::make_unique<LectorMdb>(); }
