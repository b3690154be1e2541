#pragma once
// Puts the master-data windows where the program finds them: the portal's buttons of
// customers, suppliers, products, transporters, vehicles and auxiliary references, and the
// editors of their browse forms.
void RegistrarMaestros();
