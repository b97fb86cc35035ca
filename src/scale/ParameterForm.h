#pragma once

#include <QString>

// Rules of the scale's parameter dialog that need no widget.
namespace ParameterForm {

// The time-zone field after a key was released: a value outside −12…12 (0 when it is no number)
// loses its last character.
QString timezoneAfterKey(const QString& text);

} // namespace ParameterForm
