#pragma once

#include <QString>

// The version of a program file, "major.minor.release.build": our own programs carry the project
// version compiled in; other files have none (empty text); a missing file gives "-1".
QString GetFileVersion(const QString& FileName);

// "Version 1.0.0.1 - vom 14.12.2026": the translated words come from the caller; the date is the
// modification date of the running program in the short date format.
QString versionText(const QString& versionWord, const QString& vomWord);
