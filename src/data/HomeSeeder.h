#pragma once

#include "core/ProgramHome.h"

// Makes a fresh program home usable: a home without settings.ini gets the default settings.ini
// (with [DB] path naming its korva.db relative to the home), an empty korva.db with the full schema and the
// language file. Files that exist already are never touched. Throws KorvaError naming the folder or
// file that cannot be written and the system's reason.
void seedProgramHome(const ProgramHome& home);

// Brings the texts a newer program ships into the home's language file: missing language tables
// and missing texts are added; translations already there (a service user may have edited them)
// stay. A home without a language file keeps running in German; a language file or home that may
// not be written is left as it is, without a word. Throws KorvaError naming the language file when
// it cannot be updated.
void addShippedTexts(const ProgramHome& home);

// Brings settings.ini of a home an older program made up to this one: a [DB] path into the home
// becomes relative to it (Settings::makeDatabasePathRelative). A home the user may only read is left
// as it is, without a word. Throws KorvaError naming settings.ini and the reason when it cannot be
// written; the file then stays as it was.
void updateHomeSettings(const ProgramHome& home);
