#pragma once
// What the operator password dialogs decide, apart from the dialogs: which stored password a
// level has, whether a typed text opens it (the level's password or the installation's master
// password), and whether a new password can be kept. Passwords live in the general settings
// as salted hashes; nothing here keeps a password in clear.
#include <QString>
#include <cstdint>

namespace ClaveOperador {

// Characters of a password that the settings keep: a longer one could be accepted today and
// fail after the next start, so the change dialog refuses it.
constexpr int kLargoClave = 4;
// Characters a password box takes (the password with blanks around it).
constexpr int kLargoCaja = 6;

// The stored form of a level's password: Password2 for level 2, Password1 for any other.
QString& Guardada(int16_t nivel);
// True when the level has no password: access without asking.
bool NivelAbierto(int16_t nivel);
// True when the typed text is the master password; a disabled (empty) one never matches.
bool EsMaestra(const QString& tecleado);
// True when the typed text opens the password stored as guardada, or is the master password.
bool Abre(const QString& guardada, const QString& tecleado);
// The answer of a question: it was closed by accepting and the typed text opens the level.
bool Concede(int16_t nivel, bool aceptado, const QString& tecleado);
// True when the settings can keep the new password whole (trimmed, at most kLargoClave).
bool CabeEnAlmacen(const QString& tecleado);
// The new password and its repetition agree (trimmed, without regard to letter case) and can be
// kept: nueva becomes the password, trimmed and upper-cased.
bool Confirma(const QString& tecleada, const QString& repeticion, QString& nueva);
// Stores a confirmed password for the level; false (nothing changed) when it cannot be kept.
bool Cambiar(int16_t nivel, const QString& nueva);

} // namespace ClaveOperador
