#pragma once
// Registers the drivers of indicators with their own protocols (EV22, CM4 family, SHS 43xx,
// SC-1, Gravitón G1 and the generic indicator) under the class names of the model catalogue.
void RegistrarDriversProtocolo();
