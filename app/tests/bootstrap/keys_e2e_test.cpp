// The real program under Xvfb with a window manager, on two generated
// documents whose pages each have a colour of their own, driven with the
// keyboard and the mouse (next page, zoom, switch tab, find, close). After
// each step the window title (the state the program shows the desktop) and
// the screen (what the program drew) must tell the same story.
#include "app/tests/support/child_process.hpp"
#include "app/tests/support/coloured_pages.hpp"
#include "app/tests/support/desktop_session.hpp"
#include "app/tests/support/x_window.hpp"
#include "app/tests/support/xvfb.hpp"
#include "app/tests/support/xvfb_screen.hpp"
#include "core/tests/support/pdf_builder.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>
#include <signal.h>

#include <array>
#include <fstream>
#include <functional>
#include <thread>

namespace {

namespace fs = std::filesystem;
using quorvane::testing::Child;
using quorvane::testing::missing_window_tool;
using quorvane::testing::read_text_file;
using quorvane::testing::ScreenImage;
using quorvane::testing::PageColour;
using quorvane::testing::page_colours;
using quorvane::testing::coloured_pages_pdf;
using quorvane::testing::red;
using quorvane::testing::green;
using quorvane::testing::blue;
using quorvane::testing::yellow;
using namespace std::chrono_literals;

class KeyboardAndMouse : public ::testing::Test {
protected:
    void SetUp() override {
        if (const auto missing = missing_window_tool()) {
            GTEST_SKIP() << *missing << " missing";
        }
        desktop_.emplace(temp_.path());
        ASSERT_TRUE(desktop_->ready()) << "Xvfb or its window manager did not start";
        display_ = desktop_->display();
        std::ofstream(temp_.path() / "rouge.pdf", std::ios::binary) << coloured_pages_pdf({red, red});
        std::ofstream(temp_.path() / "couleurs.pdf", std::ios::binary) << coloured_pages_pdf({green, blue, yellow});
        log_ = temp_.path() / "app.log";
        app_ = &desktop_->start_program(
            QUORVANE_BIN_DIR "/quorvane",
            {(temp_.path() / "rouge.pdf").string(), (temp_.path() / "couleurs.pdf").string()},
            log_);
    }
    void TearDown() override { desktop_.reset(); }

    std::string x(const std::string& command) const { return quorvane::testing::XWindow(display_).run(command); }

    std::string title() const { return quorvane::testing::XWindow(display_).title(id_); }

    bool wait_until(const std::function<bool()>& done, std::chrono::seconds limit = 30s) {
        return quorvane::testing::wait_while_running(*app_, done, limit, 150ms);
    }

    std::optional<ScreenImage> screen() const {
        return desktop_->screen();
    }

    // How many pixels of the screen show each page colour.
    std::array<std::size_t, 4> colour_counts() const {
        const auto image = screen();
        return image ? quorvane::testing::colour_counts(*image) : std::array<std::size_t, 4>{};
    }

    // The page colour that fills most of the screen, with its pixel count.
    std::pair<std::string, std::size_t> dominant_colour() const {
        const auto counts = colour_counts();
        std::size_t best = 0;
        for (std::size_t c = 1; c < counts.size(); ++c) {
            if (counts[c] > counts[best]) {
                best = c;
            }
        }
        // A few pixels of the window's own controls may come near a page colour.
        return {counts[best] > 500 ? page_colours[best].name : "none", counts[best]};
    }

    bool shows(const std::string& document, const std::string& colour) {
        return title().find(document) != std::string::npos && dominant_colour().first == colour;
    }

    // Pixels that changed between two screens inside a rectangle.
    static std::size_t changed_pixels(const ScreenImage& a, const ScreenImage& b, std::uint32_t x0, std::uint32_t y0,
                                      std::uint32_t x1, std::uint32_t y1) {
        std::size_t n = 0;
        for (std::uint32_t y = y0; y < std::min(y1, a.height); ++y) {
            for (std::uint32_t x = x0; x < std::min(x1, a.width); ++x) {
                n += a.at(x, y) != b.at(x, y) ? 1 : 0;
            }
        }
        return n;
    }

    void key(const std::string& keys) { x("xdotool key --clearmodifiers " + keys); }

    // The screen once the window has stopped changing (two looks 400 ms
    // apart agree), at most 20 s.
    std::optional<ScreenImage> settled_screen() {
        std::optional<ScreenImage> last = screen();
        const auto end = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < end && !app_->wait_for(400ms).has_value()) {
            std::optional<ScreenImage> now = screen();
            if (now && last && now->rgb == last->rgb) {
                return now;
            }
            last = std::move(now);
        }
        return last;
    }
    std::string failure() const { return "title: " + title() + "\nscreen: " + dominant_colour().first + "\n" + read_text_file(log_); }

    quorvane::testing::TempFolder temp_{"keys-window"};
    std::optional<quorvane::testing::DesktopSession> desktop_;
    std::string display_;
    Child* app_ = nullptr;
    fs::path log_;
    std::string id_;
};

TEST_F(KeyboardAndMouse, TheTitleAndTheScreenAgreeAfterEachStep) {
    ASSERT_TRUE(wait_until([&] { return !(id_ = quorvane::testing::XWindow(display_).quorvane_window_id()).empty(); }, 60s)) << read_text_file(log_);
    x("wmctrl -i -r " + id_ + " -b add,maximized_vert,maximized_horz");
    x("xdotool windowactivate --sync " + id_);
    ASSERT_TRUE(wait_until([&] { return shows("couleurs.pdf", "green"); }, 60s))
        << "the second document, first page, is shown\n" << failure();

    // Keyboard: two screens down bring the second page into view (a page
    // at the window's width is taller than two screens), Right goes to it,
    // End to the last page, Home back to the first.
    key("Next Next");
    ASSERT_TRUE(wait_until([&] { return colour_counts()[2] > 500; })) << "PageDown\n" << failure();
    key("Home");
    ASSERT_TRUE(wait_until([&] { return colour_counts()[2] == 0; })) << "Home\n" << failure();
    key("Right");
    ASSERT_TRUE(wait_until([&] { return dominant_colour().first == "blue"; })) << "Right\n" << failure();
    key("End");
    ASSERT_TRUE(wait_until([&] { return dominant_colour().first == "yellow"; })) << "End\n" << failure();
    key("Home");
    ASSERT_TRUE(wait_until([&] { return dominant_colour().first == "green"; })) << "Home\n" << failure();

    // Mouse: the wheel scrolls on to the next page.
    const auto image = screen();
    ASSERT_TRUE(image.has_value());
    x("xdotool mousemove " + std::to_string(image->width / 2) + " " + std::to_string(image->height / 2));
    ASSERT_TRUE(wait_until([&] {
        x("xdotool click 5");
        return dominant_colour().first == "blue";
    })) << "the wheel\n" << failure();
    key("Home");
    ASSERT_TRUE(wait_until([&] { return dominant_colour().first == "green"; })) << failure();

    // Zoom out from the keyboard and back in with Ctrl and the wheel: the page
    // covers less of the screen, then more again.
    const std::size_t fitted = dominant_colour().second;
    key("ctrl+minus");
    key("ctrl+minus");
    ASSERT_TRUE(wait_until([&] { return dominant_colour().second < fitted * 8 / 10; })) << "Ctrl+Minus\n" << failure();
    const std::size_t smaller = dominant_colour().second;
    x("xdotool keydown ctrl click 4 click 4 keyup ctrl");
    ASSERT_TRUE(wait_until([&] { return dominant_colour().second > smaller * 11 / 10; })) << "Ctrl+wheel\n" << failure();
    key("ctrl+2");
    ASSERT_TRUE(wait_until([&] { return dominant_colour().second + fitted / 50 >= fitted; })) << "Ctrl+2\n" << failure();

    // Switch tabs: the first document is red, in the title and on the screen.
    key("ctrl+Tab");
    ASSERT_TRUE(wait_until([&] { return shows("rouge.pdf", "red"); })) << "Ctrl+Tab\n" << failure();
    key("alt+2");
    ASSERT_TRUE(wait_until([&] { return shows("couleurs.pdf", "green"); })) << "Alt+2\n" << failure();

    // Find: the search field opens in the top bar at the right, takes the
    // typed query and goes with Escape (the field loses the focus and the
    // search closes; the second Escape finds nothing to close).
    // The screen is compared with the one before, the view at the top.
    key("Home");
    const auto before = settled_screen();
    ASSERT_TRUE(before.has_value());
    const std::uint32_t w = before->width;
    key("ctrl+f");
    ASSERT_TRUE(wait_until([&] {
        const auto now = screen();
        return now && changed_pixels(*before, *now, w - 420, 0, w, 160) > 400;
    })) << "Ctrl+F shows the search field: " << changed_pixels(*before, *screen(), w - 420, 0, w, 160)
         << " pixels differ\n" << failure();
    const auto opened = settled_screen();
    ASSERT_TRUE(opened.has_value());
    x("xdotool type --delay 40 page");
    ASSERT_TRUE(wait_until([&] {
        const auto now = screen();
        return now && changed_pixels(*opened, *now, w - 420, 0, w, 160) > 50;
    })) << "the typed query shows in the field\n" << failure();
    // Each key once the window has taken the one before.
    (void)settled_screen();
    key("Escape");
    (void)settled_screen();
    key("Escape");
    // The search may have brought its first match into view: back to the top.
    (void)settled_screen();
    key("Home");
    ASSERT_TRUE(wait_until([&] {
        const auto now = settled_screen();
        return now && changed_pixels(*before, *now, w - 420, 0, w, 160) < 200;
    })) << "Escape closes the search field: " << changed_pixels(*before, *screen(), w - 420, 0, w, 160)
         << " pixels differ\n" << failure();

    // Close the tab: the first document is left, then no document at all.
    key("ctrl+w");
    ASSERT_TRUE(wait_until([&] { return shows("rouge.pdf", "red"); })) << "Ctrl+W\n" << failure();
    key("ctrl+w");
    ASSERT_TRUE(wait_until([&] {
        return title().find(".pdf") == std::string::npos && dominant_colour().first == "none";
    })) << "the last Ctrl+W\n" << failure();
    EXPECT_FALSE(app_->wait_for(10ms).has_value()) << "the window is still there";
}

} // namespace
