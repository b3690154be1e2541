#pragma once
// Makes the device pool create the unattended terminals' drivers by the class names of the
// model catalogue.
void RegistrarTerminales();
