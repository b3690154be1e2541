#pragma once
// An old binary Word document (.doc) turned into a .docx beside itself by LibreOffice, for the
// window that waits for it without blocking: the answer comes through Terminada.
#include <QObject>
#include <QString>
#include <cstdint>

class ConversionDoc : public QObject {
    Q_OBJECT
public:
    explicit ConversionDoc(QObject* parent = nullptr);
    // A conversion still running is dropped; its answer never comes.
    ~ConversionDoc() override;

    // The LibreOffice program found on the path, "" when it is not installed.
    static QString Programa();

    // Starts converting doc; false (and no signal) when LibreOffice is missing or a
    // conversion is already running.
    bool Iniciar(const QString& doc);
    bool Ocupada() const { return m_id != 0; }

Q_SIGNALS:
    // ok: the .docx (docx) exists now.
    void Terminada(const QString& docx, bool ok);

private:
    uint64_t m_id = 0;
};
