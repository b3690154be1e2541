#pragma once
// The text of a post's display as the post receives it: two lines of 20 characters.
#include <QByteArray>

inline QByteArray pantalla(const char* l1, const char* l2) {
    return QByteArray(l1).leftJustified(20, ' ') + QByteArray(l2).leftJustified(20, ' ');
}
