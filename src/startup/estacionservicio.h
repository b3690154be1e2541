#pragma once
// The station of the service edition: which computer runs the main installation (Host) and which
// of its folders, mounted here, holds it (Remoto, the CarpetaRemota of edicion.h, where the
// general settings place the database). Both live in the station file "Servicio.INI" of the
// program folder: two key lines, Host then Remoto, no section header. In the ordinary edition
// nothing here reads or writes the file.
#include <QString>

class WNetRes;

namespace EstacionServicio {

// The chosen computer, "" until known.
const QString& Host();
void setHost(const QString& host);

// Host and Remoto from the station file; nothing changes when it cannot be read.
void LeerServicio();
// The station file rewritten with the two key lines; false when not written (or not the
// service edition).
bool GrabarServicio();

// Takes the chosen computer and folder as the station's, writes the station file (also when the
// check then fails), and checks them: "" when accepted, else the failure texts joined by LF
// (the computer not among red's computers; the folder empty or not a folder here).
QString ValidarEstacion(const QString& equipo, const QString& carpeta, WNetRes& red);

// The version label: major, ".", minor in two digits, and the revision as a letter (1 is "A").
QString TextoVersion(int mayor, int menor, int revision);
// The running program's.
QString VersionPrograma();

} // namespace EstacionServicio
