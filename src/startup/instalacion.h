#pragma once
// Whether the installation is still to be made: an indicator record without a model, or no
// preferred indicator chosen, while no platform receives its weight over UDP. A station whose
// platforms all take their weight from other stations counts as installed without indicators.
bool NadaInstalado();
