/*
 * Runs the start checks in a fixed order: the --home name, seeding, the single-instance lock, then
 * the settings update and the shipped texts. The first three stop the start through refuse with
 * status 2 or 1, and a second copy stops it silently with status 0. The last two only show their
 * error and let the program go on.
 */
#include "ProgramStart.h"

#include "core/KorvaError.h"
#include "core/MessageDialogs.h"
#include "data/HomeSeeder.h"

ProgramStart::ProgramStart(const std::optional<QString>& homeOption)
    : m_home(ProgramHome::resolve(homeOption.value_or(QString())))
{
    if (homeOption) {
        const QString problem = ProgramHome::folderNameProblem(*homeOption);
        if (!problem.isEmpty()) {
            refuse(2, problem);
            return;
        }
    }
    try {
        seedProgramHome(m_home);
    } catch (const KorvaError& e) {
        refuse(1, e.message());
        return;
    }
    // The lock file lives in the home folder, so the guard is made only once seeding has
    // succeeded.
    m_guard = std::make_unique<SingleInstanceGuard>(m_home.folder());
    if (m_guard->alreadyRunning()) {
        m_exitStatus = 0;
        return;
    }
    if (!m_guard->problem().isEmpty()) {
        refuse(1, QStringLiteral("The program home cannot be used: %1").arg(m_guard->problem()));
        return;
    }
    try {
        updateHomeSettings(m_home);
    } catch (const KorvaError& e) {
        // The database is still found through the path as it was.
        MessageDialogs({}).ShowError(e.message());
    }
    try {
        addShippedTexts(m_home);
    } catch (const KorvaError& e) {
        // The program still runs with the texts the file has.
        MessageDialogs({}).ShowError(e.message());
    }
}

void ProgramStart::refuse(int status, const QString& message)
{
    m_exitStatus = status;
    m_guard.reset();
    MessageDialogs({}).ShowError(message);
}
