#pragma once
// The files of the PDF printer: one per ticket, in the general settings' CarpetaPDF (the program
// folder when it is empty).
#include "compat/trebuc/variant.h"

#include <QString>

// The name a ticket's file starts with, from its field array: when it printed, the platform
// (field 00) and the weighing number (field 01).
QString BaseTicketPdf(const trebuc::VariantList& blq);
// A path for base in the folder, created when missing, that no earlier ticket holds.
QString FicheroTicketPdf(const QString& base);
