// The keyring's state in the application: start-up move or read, replies,
// and keeping the keyring in line with the preference. The store here is an
// in-memory keyring whose failures the test chooses; the jobs still run on
// their own threads.
#include "app/src/secrets/keyring.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>

namespace quorvane::app::secrets {
namespace {

using namespace std::chrono_literals;

class MemoryKeyring final : public KeyringStore {
public:
    std::expected<std::optional<std::string>, KeyringError> keyring_get() override {
        std::lock_guard lock(mutex_);
        ++calls;
        if (failure) {
            return std::unexpected(KeyringError{*failure});
        }
        return secret;
    }
    std::expected<void, KeyringError> keyring_set(std::string_view key) override {
        std::lock_guard lock(mutex_);
        ++calls;
        if (failure) {
            return std::unexpected(KeyringError{*failure});
        }
        secret = std::string(key);
        return {};
    }
    std::expected<void, KeyringError> keyring_delete() override {
        std::lock_guard lock(mutex_);
        ++calls;
        if (failure) {
            return std::unexpected(KeyringError{*failure});
        }
        secret.reset();
        return {};
    }

    std::optional<std::string> secret;
    std::optional<std::string> failure;
    int calls = 0;

private:
    std::mutex mutex_;
};

// Waits for the running job's reply on its own channel, hands it back
// through a fresh channel, and runs one frame's poll.
void poll_after_reply(KeyringState& state, std::string& preference, bool window_open = false) {
    ASSERT_TRUE(state.job.has_value());
    auto reply = state.job->recv_for(10s);
    ASSERT_TRUE(reply.has_value());
    auto [sender, receiver] = core::support::channel<KeyringReply>();
    sender.send(std::move(*reply));
    state.job.emplace(std::move(receiver));
    poll_keyring(state, ui::RepaintHandle{}, preference, window_open);
}

struct Started {
    std::shared_ptr<MemoryKeyring> store = std::make_shared<MemoryKeyring>();
    KeyringState state = new_keyring_state(store);
};

TEST(KeyringState, AKeyFromThePreferencesIsMovedIntoTheKeyringTrimmed) {
    Started s;
    std::string preference = "  clé-ancienne \t";
    start_keyring_read(s.state, preference);
    EXPECT_TRUE(std::holds_alternative<KeyringPending>(s.state.status));
    poll_after_reply(s.state, preference);
    EXPECT_TRUE(std::holds_alternative<KeyringAvailable>(s.state.status));
    EXPECT_EQ(s.store->secret.value_or("?"), "clé-ancienne");
    EXPECT_EQ(s.state.stored_key.value_or("?"), "clé-ancienne");
    // The preference still differs from the stored key only by its spaces:
    // no save job follows.
    EXPECT_FALSE(s.state.job.has_value());
}

TEST(KeyringState, AnEmptyPreferenceReceivesTheKeyReadFromTheKeyring) {
    Started s;
    s.store->secret = "clé-du-trousseau";
    std::string preference = "   ";
    start_keyring_read(s.state, preference);
    poll_after_reply(s.state, preference);
    EXPECT_EQ(preference, "clé-du-trousseau");
    EXPECT_EQ(s.state.stored_key.value_or("?"), "clé-du-trousseau");
    EXPECT_FALSE(s.state.job.has_value());
}

TEST(KeyringState, AnEmptyKeyringLeavesThePreferenceEmptyAndNoKeyStored) {
    Started s;
    std::string preference;
    start_keyring_read(s.state, preference);
    poll_after_reply(s.state, preference);
    EXPECT_TRUE(std::holds_alternative<KeyringAvailable>(s.state.status));
    EXPECT_EQ(preference, "");
    EXPECT_FALSE(s.state.stored_key.has_value());
}

TEST(KeyringState, AnUnavailableKeyringIsFinalAndTheKeyStaysInMemory) {
    Started s;
    s.store->failure = "pas de service de secrets";
    std::string preference = "clé";
    start_keyring_read(s.state, preference);
    poll_after_reply(s.state, preference);
    ASSERT_TRUE(std::holds_alternative<KeyringUnavailable>(s.state.status));
    EXPECT_EQ(std::get<KeyringUnavailable>(s.state.status).reason, "pas de service de secrets");
    EXPECT_FALSE(s.state.save_error.has_value()) << "it never worked: no save error";
    EXPECT_EQ(preference, "clé");
    const int calls = s.store->calls;
    s.store->failure.reset();
    preference = "nouvelle";
    for (int frame = 0; frame < 3; ++frame) {
        poll_keyring(s.state, ui::RepaintHandle{}, preference, false);
    }
    EXPECT_FALSE(s.state.job.has_value());
    EXPECT_EQ(s.store->calls, calls) << "no further attempt in this process";
}

TEST(KeyringState, ChangesAreWrittenOnlyOnceThePreferencesWindowIsClosed) {
    struct Case {
        const char* typed;
        std::optional<std::string> secret_after;
        std::optional<std::string> stored_after;
    };
    const Case cases[] = {
        {"nouvelle-clé", "nouvelle-clé", "nouvelle-clé"},
        {"  espacée  ", "espacée", "espacée"},
        {"", std::nullopt, std::nullopt}, // cleared: the item is deleted
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Started s;
        s.store->secret = "ancienne";
        std::string preference;
        start_keyring_read(s.state, preference);
        poll_after_reply(s.state, preference);
        ASSERT_EQ(preference, "ancienne");

        preference = c.typed;
        poll_keyring(s.state, ui::RepaintHandle{}, preference, true);
        EXPECT_FALSE(s.state.job.has_value()) << "window still open: nothing sent";
        EXPECT_EQ(s.store->secret.value_or("-"), "ancienne");

        poll_keyring(s.state, ui::RepaintHandle{}, preference, false);
        ASSERT_TRUE(s.state.job.has_value());
        poll_after_reply(s.state, preference);
        EXPECT_EQ(s.store->secret, c.secret_after);
        EXPECT_EQ(s.state.stored_key, c.stored_after);
        EXPECT_FALSE(s.state.job.has_value()) << "in line now: no further job";
    }
}

TEST(KeyringState, AFailureAfterTheKeyringWorkedIsASaveError) {
    Started s;
    std::string preference = "clé";
    start_keyring_read(s.state, preference);
    poll_after_reply(s.state, preference);
    ASSERT_TRUE(std::holds_alternative<KeyringAvailable>(s.state.status));

    s.store->failure = "trousseau verrouillé";
    preference = "autre";
    poll_keyring(s.state, ui::RepaintHandle{}, preference, false);
    poll_after_reply(s.state, preference);
    EXPECT_EQ(s.state.save_error.value_or("?"), "trousseau verrouillé");
    ASSERT_TRUE(std::holds_alternative<KeyringUnavailable>(s.state.status));
    EXPECT_EQ(s.state.stored_key.value_or("?"), "clé");
}

TEST(KeyringState, TheFirstPollKeepsTheContextForLaterJobs) {
    Started s;
    std::string preference;
    start_keyring_read(s.state, preference);
    EXPECT_FALSE(s.state.repaint.has_value());
    auto signal = std::make_shared<ui::RepaintSignal>();
    poll_keyring(s.state, ui::RepaintHandle(signal), preference, false);
    ASSERT_TRUE(s.state.repaint.has_value());
    EXPECT_TRUE(s.state.repaint->is_attached());
}

} // namespace
} // namespace quorvane::app::secrets
