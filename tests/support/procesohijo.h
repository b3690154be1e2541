#pragma once
// Kill tests: a copy of the test program runs one test as a child that works on a folder and
// tells its progress as single characters on a pipe; the parent waits for a character and
// kills the child there.
#include <QString>
#include <sys/types.h>

struct ProcesoHijo {
    pid_t pid = -1;
    int fd = -1;      // the parent's end of the pipe
    int fdOrden = -1; // the parent's end of a second pipe, for orders to the child
};

// Runs the tests matching filtro (a gtest filter) in a child with the folder and mode given;
// pid -1 when it could not start.
ProcesoHijo LanzarHijo(const QString& filtro, const QString& carpeta, const QString& modo);
// The first of the characters in senales that the child sends; 0 when the pipe closes or two
// minutes pass.
char EsperarSenalHijo(int fd, const char* senales);
// Kills the child after retrasoUs microseconds and reaps it.
void MatarHijo(ProcesoHijo& h, int retrasoUs = 0);
// Sends the child one order character (read there with EsperarSenalHijo(encargo.fdOrden, ...)).
void OrdenAlHijo(const ProcesoHijo& h, char c);

// The child's side: what it was given (an empty folder when it runs as an ordinary test).
struct EncargoHijo {
    QString carpeta;
    int fd = -1;
    QString modo;
    int fdOrden = -1;
};
EncargoHijo EncargoDelHijo();
void SenalAlPadre(int fd, char c);
