// The real program under Xvfb with a window manager: a document changed
// from the keyboard is never lost when the window closes. Closed by the
// user, the window asks and Enter saves; closed by the system, the change
// is kept as a recovery copy that the next start offers.
#include "app/tests/support/child_process.hpp"
#include "app/tests/support/x_desktop.hpp"
#include "app/tests/support/x_window.hpp"
#include "app/tests/support/xvfb.hpp"
#include "core/src/document/open.hpp"
#include "core/src/document/page_caches/page_structure.hpp"
#include "core/src/engine/pdf_engine.hpp"
#include "core/tests/support/pdf_builder.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <fstream>
#include <regex>
#include <thread>

namespace {

namespace fs = std::filesystem;
using quorvane::testing::Child;
using quorvane::testing::missing_window_tool;
using quorvane::testing::read_text_file;
using namespace std::chrono_literals;

class ClosingWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (const auto missing = missing_window_tool()) {
            GTEST_SKIP() << *missing << " missing";
        }
        fs::create_directories(temp_.path() / "run");
        fs::permissions(temp_.path() / "run", fs::perms::owner_all);
        xvfb_.emplace();
        ASSERT_TRUE(xvfb_->display().has_value()) << "Xvfb did not start";
        display_ = *xvfb_->display();
        window_manager_ = quorvane::testing::start_window_manager(display_, temp_.path() / "openbox.log");
        ASSERT_NE(window_manager_, nullptr) << "the window manager did not start";
        pdf_ = temp_.path() / "contract.pdf";
        std::ofstream(pdf_, std::ios::binary) << quorvane::testing::many_pages_pdf(3);
    }
    void TearDown() override {
        app_.reset();
        window_manager_.reset();
        xvfb_.reset();
    }

    void start(const fs::path& log) {
        app_ = std::make_unique<Child>(
            std::vector<std::string>{QUORVANE_BIN_DIR "/quorvane", pdf_.string()},
            std::vector<std::string>{
                "DISPLAY=" + display_,
                "LIBGL_ALWAYS_SOFTWARE=1",
                "SPDLOG_LEVEL=info",
                "QUORVANE_LANG=fr",
                "XDG_DATA_HOME=" + (temp_.path() / "data").string(),
                "XDG_RUNTIME_DIR=" + (temp_.path() / "run").string()},
            log);
    }

    std::string x(const std::string& command) const { return quorvane::testing::XWindow(display_).run(command); }

    std::string window_id() const { return quorvane::testing::XWindow(display_).quorvane_window_id(); }

    std::string title(const std::string& id) const { return quorvane::testing::XWindow(display_).title(id); }

    // Waits while the program runs until `done` holds.
    bool wait_until(const std::function<bool()>& done, std::chrono::seconds limit = 60s) {
        return quorvane::testing::wait_while_running(*app_, done, limit);
    }

    // The window shows the document; then Ctrl+R turns its first page and
    // the title marks the change.
    std::string open_and_change(const fs::path& log) {
        start(log);
        std::string id;
        EXPECT_TRUE(wait_until([&] { return !(id = window_id()).empty() && title(id).find("contract.pdf") != std::string::npos; }))
            << read_text_file(log);
        x("xdotool windowactivate --sync " + id);
        x("xdotool key --clearmodifiers ctrl+r");
        EXPECT_TRUE(wait_until([&] { return title(id).find("• contract.pdf") != std::string::npos; }, 20s))
            << title(id);
        return id;
    }

    std::optional<int> rotation(const fs::path& file) {
        auto engine = quorvane::core::engine::initialize_pdf_engine();
        if (!engine) {
            return std::nullopt;
        }
        std::ifstream in(file, std::ios::binary);
        std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        auto document = quorvane::core::document::open_document_with_engine(*engine, std::move(bytes), std::nullopt);
        if (!document) {
            return std::nullopt;
        }
        auto turned = quorvane::core::document::page_caches::page_rotation(*document, 0);
        return turned ? std::optional<int>(*turned) : std::nullopt;
    }

    quorvane::testing::TempFolder temp_{"closing-window"};
    std::optional<quorvane::testing::Xvfb> xvfb_;
    std::string display_;
    std::unique_ptr<Child> window_manager_;
    std::unique_ptr<Child> app_;
    fs::path pdf_;
};

TEST_F(ClosingWindow, ClosedByTheUserItAsksAndEnterSaves) {
    const fs::path log = temp_.path() / "user.log";
    const std::string id = open_and_change(log);
    ASSERT_FALSE(id.empty());
    x("wmctrl -i -c " + id);
    // The window stays, with the question over it.
    std::this_thread::sleep_for(1500ms);
    ASSERT_FALSE(app_->wait_for(10ms).has_value()) << "the window closed with a change unsaved";
    EXPECT_FALSE(window_id().empty());
    EXPECT_EQ(rotation(pdf_), std::optional(0));
    x("xdotool windowactivate --sync " + id);
    x("xdotool key Return");
    const std::optional<int> status = app_->wait_for(30s);
    ASSERT_TRUE(status.has_value()) << "the quit did not end the program\n" << read_text_file(log);
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    EXPECT_EQ(rotation(pdf_), std::optional(1)) << read_text_file(log);
    EXPECT_NE(read_text_file(log).find("document enregistré"), std::string::npos);
}

TEST_F(ClosingWindow, ClosedByTheSystemTheChangeIsKeptForTheNextStart) {
    const fs::path log = temp_.path() / "system.log";
    ASSERT_FALSE(open_and_change(log).empty());
    kill(app_->pid(), SIGTERM);
    const auto status = app_->wait_for(30s);
    ASSERT_TRUE(status.has_value()) << "quorvane did not end after SIGTERM";
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    const std::string text = read_text_file(log);
    EXPECT_NE(text.find("1 copie(s) de récupération gardée(s)"), std::string::npos) << text;
    EXPECT_NE(text.find("fin immédiate du processus"), std::string::npos) << text;
    // The original is untouched; the copy holds the change.
    EXPECT_EQ(rotation(pdf_), std::optional(0));
    std::vector<fs::path> copies;
    for (const auto& entry : fs::directory_iterator(temp_.path() / "data" / "quorvane" / "recuperation")) {
        if (entry.path().extension() == ".pdf") {
            copies.push_back(entry.path());
        }
    }
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(rotation(copies[0]), std::optional(1));

    // The next start offers it.
    const fs::path next = temp_.path() / "next.log";
    start(next);
    EXPECT_TRUE(wait_until([&] { return read_text_file(next).find("copies de récupération proposées : 1") != std::string::npos; }))
        << read_text_file(next);
    kill(app_->pid(), SIGTERM);
    EXPECT_TRUE(app_->wait_for(30s).has_value());
}

} // namespace
