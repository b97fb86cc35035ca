#pragma once

#include <QString>

// The order flocks are listed in, by the flock window and everywhere else: open ones first, then
// by check-in, newest first.
inline const QString flocksOrder = QStringLiteral("ORDER BY check_out IS NOT NULL, check_in DESC, _id DESC");
