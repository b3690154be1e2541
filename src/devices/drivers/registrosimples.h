#pragma once
// Registers the simple polled indicator drivers with the device factory, under the class
// names the model catalogue gives.
void RegistrarDriversSimples();
