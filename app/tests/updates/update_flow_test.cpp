// The update flow of the window against a local HTTP server started by the
// test: the status, notices and error reports of checks and downloads.
#include "app/src/app/updates/update_flow.hpp"
#include "core/tests/update/update_fixtures.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/sha.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace quorvane::app::app::updates {
namespace {

using testing::bytes_of;

// Waits for the running job's reply on its own channel and hands it back
// through a fresh one, so that the next frame finds it.
template <class Reply>
void wait_for_reply(std::optional<core::support::Receiver<Reply>>& receiver) {
    ASSERT_TRUE(receiver.has_value());
    auto reply = receiver->recv_for(std::chrono::seconds(30));
    ASSERT_TRUE(reply.has_value());
    auto [sender, fresh] = core::support::channel<Reply>();
    sender.send(std::move(*reply));
    receiver.emplace(std::move(fresh));
}

struct Recorded {
    std::vector<UpdateNotice> notices;
    std::vector<UpdateErrorReport> reports;
    std::vector<std::string> journal;
    int install_notices_removed = 0;
    UpdateSurface surface() {
        UpdateSurface s;
        s.push_notice = [this](UpdateNotice n) { notices.push_back(std::move(n)); };
        s.report_error = [this](UpdateErrorReport r) { reports.push_back(std::move(r)); };
        s.remove_install_notices = [this] { ++install_notices_removed; };
        s.journal_line = [this](std::string_view line) { journal.emplace_back(line); };
        s.translate = [](std::string_view id) { return "traduit:" + std::string(id); };
        return s;
    }
};

const std::string package = std::string(3000, 'q') + "paquet";


class UpdateFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server_.ready());
        state_ = new_update_state(signer_.public_key_text(), SystemPackageInstall{}, data_.path());
        preferences_.update_url = server_.url("/update/{canal}/manifest.txt");
    }
    void publish_manifest(const std::string& version, const std::string& digest, bool with_notes = true) {
        const std::string manifest = "quorvane-update 1\nversion " + version + "\n" +
                                     (with_notes ? "notes https://example.org/notes\n" : "") +
                                     "asset linux-deb-x86_64 " + std::to_string(package.size()) + " " + digest + " pkg.deb\n";
        std::filesystem::create_directories(served_ / "update" / "stable");
        testing::write_file_bytes(served_ / "update" / "stable" / "manifest.txt", manifest);
        testing::write_file_bytes(served_ / "update" / "stable" / "manifest.txt.minisig", signer_.sign(bytes_of(manifest)));
        testing::write_file_bytes(served_ / "update" / "stable" / "pkg.deb", package);
    }
    void check(bool manual) {
        spawn_update_check_job(state_, preferences_, recorded_.surface(), manual, 1000);
        ASSERT_TRUE(state_.check_job.has_value());
        wait_for_reply(state_.check_job->reply);
        update_check_and_download(state_, preferences_, recorded_.surface(), 1000, false);
    }
    void download() {
        spawn_update_download_job(state_, recorded_.surface());
        ASSERT_TRUE(state_.download_job.has_value());
        wait_for_reply(state_.download_job->reply);
        update_check_and_download(state_, preferences_, recorded_.surface(), 1000, false);
    }

    testing::TempFolder served_{"flow-served"};
    testing::TempFolder data_{"flow-data"};
    testing::TestSigner signer_;
    testing::UpdateServer server_{std::string(QUORVANE_SOURCE_DIR) + "/core/tests/update/update_test_server.py",
                                  served_.path()};
    UpdateState state_;
    UpdatePreferences preferences_;
    Recorded recorded_;
};

TEST_F(UpdateFlowTest, AManualCheckFindsTheUpdateAndTheDownloadMakesItReady) {
    publish_manifest("0.1.26", testing::sha256_hex(package));
    check(true);
    ASSERT_TRUE(std::holds_alternative<StatusAvailable>(state_.status));
    ASSERT_EQ(recorded_.notices.size(), 1u);
    EXPECT_EQ(recorded_.notices[0].text_id, "update-available");
    EXPECT_EQ(recorded_.notices[0].version, "0.1.26");
    ASSERT_EQ(recorded_.notices[0].buttons.size(), 2u);
    EXPECT_EQ(recorded_.notices[0].buttons[1].url, "https://example.org/notes");
    EXPECT_EQ(recorded_.journal, std::vector<std::string>{"recherche de mise à jour"});

    download();
    ASSERT_TRUE(std::holds_alternative<StatusReady>(state_.status));
    const auto& ready = std::get<StatusReady>(state_.status);
    EXPECT_EQ(ready.package, data_ / "mises-a-jour" / "0.1.26" / "pkg.deb");
    EXPECT_EQ(testing::read_file_bytes(ready.package), package);
    EXPECT_EQ(recorded_.notices.back().text_id, "update-ready");
    EXPECT_EQ(recorded_.notices.back().buttons[0].action, UpdateAction::RestartToUpdate);
    EXPECT_EQ(recorded_.install_notices_removed, 2);
}

TEST_F(UpdateFlowTest, ASkippedVersionIsAnnouncedOnlyToAManualCheck) {
    publish_manifest("0.1.26", testing::sha256_hex(package));
    preferences_.update_skip = " 0.1.26 ";
    check(false);
    EXPECT_TRUE(std::holds_alternative<StatusAvailable>(state_.status));
    EXPECT_TRUE(recorded_.notices.empty());
    check(true);
    EXPECT_EQ(recorded_.notices.size(), 1u);
}

TEST_F(UpdateFlowTest, UpToDateIsToldOnlyToAManualCheck) {
    publish_manifest("0.1.25", testing::sha256_hex(package));
    check(false);
    EXPECT_TRUE(std::holds_alternative<StatusUpToDate>(state_.status));
    EXPECT_TRUE(recorded_.notices.empty());
    check(true);
    ASSERT_EQ(recorded_.notices.size(), 1u);
    EXPECT_EQ(recorded_.notices[0].text_id, "update-up-to-date");
    EXPECT_EQ(recorded_.notices[0].version, "0.1.25");
}

TEST_F(UpdateFlowTest, ABadSignatureFailsWithoutARetryButton) {
    publish_manifest("0.1.26", testing::sha256_hex(package));
    testing::write_file_bytes(served_ / "update" / "stable" / "manifest.txt.minisig",
                              testing::TestSigner(5).sign(bytes_of(std::string("autre chose"))));
    check(false);
    ASSERT_TRUE(std::holds_alternative<StatusFailed>(state_.status));
    EXPECT_EQ(std::get<StatusFailed>(state_.status).cause, "traduit:cause-update-manifest-signature");
    EXPECT_TRUE(recorded_.reports.empty()) << "an automatic check only logs";
    check(true);
    ASSERT_EQ(recorded_.reports.size(), 1u);
    EXPECT_EQ(recorded_.reports[0].title_id, "update-check-title");
    EXPECT_FALSE(recorded_.reports[0].second_button.has_value());
    EXPECT_EQ(recorded_.reports[0].details, "signature du manifeste invalide");
}

TEST_F(UpdateFlowTest, ADamagedDownloadFailsKeepsTheOfferAndOffersARetry) {
    publish_manifest("0.1.26", std::string(64, '0')); // the served package has another digest
    check(true);
    download();
    ASSERT_TRUE(std::holds_alternative<StatusFailed>(state_.status));
    EXPECT_EQ(std::get<StatusFailed>(state_.status).cause, "traduit:cause-update-damaged");
    ASSERT_EQ(recorded_.reports.size(), 1u);
    EXPECT_EQ(recorded_.reports[0].title_id, "update-failed-title");
    ASSERT_TRUE(recorded_.reports[0].second_button.has_value());
    EXPECT_EQ(recorded_.reports[0].second_button->action, UpdateAction::InstallUpdate);
    EXPECT_TRUE(state_.kept_offer.has_value());
    // The retry starts the download again from the kept offer.
    spawn_update_download_job(state_, recorded_.surface());
    EXPECT_TRUE(std::holds_alternative<StatusDownloading>(state_.status));
}

TEST_F(UpdateFlowTest, ADownloadEndingInAnotherStatusLeavesIdle) {
    publish_manifest("0.1.26", testing::sha256_hex(package));
    check(true);
    spawn_update_download_job(state_, recorded_.surface());
    wait_for_reply(state_.download_job->reply);
    state_.status = StatusUpToDate{};
    update_check_and_download(state_, preferences_, recorded_.surface(), 1000, false);
    EXPECT_TRUE(std::holds_alternative<StatusIdle>(state_.status));
}

// A local address that takes connections and never answers: a check sent
// there keeps running until the listener goes, which resets the connection
// and fails the check at once. The test decides when the job ends, so it
// finds the job still running however slowly it is scheduled.
class SilentListener {
public:
    SilentListener() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(fd_, 8) != 0 ||
            getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            close_now();
            return;
        }
        port_ = ntohs(address.sin_port);
    }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;
    ~SilentListener() { close_now(); }
    [[nodiscard]] int port() const { return port_; }
    void close_now() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

TEST(AutomaticUpdateCheck, StartsAtMostOncePerRunWhenADayHasPassed) {
    testing::TestSigner signer;
    struct Case {
        bool updates;
        bool key;
        std::optional<std::int64_t> last_check;
        std::int64_t now;
        bool starts;
    };
    const Case cases[] = {
        {true, true, std::nullopt, 1000, true},
        {true, true, 1000, 1000 + 86399, false},
        {true, true, 1000, 1000 + 86400, true},
        {true, true, 5000, 1000, false}, // the clock went back
        {false, true, std::nullopt, 1000, false},
        {true, false, std::nullopt, 1000, false},
    };
    for (const auto& c : cases) {
        auto state = new_update_state(c.key ? signer.public_key_text() : "pas une clé", OtherInstall{}, std::nullopt);
        SilentListener listener;
        ASSERT_NE(listener.port(), 0);
        state.manifest_template = "http://127.0.0.1:" + std::to_string(listener.port()) + "/{canal}/manifest.txt";
        state.last_check = c.last_check;
        UpdatePreferences preferences;
        preferences.updates = c.updates;
        update_check_and_download(state, preferences, {}, c.now, false);
        ASSERT_EQ(state.check_job.has_value(), c.starts) << c.now;
        if (c.starts) {
            EXPECT_TRUE(std::holds_alternative<StatusChecking>(state.status));
            EXPECT_EQ(state.last_check, c.now);
            // Once started, never again in this run.
            listener.close_now();
            wait_for_reply(state.check_job->reply);
            update_check_and_download(state, preferences, {}, c.now + 200000, false);
            EXPECT_FALSE(state.check_job.has_value());
            EXPECT_TRUE(std::holds_alternative<StatusFailed>(state.status));
        }
    }
}

TEST(ManifestAddress, ThePreferenceWhenItIsAnAddressElseTheTemplate) {
    UpdatePreferences preferences;
    EXPECT_EQ(manifest_address(preferences, "https://h/update/{canal}/m.txt"), "https://h/update/stable/m.txt");
    preferences.update_url = " http://local/{channel}/{canal}.txt ";
    EXPECT_EQ(manifest_address(preferences, "https://h/{canal}"), "http://local/stable/stable.txt");
    preferences.update_url = "pas une adresse";
    EXPECT_EQ(manifest_address(preferences, "https://h/{canal}"), "https://h/stable");
}

} // namespace
} // namespace quorvane::app::app::updates
