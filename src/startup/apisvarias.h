#pragma once
// Folders the system keeps for a purpose, by the numbers Windows gives them (CSIDL): 0 and
// 16 the desktop, 5 the documents, 13 music, 14 videos, 39 pictures, 26 and 28 the user's
// application data, 32 the cache, 40 the home folder, 38 and 42 the folder of installed
// programs (/opt).
#include <QString>
#include <QtGlobal>
#include <cstdint>

// The folder's path, or "" when the system has no such folder. The owner window is ignored.
QString CarpetaEspecial(quintptr ventana, int32_t carpeta);
