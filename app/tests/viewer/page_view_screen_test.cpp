// The real program under Xvfb: what the page view shows of a page is the
// engine's own rendering of that page, pixel for pixel.
#include "app/tests/support/child_process.hpp"
#include "app/tests/support/page_documents.hpp"
#include "app/tests/support/xvfb.hpp"
#include "app/tests/support/xvfb_screen.hpp"
#include "core/src/engine/page_queries.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using quorvane::testing::Child;
using quorvane::testing::have_program;
using quorvane::testing::ScreenImage;

// The page: a green sheet (so that it can be found on the screen) with a
// red block, a blue diagonal and a few black bars of one pixel and less.
constexpr const char* page_content =
    "0.2 0.6 0.3 rg 0 0 612 792 re f "
    "0.9 0.1 0.1 rg 60 500 220 180 re f "
    "0 0 1 RG 3 w 40 40 m 570 760 l S "
    "0 g 300 100 0.75 300 re f 320 100 0.5 300 re f 340 100 2 300 re f";

bool is_sheet(const std::array<int, 3>& p) {
    return std::abs(p[0] - 51) <= 6 && std::abs(p[1] - 153) <= 6 && std::abs(p[2] - 77) <= 6;
}

struct Box {
    std::uint32_t x0 = UINT32_MAX, y0 = UINT32_MAX, x1 = 0, y1 = 0;
    [[nodiscard]] bool found() const { return x0 <= x1 && y0 <= y1; }
    [[nodiscard]] std::uint32_t width() const { return x1 - x0 + 1; }
};

Box sheet_box(const ScreenImage& screen) {
    Box box;
    for (std::uint32_t y = 0; y < screen.height; ++y) {
        for (std::uint32_t x = 0; x < screen.width; ++x) {
            if (is_sheet(screen.at(x, y))) {
                box.x0 = std::min(box.x0, x);
                box.y0 = std::min(box.y0, y);
                box.x1 = std::max(box.x1, x);
                box.y1 = std::max(box.y1, y);
            }
        }
    }
    return box;
}

TEST(PageViewOnScreen, ShowsTheEnginesRenderingOfThePage) {
    if (!have_program("Xvfb")) {
        GTEST_SKIP() << "Xvfb missing";
    }
    quorvane::testing::TempFolder dir("page-view-screen");
    fs::create_directories(dir / "fb");
    fs::create_directories(dir / "run");
    fs::permissions(dir / "run", fs::perms::owner_all);
    const std::string pdf = quorvane::testing::one_page_pdf(page_content, "[0 0 612 792]");
    std::ofstream(dir / "page.pdf", std::ios::binary) << pdf;
    quorvane::testing::Xvfb xvfb({"-fbdir", (dir / "fb").string()});
    ASSERT_TRUE(xvfb.display().has_value()) << "Xvfb did not start";
    Child app(
        {QUORVANE_BIN_DIR "/quorvane", (dir / "page.pdf").string()},
        {"DISPLAY=" + *xvfb.display(),
         "LIBGL_ALWAYS_SOFTWARE=1",
         "SPDLOG_LEVEL=info",
         "QUORVANE_LANG=fr",
         "XDG_DATA_HOME=" + (dir / "data").string(),
         "XDG_RUNTIME_DIR=" + (dir / "run").string()},
        dir / "app.log");
    // Waits until the page shows and stays the same for two looks in a row.
    std::optional<ScreenImage> screen;
    Box box;
    Box previous;
    const auto end = std::chrono::steady_clock::now() + 90s;
    while (std::chrono::steady_clock::now() < end) {
        ASSERT_FALSE(app.wait_for(300ms).has_value()) << "quorvane ended early";
        screen = quorvane::testing::read_xvfb_screen(dir / "fb" / "Xvfb_screen0");
        if (!screen) {
            continue;
        }
        box = sheet_box(*screen);
        if (box.found() && box.width() > 200 && previous.found() && box.x0 == previous.x0 &&
            box.y0 == previous.y0 && box.x1 == previous.x1 && box.y1 == previous.y1) {
            break;
        }
        previous = box;
    }
    ASSERT_TRUE(box.found() && box.width() > 200) << "no page on the screen";

    // The engine's rendering of the page at the width the screen shows.
    auto document = quorvane::testing::open_test_pdf(pdf);
    ASSERT_NE(document, nullptr);
    auto rendered = quorvane::core::engine::render_page_bitmap(*document, 0, box.width());
    ASSERT_TRUE(rendered.has_value()) << quorvane::core::error::to_string(rendered.error());
    // When the window is taller than the screen, the page's first rows may
    // lie above the screen's top edge: the rows cut off are found as the
    // offset at which the screen's first rows match the rendering best.
    const auto row_difference = [&](std::uint32_t screen_row, std::uint32_t page_row) {
        std::uint64_t sum = 0;
        for (std::uint32_t x = 0; x < box.width(); ++x) {
            const auto shown = screen->at(box.x0 + x, screen_row);
            const std::size_t i = (std::size_t{page_row} * rendered->width + x) * 4;
            for (int c = 0; c < 3; ++c) {
                sum += static_cast<std::uint64_t>(std::abs(shown[c] - rendered->pixels[i + c]));
            }
        }
        return sum;
    };
    std::uint32_t cut = 0;
    if (box.y0 == 0) {
        std::uint64_t best = UINT64_MAX;
        for (std::uint32_t offset = 0; offset < 200 && offset + 400 < rendered->height; ++offset) {
            std::uint64_t sum = 0;
            for (std::uint32_t y = 0; y < 400; ++y) {
                sum += row_difference(y, y + offset);
            }
            if (sum < best) {
                best = sum;
                cut = offset;
            }
        }
    }
    const std::uint32_t rows = std::min(box.y1 - box.y0 + 1, rendered->height - cut);
    ASSERT_GT(rows, 200u);
    std::size_t compared = 0;
    std::size_t differing = 0;
    std::uint64_t total_difference = 0;
    bool saw_red = false;
    bool saw_black = false;
    for (std::uint32_t y = 0; y < rows; ++y) {
        for (std::uint32_t x = 0; x < box.width(); ++x) {
            const auto shown = screen->at(box.x0 + x, box.y0 + y);
            const std::size_t i = (std::size_t{y + cut} * rendered->width + x) * 4;
            int worst = 0;
            for (int c = 0; c < 3; ++c) {
                const int d = std::abs(shown[c] - rendered->pixels[i + c]);
                worst = std::max(worst, d);
                total_difference += d;
            }
            differing += worst > 8 ? 1 : 0;
            saw_red = saw_red || (shown[0] > 200 && shown[1] < 60 && shown[2] < 60);
            saw_black = saw_black || (shown[0] < 30 && shown[1] < 30 && shown[2] < 30);
            ++compared;
        }
    }
    EXPECT_TRUE(saw_red);
    EXPECT_TRUE(saw_black);
    EXPECT_LT(differing, compared / 1000) << differing << " of " << compared << " pixels differ";
    EXPECT_LT(static_cast<double>(total_difference) / (3.0 * compared), 0.5);

    kill(app.pid(), SIGTERM);
    const auto status = app.wait_for(20s);
    ASSERT_TRUE(status.has_value()) << "quorvane did not end after SIGTERM";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
}

} // namespace
