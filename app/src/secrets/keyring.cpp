#include "app/src/secrets/keyring.hpp"

#include "app/src/i18n/unicode_text.hpp"
#include "core/src/support/logging.hpp"
#include "core/src/support/thread.hpp"

#include <utility>

namespace quorvane::app::secrets {
namespace {

constexpr std::string_view log_target = "quorvane_app::secrets";
constexpr std::string_view keyring_thread_name = "trousseau";

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};

// Starts one job on a detached thread "trousseau"; its reply comes back on
// the returned channel, then the interface is asked to repaint. The error
// text when the thread cannot be created.
std::expected<core::support::Receiver<KeyringReply>, std::string> spawn_keyring_job(
    std::shared_ptr<KeyringStore> store,
    std::string key,
    std::optional<ui::RepaintHandle> repaint,
    KeyringReply (*body)(KeyringStore&, const std::string&)) {
    auto [sender, receiver] = core::support::channel<KeyringReply>();
    auto thread = core::support::spawn_named(
        std::string(keyring_thread_name),
        [sender = std::move(sender), store = std::move(store), key = std::move(key),
         repaint = std::move(repaint), body] {
            sender.send(body(*store, key));
            if (repaint) {
                repaint->request_repaint();
            }
        });
    if (!thread) {
        return std::unexpected(thread.error());
    }
    thread->detach();
    return std::move(receiver);
}

void apply_reply(KeyringState& state, KeyringReply reply, std::string& sign_key_preference) {
    std::visit(
        Overloaded{
            [&](KeyringLoaded& loaded) {
                core::support::logger(log_target)->info(
                    "clé du compte de signature en ligne : trousseau du système{}",
                    loaded.moved ? " (versée depuis les préférences)" : "");
                state.status = KeyringAvailable{};
                state.stored_key = loaded.key;
                state.save_error.reset();
                if (!loaded.moved && loaded.key &&
                    i18n::trim_unicode_space(sign_key_preference).empty()) {
                    sign_key_preference = *loaded.key;
                }
            },
            [&](KeyringSaved& saved) {
                state.stored_key = saved.key.empty() ? std::nullopt
                                                     : std::optional<std::string>(saved.key);
                state.save_error.reset();
            },
            [&](KeyringFailed& failed) {
                core::support::logger(log_target)->warn(
                    "trousseau du système indisponible : {}", failed.reason);
                if (std::holds_alternative<KeyringAvailable>(state.status)) {
                    state.save_error = failed.reason;
                }
                state.status = KeyringUnavailable{failed.reason};
            },
        },
        reply);
}

} // namespace

KeyringState new_keyring_state(std::shared_ptr<KeyringStore> store) {
    KeyringState state;
    state.store = std::move(store);
    return state;
}

KeyringReply run_startup_keyring_job(KeyringStore& store, const std::string& key) {
    if (!key.empty()) {
        if (auto stored = store.keyring_set(key); !stored) {
            return KeyringFailed{stored.error().text};
        }
        return KeyringLoaded{true, key};
    }
    auto read = store.keyring_get();
    if (!read) {
        return KeyringFailed{read.error().text};
    }
    return KeyringLoaded{false, std::move(*read)};
}

KeyringReply run_keyring_save_job(KeyringStore& store, const std::string& key) {
    if (!key.empty()) {
        if (auto stored = store.keyring_set(key); !stored) {
            return KeyringFailed{stored.error().text};
        }
        return KeyringSaved{key};
    }
    if (auto removed = store.keyring_delete(); !removed) {
        return KeyringFailed{removed.error().text};
    }
    return KeyringSaved{};
}

void start_keyring_read(KeyringState& state, std::string_view sign_key_preference) {
    state.status = KeyringPending{};
    state.stored_key.reset();
    state.save_error.reset();
    state.repaint.reset();
    state.job.reset();
    auto job = spawn_keyring_job(
        state.store,
        std::string(i18n::trim_unicode_space(sign_key_preference)),
        std::nullopt,
        &run_startup_keyring_job);
    if (!job) {
        state.status = KeyringUnavailable{job.error()};
        return;
    }
    state.job.emplace(std::move(*job));
}

void poll_keyring(
    KeyringState& state,
    const ui::RepaintHandle& context,
    std::string& sign_key_preference,
    bool preferences_window_open) {
    if (!state.repaint) {
        state.repaint = context;
    }
    if (state.job) {
        if (auto reply = state.job->try_recv()) {
            state.job.reset();
            apply_reply(state, std::move(*reply), sign_key_preference);
        } else if (state.job->is_closed()) {
            // A job that ended without a reply (it cannot, short of a fault)
            // must not keep the keyring pending for ever.
            state.job.reset();
            apply_reply(state, KeyringFailed{"tâche du trousseau interrompue"}, sign_key_preference);
        }
    }
    if (preferences_window_open || state.job ||
        !std::holds_alternative<KeyringAvailable>(state.status)) {
        return;
    }
    const std::string wanted(i18n::trim_unicode_space(sign_key_preference));
    if (wanted == state.stored_key.value_or(std::string())) {
        return;
    }
    auto job = spawn_keyring_job(state.store, wanted, state.repaint, &run_keyring_save_job);
    if (!job) {
        state.status = KeyringUnavailable{job.error()};
        return;
    }
    state.job.emplace(std::move(*job));
}

} // namespace quorvane::app::secrets
