#pragma once
// Backup copies of the database made before a maintenance run (clean-up, import of an older
// database): "MvxBak01.mdb" ... "MvxBak99.mdb" in the program folder. Both runs share the 99
// names and the program never deletes them.
#include <QString>

// The full path of the first free backup name in the program folder, or an empty string when
// all 99 exist.
QString NombreCopiaSeguridad();
// The same in the given folder.
QString NombreCopiaSeguridad(const QString& carpeta);
