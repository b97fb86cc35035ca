#pragma once

#include <QString>

// The system's own words for an errno ("No space left on device", "Permission denied"), as the
// messages about files and folders give their reason.
QString systemReason(int error);
