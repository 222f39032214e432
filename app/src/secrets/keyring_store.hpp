// The desktop's keyring, reached through the Secret Service on the session
// D-Bus. One item only: the key of the user's account on the online signing
// service, found again by its service and user names. The secret itself is
// never logged.
#pragma once

#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::app::secrets {

// The item's service name (the product's display name) and user name.
inline constexpr std::string_view keyring_service_name = "Quorvane";
inline constexpr std::string_view keyring_user_name = "signature-en-ligne";

// A failure of a keyring operation: the keyring's own error text.
struct KeyringError {
    std::string text;
};

// How the program reaches the keyring; shared by the interface thread and the
// keyring jobs, so every implementation is safe to call from any thread.
class KeyringStore {
public:
    KeyringStore() = default;
    KeyringStore(const KeyringStore&) = delete;
    KeyringStore& operator=(const KeyringStore&) = delete;
    virtual ~KeyringStore() = default;

    // The stored key, or none when the keyring holds no matching item.
    virtual std::expected<std::optional<std::string>, KeyringError> keyring_get() = 0;
    // Stores `key` as the item's secret, creating or replacing the item.
    virtual std::expected<void, KeyringError> keyring_set(std::string_view key) = 0;
    // Removes the item; success also when there was none.
    virtual std::expected<void, KeyringError> keyring_delete() = 0;
};

// The item's label: "keyring:" + user + "@" + service.
std::string keyring_item_label();

// The Secret Service implementation. Each operation opens its own service
// connection (no connection state is shared between jobs) and sets no
// time-out of its own.
class SecretServiceKeyring final : public KeyringStore {
public:
    std::expected<std::optional<std::string>, KeyringError> keyring_get() override;
    std::expected<void, KeyringError> keyring_set(std::string_view key) override;
    std::expected<void, KeyringError> keyring_delete() override;
};

std::shared_ptr<KeyringStore> make_secret_service_keyring();

} // namespace quorvane::app::secrets
