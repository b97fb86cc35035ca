/*
 * In-memory and fallback secret stores; FallbackSecretStore prefers the keyring for writing and
 * consults its session copy first when reading.
 */
#include "SecretStore.h"

std::optional<QString> SessionSecretStore::read(const QString& key)
{
    const auto it = m_secrets.constFind(key);
    if (it == m_secrets.constEnd())
        return std::nullopt;
    return *it;
}

bool SessionSecretStore::write(const QString& key, const QString& secret)
{
    m_secrets.insert(key, secret);
    return true;
}

std::optional<QString> FallbackSecretStore::read(const QString& key)
{
    // A secret kept in the session after a failed keyring write is newer than whatever the keyring
    // holds.
    if (auto secret = m_session.read(key))
        return secret;
    return m_keyring.read(key);
}

bool FallbackSecretStore::write(const QString& key, const QString& secret)
{
    if (m_keyring.write(key, secret))
        return true;
    m_session.write(key, secret);
    // m_told lets the callback fire at most once per store, and an empty callback is never called.
    if (!m_told && m_unreachable) {
        m_told = true;
        m_unreachable();
    }
    return false;
}
