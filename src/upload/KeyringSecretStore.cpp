/*
 * Reads and writes desktop keyring entries synchronously: runJob starts a QtKeychain job and spins
 * a local event loop until the job finishes, and each call records whether the keyring was
 * reachable.
 */
#include "KeyringSecretStore.h"

#include <QEventLoop>
#include <qt6keychain/keychain.h>

namespace {

const QString Service = QStringLiteral("korva");

void runJob(QKeychain::Job& job)
{
    // The job lives on the stack, so the library must not delete it once it finishes.
    job.setAutoDelete(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
}

} // namespace

std::optional<QString> KeyringSecretStore::read(const QString& key)
{
    QKeychain::ReadPasswordJob job(Service);
    job.setKey(key);
    runJob(job);
    // A missing entry is a normal answer, not an unreachable keyring.
    m_unreachable = job.error() != QKeychain::NoError && job.error() != QKeychain::EntryNotFound;
    if (job.error() != QKeychain::NoError)
        return std::nullopt;
    return job.textData();
}

bool KeyringSecretStore::write(const QString& key, const QString& secret)
{
    QKeychain::WritePasswordJob job(Service);
    job.setKey(key);
    job.setTextData(secret);
    runJob(job);
    m_unreachable = job.error() != QKeychain::NoError;
    return !m_unreachable;
}
