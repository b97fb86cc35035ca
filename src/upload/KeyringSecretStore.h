#pragma once

#include "SecretStore.h"

// The desktop keyring (Secret Service over D-Bus, KWallet) under the program's service name.
// Each call waits for the keyring's answer while the event loop runs.
class KeyringSecretStore : public SecretStore
{
public:
    std::optional<QString> read(const QString& key) override;
    bool write(const QString& key, const QString& secret) override;

    // True when the last call reached no keyring.
    bool unreachable() const { return m_unreachable; }

private:
    bool m_unreachable = false;
};
