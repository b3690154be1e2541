#pragma once
// The report control: a template file, data file 0 and formulas by index, shown in a window,
// printed, or written to a PDF file. Running it reads the template, queries the data file and
// lays out every page; a bad template stops it with a message naming the file and the line,
// before any query runs.
#include "compat/report/documentoinforme.h"
#include "compat/report/formulasinforme.h"

#include <QMap>
#include <QString>
#include <functional>
#include <memory>

namespace report {

// Reads the template at ruta: the file when it holds our [Informe] section, else (no file,
// or an old binary report file) the built-in template of that name. False, with error
// naming the file and the line, when it cannot be read or there is no template of that name.
bool CargarPlantilla(const QString& ruta, PlantillaInforme& plantilla, QString& error,
                     bool* interna = nullptr);

// The built-in template of a file name ("GENERAL.RPT"), empty when there is none.
QByteArray PlantillaInterna(const QString& nombre);

class ControlInforme {
public:
    enum Destino : int16_t { Ventana = 0, Impresora = 1, Fichero = 2 };
    using Salida = std::function<bool(std::shared_ptr<const DocumentoInforme>, QString& error)>;

    void PonerFichero(const QString& ruta) { m_fichero = ruta; }
    void PonerDatos(int indice, const QString& ruta) { m_datos[indice] = ruta; }
    void PonerFormula(int indice, const QString& texto) { m_formulas.Poner(indice, texto); }
    void VaciarFormulas() { m_formulas.Vaciar(); }
    void PonerDestino(int16_t destino) { m_destino = destino; }
    // The PDF file of destination Fichero.
    void PonerFicheroPdf(const QString& ruta) { m_pdf = ruta; }

    // Action 1 runs the report; false with Error() when it could not.
    bool Accion(int16_t accion);
    const QString& Error() const { return m_error; }
    std::shared_ptr<const DocumentoInforme> Documento() const { return m_documento; }

    // What shows a report in a window and what prints it: the program's windows register them.
    static Salida& SalidaVentana();
    static Salida& SalidaImpresora();

private:
    bool preparar();

    QString m_fichero;
    QMap<int, QString> m_datos;
    FormulasInforme m_formulas;
    int16_t m_destino = Ventana;
    QString m_pdf;
    QString m_error;
    std::shared_ptr<const DocumentoInforme> m_documento;
};

} // namespace report
