#pragma once

#include "SingleInstanceGuard.h"
#include "core/ProgramHome.h"

#include <QString>
#include <memory>
#include <optional>

// What the desktop program makes sure of before its first window: a usable --home name, a seeded
// home, no other copy on it, a home it can write to, settings.ini naming a database in the home
// relative to it, the texts this program ships in the language file. What stops the start is shown through
// the dialog service, naming the folder and the reason; only a second copy on the same home ends without a
// word.
class ProgramStart
{
public:
    // `homeOption` is what --home gave, nothing when it was not given.
    explicit ProgramStart(const std::optional<QString>& homeOption);

    // The window may open: the home is ready and locked for this run.
    bool ready() const { return m_exitStatus < 0; }
    // The exit status when not ready: 0 for another copy on the home, 1 for a home that cannot be
    // used, 2 for a --home that names no folder.
    int exitStatus() const { return m_exitStatus; }
    const ProgramHome& home() const { return m_home; }

private:
    void refuse(int status, const QString& message);

    ProgramHome m_home;
    std::unique_ptr<SingleInstanceGuard> m_guard; // held for the whole run
    int m_exitStatus = -1;
};
