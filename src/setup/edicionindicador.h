#pragma once
// The settings of one weighing indicator as its dialog edits them: the six model groups, the
// check of protocol characters, and the page of boxes loaded from a record and stored back into
// a copy of it. No widget here: the window only shows a page and the message it is given.
#include "setup/asignacioncodigos.h"
#include "startup/cfgindicador.h"

#include <QList>
#include <QString>
#include <array>
#include <cstdint>

namespace EdicionIndicador {

// Which panel, load rule and save rule a model takes.
enum Grupo : int {
    GrupoBasico = 0,     // every model not listed below
    GrupoCM4 = 1,        // 3, 10, 11, 18
    GrupoIE152 = 2,      // 1, 2, 21
    GrupoPostes = 3,     // 5, 8, 15
    GrupoTerminales = 4, // 17, 29
    GrupoG1 = 5,         // 26
};
Grupo GrupoModelo(int16_t modelo);

// Old codes read as their successors: 2 is 1 with the better protocol, 3 is 10 when it has
// protocol characters and 11 when not.
void NormalizarModelo(CfgIndicador& rec);

// One protocol character as it is stored: a decimal code below 256 (kept as typed), two hex
// digits and "H" (in capitals), a character between double quotes, a single character, or "NO".
// "" when the text is none of these.
QString NormalizarCaracter(const QString& s);
// The first three items of a comma list, each checked; all three empty when the first is not
// valid.
std::array<QString, 3> PartirCaracteres(const QString& src);

// A DDE-only model goes on a line of kind DDE and every other model on any other kind. An
// indicator on no line (a hand-edited file) is not checked.
bool ModeloCabeEnLinea(int16_t modelo, int16_t canal);

// A box read as a 16-bit number, halves to even; an empty box reads 0. False when the box holds
// anything but a number, or a number that does not fit.
bool LeerNumero(const QString& caja, int16_t& valor);

// The boxes of every panel. Loading a record fills only its group's boxes: the others keep what
// they showed.
struct Pagina {
    int16_t modelo = 0;
    int16_t canal = 0;
    // group 0
    QString addr1, tout1, txPetG;
    QString perfil; // the generic model's profile text, held by the profile button
    // group 1
    QString tout4, txPet, txCI, txCF, txPet2, txStress;
    // group 2
    QString addr2, tout2, toutI2;
    bool mejora = false;
    AsignacionCodigos::Filas filas = AsignacionCodigos::FilasLibres();
    // groups 3 and 4
    QString addr3, tout3, toutI3, txTx1, txTx2, txCoP;
    bool desaten1 = false, desaten2 = false;
    AsignacionCodigos::Teclado teclado; // the keypad entry order and the kinds still available
    // group 5
    QString grvIni, grvFlg, grvPes, grvTO, grvStrss;
};

// What a model shows on its panel.
struct Disposicion {
    Grupo grupo = GrupoBasico;
    bool frPetG = false;    // the request character of group 0
    bool detllProt = false; // the profile button (generic model)
    bool frWif = false;     // request and frame characters (model 10)
    bool frWif2 = false;    // command and stress (models 11, 18)
    bool terminal = false;  // keypad order and paper cutter (group 4)
    QString prefijoFilas;   // the captions of the code rows: "Cod " or "C"
};
Disposicion DistribuirPaneles(int16_t modelo);

// The record's group rule into the page (the model and line too). rec is normalised first and
// may lose protocol characters its model does not use: load from a copy.
void CargarIndicador(CfgIndicador& rec, Pagina& p);
// The record of a model chosen in the list: its defaults, on the line loaded.
CfgIndicador RegistroDeModelo(int16_t modelo, int16_t canal);

// The page's model and its save rule into rec. Nothing is written when the page is refused; the
// answer is then why, "" when it was stored.
QString GuardarIndicador(const Pagina& p, CfgIndicador& rec);

} // namespace EdicionIndicador
