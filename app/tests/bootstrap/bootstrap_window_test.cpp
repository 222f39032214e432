// Starts the real program under Xvfb on a generated PDF and checks that its
// window comes up and that it ends cleanly when the system asks it to close.
#include "app/tests/support/child_process.hpp"
#include "app/tests/support/xvfb.hpp"
#include "core/tests/support/pdf_builder.hpp"
#include "tests/support/temp_folder.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

using quorvane::testing::Child;
using quorvane::testing::have_program;
using quorvane::testing::run_capture;

bool window_listed(const std::string& display, const std::string& title) {
    const std::string tree =
        run_capture("DISPLAY=" + display + " xwininfo -root -tree 2>/dev/null");
    return tree.find("\"" + title) != std::string::npos;
}

class BootstrapWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!have_program("Xvfb") || !have_program("xwininfo")) {
            GTEST_SKIP() << "Xvfb or xwininfo missing";
        }
        xvfb_.emplace();
        if (!xvfb_->display()) {
            FAIL() << "Xvfb did not start";
        }
        display_ = *xvfb_->display();
    }
    void TearDown() override { xvfb_.reset(); }

    // Starts quorvane on `file`, waits for a window whose title starts with
    // `title` (and for `log_text` in its log when one is given), asks it to
    // close with SIGTERM and checks that it ends cleanly.
    void expect_window_and_clean_exit(
        const fs::path& file, const std::string& title, const std::string& log_text = {}) {
        Child app(
            {QUORVANE_BIN_DIR "/quorvane", file.string()},
            {"DISPLAY=" + display_,
             "LIBGL_ALWAYS_SOFTWARE=1",
             "SPDLOG_LEVEL=info",
             "QUORVANE_LANG=fr",
             "XDG_DATA_HOME=" + (dir_ / "data").string(),
             "XDG_RUNTIME_DIR=" + dir_.string()},
            dir_ / "app.log");
        bool shown = false;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!shown && std::chrono::steady_clock::now() < end) {
            shown = window_listed(display_, title) && (log_text.empty() || log_has(log_text));
            if (!shown) {
                ASSERT_FALSE(app.wait_for(std::chrono::milliseconds(100)).has_value())
                    << "quorvane ended before its window showed";
            }
        }
        ASSERT_TRUE(shown) << "no window titled " << title << " with " << log_text << "\nwindows:\n"
                           << run_capture("DISPLAY=" + display_ + " xwininfo -root -tree 2>&1")
                           << "\nlog:\n" << log_text_of_app();
        kill(app.pid(), SIGTERM);
        const auto status = app.wait_for(std::chrono::seconds(20));
        ASSERT_TRUE(status.has_value()) << "quorvane did not end after SIGTERM";
        EXPECT_TRUE(WIFEXITED(*status));
        EXPECT_EQ(WEXITSTATUS(*status), 0);
    }

    std::string log_text_of_app() const {
        std::ifstream log(dir_ / "app.log");
        return {(std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>()};
    }

    bool log_has(const std::string& text) const { return log_text_of_app().find(text) != std::string::npos; }

    quorvane::testing::TempFolder temp_{"window"};
    const fs::path& dir_ = temp_.path();
    std::string display_;
    std::optional<quorvane::testing::Xvfb> xvfb_;
};

TEST_F(BootstrapWindow, ShowsAGeneratedPdfAndClosesCleanly) {
    const fs::path pdf = dir_ / "page.pdf";
    std::ofstream(pdf, std::ios::binary)
        << quorvane::testing::one_page_pdf("1 0 0 rg 20 20 60 30 re f");
    expect_window_and_clean_exit(pdf, "page.pdf");
    const std::string text = log_text_of_app();
    EXPECT_EQ(text.find("ouverture impossible"), std::string::npos) << text;
}

TEST_F(BootstrapWindow, ShowsAMessageForAMissingFile) {
    // The tab holds no document, so the window bears the program's name only.
    expect_window_and_clean_exit(dir_ / "absent.pdf", "Quorvane", "Fichier introuvable");
}

} // namespace
