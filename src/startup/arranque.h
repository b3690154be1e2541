#pragma once
// The start-up sequence and the orderly exit of the program, without any window: the main
// program calls these around its operating screen and its wait loop.
#include <QLocale>
#include <QObject>
#include <QString>
#include <functional>

namespace Arranque {

// Steps of the start before the operating screen is loaded: texts, defaults, general settings
// (written at once when the main file has none), language file, picture object, line/device/
// platform records, database and active work series. False when the operator ended the program
// in the station set-up: no further step ran and nothing was written.
bool SecuenciaInicio(const QLocale& locale = QLocale::system());

// The language rule: Idioma names a file of the program folder; with Idioma empty and a locale
// whose word for "yes" is "OUI", "francais.lgj" is loaded without being kept in the settings.
void ElegirIdioma(const QLocale& locale);
// The locale's word for "yes", upper-cased.
QString PalabraSi(const QLocale& locale);

// Every configuration section written back, in order. False when a file could not be written.
bool EscribirConfiguracion();

// Hooks that later parts of the program register (records, database); each runs in its step.
struct Pasos {
    std::function<void()> leerRegistros;      // after the line, device and platform records
    std::function<bool()> grabarRegistros;    // after the same sections are written back
    std::function<void()> iniciarBaseDatos;   // database start and the active work series
    std::function<bool()> comprobarEstacion;  // the service edition's station set-up; false ends the program
    std::function<void()> cerrarBaseDatos;    // before the computer is switched off
};
Pasos& pasos();

} // namespace Arranque

// The main wait loop: the program goes on while any window is open, the operating screen
// is loaded, or the device pool holds a live device. It never spins: it sleeps in the event
// loop and sweeps the pool on a timer.
class BucleEspera : public QObject {
    Q_OBJECT
public:
    // operativaCargada: reads the operating screen's ToyCargao.
    explicit BucleEspera(std::function<bool()> operativaCargada, int intervaloMs = 100, QObject* parent = nullptr);
    // True while the program must go on.
    bool Seguir() const;
    // Runs the event loop until nothing keeps the program alive.
    void Ejecutar();

Q_SIGNALS:
    void terminado();

private:
    void pasada();
    std::function<bool()> m_operativa;
    int m_intervalo;
};
