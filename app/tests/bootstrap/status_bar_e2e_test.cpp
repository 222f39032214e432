// The real program under Xvfb with a window manager on a generated document
// whose pages each have a colour of their own, driven through the status
// bar from the keyboard alone: Shift+F6 reaches the bar, a typed page number
// and Enter show that page, Tab reaches the zoom field, a typed zoom and
// Enter make the page smaller. Screenshots of each step go to the test's
// output folder (test-output/status-bar-e2e in the build folder).
#include "app/tests/support/coloured_pages.hpp"
#include "app/tests/support/desktop_session.hpp"
#include "app/tests/support/xvfb.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using quorvane::testing::Child;
using quorvane::testing::colour_counts;
using quorvane::testing::read_text_file;
using quorvane::testing::ScreenImage;

// Indices into page_colours.
constexpr std::size_t red_index = 0;
constexpr std::size_t green_index = 1;
constexpr std::size_t blue_index = 2;
constexpr std::size_t yellow_index = 3;

void write_ppm(const fs::path& path, const ScreenImage& image) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << image.width << " " << image.height << "\n255\n";
    out.write(reinterpret_cast<const char*>(image.rgb.data()), static_cast<std::streamsize>(image.rgb.size()));
}

class StatusBarByKeyboard : public ::testing::Test {
protected:
    void SetUp() override {
        if (const auto missing = quorvane::testing::missing_window_tool()) {
            GTEST_SKIP() << *missing << " missing";
        }
        output_ = fs::path(QUORVANE_BIN_DIR) / ".." / "test-output" / "status-bar-e2e";
        fs::create_directories(output_);
        desktop_.emplace(temp_.path());
        ASSERT_TRUE(desktop_->ready()) << "Xvfb or its window manager did not start";
        using quorvane::testing::blue;
        using quorvane::testing::green;
        using quorvane::testing::red;
        using quorvane::testing::yellow;
        std::ofstream(temp_.path() / "pages.pdf", std::ios::binary)
            << quorvane::testing::coloured_pages_pdf({green, blue, yellow, red});
        log_ = temp_.path() / "app.log";
        app_ = &desktop_->start_program(QUORVANE_BIN_DIR "/quorvane", {(temp_.path() / "pages.pdf").string()}, log_);
    }
    void TearDown() override { desktop_.reset(); }

    std::string x(const std::string& command) const { return desktop_->x(command); }
    void key(const std::string& keys) { x("xdotool key --clearmodifiers " + keys); }
    void type(const std::string& text) { x("xdotool type --delay 60 '" + text + "'"); }
    bool wait_until(const std::function<bool()>& done, std::chrono::seconds limit = 30s) {
        return quorvane::testing::wait_while_running(*app_, done, limit, 150ms);
    }
    std::optional<ScreenImage> screen() const { return desktop_->screen(); }
    std::array<std::size_t, 4> counts() const {
        const auto image = screen();
        return image ? colour_counts(*image) : std::array<std::size_t, 4>{};
    }
    // The page colour covering most of the screen, "none" when no colour does.
    std::size_t dominant() const {
        const auto c = counts();
        std::size_t best = 0;
        for (std::size_t i = 1; i < c.size(); ++i) {
            if (c[i] > c[best]) {
                best = i;
            }
        }
        return c[best] > 500 ? best : c.size();
    }
    void save_screen(const std::string& name) const {
        if (const auto image = screen()) {
            write_ppm(output_ / (name + ".ppm"), *image);
        }
    }
    std::string failure() const {
        const auto c = counts();
        return "colours r/g/b/y: " + std::to_string(c[0]) + "/" + std::to_string(c[1]) + "/" + std::to_string(c[2]) +
               "/" + std::to_string(c[3]) + "\n" + read_text_file(log_);
    }

    quorvane::testing::TempFolder temp_{"status-bar-window"};
    std::optional<quorvane::testing::DesktopSession> desktop_;
    Child* app_ = nullptr;
    fs::path log_;
    fs::path output_;
};

TEST_F(StatusBarByKeyboard, ATypedPageAndATypedZoomAreShown) {
    std::string id;
    ASSERT_TRUE(wait_until([&] { return !(id = quorvane::testing::XWindow(desktop_->display()).quorvane_window_id()).empty(); }, 60s))
        << read_text_file(log_);
    // The whole window on the screen, the status bar along its bottom.
    x("wmctrl -i -r " + id + " -b add,maximized_vert,maximized_horz");
    x("xdotool windowmove " + id + " 0 0 windowsize " + id + " 1280 780");
    x("xdotool windowactivate --sync " + id);
    ASSERT_TRUE(wait_until([&] { return dominant() == green_index; }, 60s)) << "the first page\n" << failure();
    save_screen("1-first-page");

    // Shift+F6 goes to the last region, the status bar; on the first page
    // its previous-page button is disabled, so the page field takes the focus.
    const auto on_first = desktop_->settled_screen();
    ASSERT_TRUE(on_first.has_value());
    key("shift+F6");
    ASSERT_TRUE(desktop_->screen_after_change(*on_first)) << "Shift+F6 focuses the page field\n" << failure();
    type("3");
    key("Return");
    ASSERT_TRUE(wait_until([&] { return dominant() == yellow_index; })) << "page 3 typed\n" << failure();
    EXPECT_EQ(counts()[green_index], 0u) << "the first page left the screen";
    save_screen("2-page-3");
    const std::size_t page_pixels = counts()[yellow_index];

    // Now the previous-page button is the bar's first control; Tab goes on
    // to the page field, the next-page button, zoom out and the zoom field.
    const auto on_third = desktop_->settled_screen();
    ASSERT_TRUE(on_third.has_value());
    key("shift+F6");
    const auto in_bar = desktop_->screen_after_change(*on_third);
    ASSERT_TRUE(in_bar) << "Shift+F6 goes to the status bar\n" << failure();
    key("Tab Tab Tab Tab");
    ASSERT_TRUE(desktop_->screen_after_change(*in_bar)) << "Tab goes on to the zoom field\n" << failure();
    type("30 %");
    key("Return");
    ASSERT_TRUE(wait_until([&] {
        const auto c = counts();
        return c[yellow_index] > 0 && c[yellow_index] * 2 < page_pixels;
    })) << "zoom 30 % typed\n" << failure();
    save_screen("3-zoom-30");

    // Several pages fit at 30 %: the neighbours of page 3 show too.
    const auto c = counts();
    EXPECT_GT(c[blue_index] + c[red_index], 500u) << failure();
}

} // namespace
