#pragma once
// Puts the master-data windows where the program finds them: the portal's buttons of
// suppliers, products and vehicles, and the editors of the supplier and product browse forms.
void RegistrarMaestros();
