#pragma once
// Puts the master-data windows where the program finds them: the portal's buttons of
// customers, suppliers, products, transporters and vehicles, and the editors of their browse
// forms.
void RegistrarMaestros();
