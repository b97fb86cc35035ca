#pragma once

#include <QString>

// Input that a message quotes back to the user (a bad value of a file, an answer typed into a box),
// cut to its first MaxQuoted characters and "…": a whole file read by mistake as one value never
// floods the error box or the terminal. Shorter input comes back as it is.
constexpr qsizetype MaxQuoted = 40;
QString quotedInput(const QString& text);
