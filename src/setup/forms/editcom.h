#pragma once
// editcom: the settings of one communication line (kind, COM port and the device it opens on
// this station, serial settings, address, serial-port server, DDE text). Accept writes the line's
// record and the station's port map in memory; Cancel and the close box change nothing. No file
// is written here: the installation diagram saves the sections.
#include "setup/edicioncanal.h"

#include <QDialog>
#include <QMap>
#include <cstdint>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class editcom : public QDialog {
    Q_OBJECT
public:
    explicit editcom(QWidget* parent = nullptr);

    // Line n (0..3): fills the dialog from CfgCanales()(n); the caller then shows it modally.
    void NumCanal(int16_t n);

    // The controls, named as on the design.
    QLabel* lblCanal = nullptr;
    QComboBox* UsoCan = nullptr;
    QLabel* L485 = nullptr;
    QLineEdit* myadd = nullptr;
    QGroupBox* frPuer = nullptr;
    QComboBox* txPuer = nullptr;          // COM1..COM16, each with its device
    QComboBox* lstDispositivos = nullptr; // the system's serial devices
    QGroupBox* frparm = nullptr;
    QComboBox* Baud = nullptr;
    QComboBox* Pari = nullptr;
    QComboBox* datab = nullptr;
    QComboBox* StBt = nullptr;
    QGroupBox* frTCP = nullptr;
    QLineEdit* txHost = nullptr;
    QLineEdit* txPort = nullptr;
    QLineEdit* txCan = nullptr;
    QGroupBox* frDDE = nullptr;
    QLineEdit* txDDE = nullptr;
    QPushButton* Acepto = nullptr;
    QPushButton* Cancelo = nullptr;
    // Why Accept was refused, under each field.
    QLabel* avPuerto = nullptr;
    QLabel* avDireccion = nullptr;
    QLabel* avPort = nullptr;

private:
    void AjustarUsoCanal();
    void CanalRemotoEditado();
    void PuertoElegido();
    void DispositivoElegido();
    void LlenarPuertos();
    EdicionCanal::Pagina Pagina() const;
    void Aceptar();

    int16_t m_n = 0;
    QMap<int, QString> m_mapa; // the port map being edited
    QStringList m_sistema;     // the system's serial devices when the dialog opened
};
