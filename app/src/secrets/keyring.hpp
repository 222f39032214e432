// The keyring's state in the application: the start-up job that moves a key
// found in an older preferences file into the keyring (or reads the key from
// it), the per-frame step that collects job replies and keeps the keyring in
// line with the preference "sign-key", and the state the preferences page
// shows. Every keyring operation runs on a short-lived thread "trousseau";
// the interface thread only starts jobs and collects replies.
// Log target: quorvane_app::secrets.
#pragma once

#include "app/src/secrets/keyring_store.hpp"
#include "app/src/ui/repaint.hpp"
#include "core/src/support/channel.hpp"

#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace quorvane::app::secrets {

struct KeyringPending {};
struct KeyringAvailable {};
struct KeyringUnavailable {
    std::string reason;
};
using KeyringStatus = std::variant<KeyringPending, KeyringAvailable, KeyringUnavailable>;

// One reply per job.
struct KeyringLoaded {
    bool moved = false;             // the key came from the preferences and was stored
    std::optional<std::string> key; // the key now in the keyring
};
struct KeyringSaved {
    std::string key; // empty when the item was deleted
};
struct KeyringFailed {
    std::string reason;
};
using KeyringReply = std::variant<KeyringLoaded, KeyringSaved, KeyringFailed>;

struct KeyringState {
    std::optional<core::support::Receiver<KeyringReply>> job{};
    std::optional<std::string> stored_key{};
    std::optional<std::string> save_error{};
    KeyringStatus status{KeyringPending{}};
    std::shared_ptr<KeyringStore> store{};
    std::optional<ui::RepaintHandle> repaint{};
};

// A new state on `store`, waiting for its first job.
KeyringState new_keyring_state(std::shared_ptr<KeyringStore> store);

// Starts the start-up job with the preference "sign-key" (trimmed here).
void start_keyring_read(KeyringState& state, std::string_view sign_key_preference);

// Every frame on the interface thread: takes a job's reply without waiting,
// applies it (the preference may receive the key read from the keyring) and,
// while the keyring is available, no job runs and the preferences window is
// closed, starts a save job when the preference differs from the stored key.
void poll_keyring(
    KeyringState& state,
    const ui::RepaintHandle& context,
    std::string& sign_key_preference,
    bool preferences_window_open);

// The bodies of the two jobs, on the thread "trousseau".
KeyringReply run_startup_keyring_job(KeyringStore& store, const std::string& key);
KeyringReply run_keyring_save_job(KeyringStore& store, const std::string& key);

} // namespace quorvane::app::secrets
