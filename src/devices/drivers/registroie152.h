#pragma once
// Makes the device pool create the IE-152 driver for the models the catalogue gives it.
void RegistrarIE152();
