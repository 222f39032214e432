#include "app/src/secrets/keyring_store.hpp"

#include <libsecret/secret.h>

#include <fmt/format.h>

namespace quorvane::app::secrets {
namespace {

// The item's attributes: the service and user names, as the desktop's own
// password tools write them, so the item is found again by both.
const SecretSchema* keyring_item_schema() {
    static const SecretSchema schema = {
        "org.quorvane.SigningAccount",
        SECRET_SCHEMA_NONE,
        {
            {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"username", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &schema;
}

// Owns a GError and turns it into the failure text.
struct GErrorSlot {
    GError* error = nullptr;
    GErrorSlot() = default;
    GErrorSlot(const GErrorSlot&) = delete;
    GErrorSlot& operator=(const GErrorSlot&) = delete;
    ~GErrorSlot() {
        if (error != nullptr) {
            g_error_free(error);
        }
    }
    [[nodiscard]] KeyringError take(std::string_view fallback) const {
        if (error != nullptr && error->message != nullptr) {
            return KeyringError{error->message};
        }
        return KeyringError{std::string(fallback)};
    }
};

struct ServiceRef {
    SecretService* service = nullptr;
    ServiceRef() = default;
    ServiceRef(const ServiceRef&) = delete;
    ServiceRef& operator=(const ServiceRef&) = delete;
    ~ServiceRef() {
        if (service != nullptr) {
            g_object_unref(service);
        }
    }
};

struct AttributeTable {
    GHashTable* table = nullptr;
    AttributeTable()
        : table(g_hash_table_new(g_str_hash, g_str_equal)) {
        static const std::string service(keyring_service_name);
        static const std::string user(keyring_user_name);
        g_hash_table_insert(table, const_cast<char*>("service"), const_cast<char*>(service.c_str()));
        g_hash_table_insert(table, const_cast<char*>("username"), const_cast<char*>(user.c_str()));
    }
    AttributeTable(const AttributeTable&) = delete;
    AttributeTable& operator=(const AttributeTable&) = delete;
    ~AttributeTable() { g_hash_table_unref(table); }
};

// Connects to the Secret Service with a session of its own; the item is then
// addressed by its attributes.
std::expected<void, KeyringError> open_keyring_entry(ServiceRef& ref) {
    GErrorSlot slot;
    ref.service = secret_service_open_sync(
        SECRET_TYPE_SERVICE, nullptr, SECRET_SERVICE_OPEN_SESSION, nullptr, &slot.error);
    if (ref.service == nullptr) {
        return std::unexpected(slot.take("connexion au Secret Service impossible"));
    }
    return {};
}

} // namespace

std::string keyring_item_label() {
    return fmt::format("keyring:{}@{}", keyring_user_name, keyring_service_name);
}

std::expected<std::optional<std::string>, KeyringError> SecretServiceKeyring::keyring_get() {
    ServiceRef ref;
    if (auto opened = open_keyring_entry(ref); !opened) {
        return std::unexpected(opened.error());
    }
    AttributeTable attributes;
    GErrorSlot slot;
    SecretValue* value = secret_service_lookup_sync(
        ref.service, keyring_item_schema(), attributes.table, nullptr, &slot.error);
    if (slot.error != nullptr) {
        return std::unexpected(slot.take("lecture du trousseau impossible"));
    }
    if (value == nullptr) {
        return std::optional<std::string>{};
    }
    gsize length = 0;
    const gchar* bytes = secret_value_get(value, &length);
    std::string key(bytes, length);
    secret_value_unref(value);
    return std::optional<std::string>(std::move(key));
}

std::expected<void, KeyringError> SecretServiceKeyring::keyring_set(std::string_view key) {
    ServiceRef ref;
    if (auto opened = open_keyring_entry(ref); !opened) {
        return opened;
    }
    AttributeTable attributes;
    const std::string label = keyring_item_label();
    SecretValue* value = secret_value_new(key.data(), static_cast<gssize>(key.size()), "text/plain");
    GErrorSlot slot;
    const gboolean stored = secret_service_store_sync(
        ref.service,
        keyring_item_schema(),
        attributes.table,
        SECRET_COLLECTION_DEFAULT,
        label.c_str(),
        value,
        nullptr,
        &slot.error);
    secret_value_unref(value);
    if (!stored) {
        return std::unexpected(slot.take("écriture dans le trousseau refusée"));
    }
    return {};
}

std::expected<void, KeyringError> SecretServiceKeyring::keyring_delete() {
    ServiceRef ref;
    if (auto opened = open_keyring_entry(ref); !opened) {
        return opened;
    }
    AttributeTable attributes;
    GErrorSlot slot;
    // False without an error means there was no item: that is success.
    secret_service_clear_sync(ref.service, keyring_item_schema(), attributes.table, nullptr, &slot.error);
    if (slot.error != nullptr) {
        return std::unexpected(slot.take("suppression dans le trousseau impossible"));
    }
    return {};
}

std::shared_ptr<KeyringStore> make_secret_service_keyring() {
    return std::make_shared<SecretServiceKeyring>();
}

} // namespace quorvane::app::secrets
