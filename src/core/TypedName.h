#pragma once

#include <QString>
#include <functional>

// Names a user types and the program stores as typed: flock names, house descriptions, curve
// names. A new name may hold any text but control characters (newline, tab, ESC, …): they would
// split a grid row or a printed line, and a name printed on a terminal must never drive it. Names
// an older program stored stay as they are; terminalText shows them harmlessly.
enum class NameFault {
    None,
    ControlCharacter, // holds a control character or a line or paragraph separator
    Blank             // nothing but spaces (an empty name is the caller's matter)
};

NameFault nameFault(const QString& name);

// `text` with every control character written out as an escape (\n, \t, \e, \x7f, \u2028), for
// stored texts printed as text on a terminal. Other characters, backslashes too, stay as they are.
QString terminalText(const QString& text);

// The columns `text` takes on a terminal, for lining up columns of text output: East Asian wide and
// full-width characters and pictographs take two, combining marks and other characters that join
// the one before (zero-width joiners, variation selectors) none, every other character one. Control
// characters count one each: print stored texts through terminalText first.
int terminalWidth(const QString& text);

// The message that tells the user why a typed name was refused, through the translator `tr`.
QString nameFaultText(NameFault fault, const std::function<QString(const QString&)>& tr);
