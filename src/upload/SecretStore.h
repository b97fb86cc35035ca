#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <optional>

// Where passwords live instead of a settings file. The program uses the desktop keyring; tests
// use the in-memory store.
class SecretStore
{
public:
    virtual ~SecretStore() = default;

    // The stored secret, or nothing when none is stored (or the store cannot be reached).
    virtual std::optional<QString> read(const QString& key) = 0;
    // False when the store cannot be reached; the secret is then not kept.
    virtual bool write(const QString& key, const QString& secret) = 0;
};

// Secrets kept only while the program runs.
class SessionSecretStore : public SecretStore
{
public:
    std::optional<QString> read(const QString& key) override;
    bool write(const QString& key, const QString& secret) override;

private:
    QHash<QString, QString> m_secrets;
};

// A store that falls back to the session when its keyring cannot keep a secret, and says so once
// through `unreachable`.
class FallbackSecretStore : public SecretStore
{
public:
    FallbackSecretStore(SecretStore& keyring, std::function<void()> unreachable)
        : m_keyring(keyring), m_unreachable(std::move(unreachable))
    {
    }

    std::optional<QString> read(const QString& key) override;
    bool write(const QString& key, const QString& secret) override;

private:
    SecretStore& m_keyring;
    SessionSecretStore m_session;
    std::function<void()> m_unreachable;
    bool m_told = false;
};
