#pragma once
// The background-picture object that the program creates by name at start, from the picture
// library loaded at run time. The program only knows this interface.
#include <QPixmap>

class ObjetoMarca {
public:
    virtual ~ObjetoMarca() = default;
    // Picture ix (0 operating screen, 1 maintenance, 2 technical service); a null pixmap
    // ("Nothing") when ix is out of range.
    virtual QPixmap tapiz(int ix) = 0;
};

// The entry point a picture library exports: creates the object of a class name
// ("Fenlo.clsMarca"), or returns null for a name it does not know.
extern "C" using CrearObjetoFn = ObjetoMarca* (*)(const char* progId);
#define MIRVEX_CREAR_OBJETO_SIMBOLO "mirvexCrearObjeto"
