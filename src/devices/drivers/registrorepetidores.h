#pragma once
// Registers the remote-display drivers with the device factory under their class names.
void RegistrarRepetidores();
