/*
 * Trims a just-typed time-zone entry by one character when it leaves −12…12, so "-13" becomes
 * "-1".
 */
#include "ParameterForm.h"

namespace ParameterForm {

QString timezoneAfterKey(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    const int zone = ok ? value : 0;
    if (zone < -12 || zone > 12)
        return text.left(text.size() - 1);
    return text;
}

} // namespace ParameterForm
