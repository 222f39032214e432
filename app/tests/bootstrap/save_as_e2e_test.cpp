// The real program under Xvfb with a window manager and no file-chooser
// portal: two generated documents are opened, paged and zoomed from the
// keyboard and from the status bar, and the second is saved under a new name through the desktop's
// dialog program (zenity), driven like a user would: the full path typed into
// its name field, then Enter. The saved file must reopen with the same pages
// (count and sizes). Screenshots of each step go to the test's output folder.
#include "app/tests/support/child_process.hpp"
#include "app/tests/support/x_desktop.hpp"
#include "app/tests/support/x_window.hpp"
#include "app/tests/support/xvfb.hpp"
#include "app/tests/support/xvfb_screen.hpp"
#include "core/src/document/open.hpp"
#include "core/src/engine/page_queries.hpp"
#include "core/src/engine/pdf_engine.hpp"
#include "core/tests/support/pdf_builder.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <fstream>
#include <functional>
#include <thread>

namespace {

namespace fs = std::filesystem;
using quorvane::testing::Child;
using quorvane::testing::read_text_file;
using quorvane::testing::ScreenImage;
using namespace std::chrono_literals;

struct PageSpec {
    int width;
    int height;
    const char* fill; // operands of rg
};

// A document whose pages have the given sizes, each filled with a colour and
// carrying its number.
std::string sized_pages_pdf(const std::vector<PageSpec>& pages) {
    quorvane::testing::PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const int page = 4 + 2 * static_cast<int>(i);
        const std::string w = std::to_string(pages[i].width);
        const std::string h = std::to_string(pages[i].height);
        kids += std::to_string(page) + " 0 R ";
        b.add(page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + w + " " + h +
                        "] /Resources << /Font << /F 3 0 R >> >> /Contents " + std::to_string(page + 1) + " 0 R >>");
        b.add_stream(page + 1, "<< >>",
                     std::string(pages[i].fill) + " rg 0 0 " + w + " " + h + " re f 0 g BT /F 24 Tf 36 36 Td (page " +
                         std::to_string(i + 1) + ") Tj ET");
    }
    b.add(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>");
    b.add(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    return b.build("<< /Root 1 0 R >>");
}

// Pixels of the screen in the third page's colour (magenta).
std::size_t magenta_pixels(const ScreenImage& image) {
    std::size_t count = 0;
    for (std::size_t i = 0; i + 2 < image.rgb.size(); i += 3) {
        if (image.rgb[i] > 200 && image.rgb[i + 1] < 60 && image.rgb[i + 2] > 200) {
            ++count;
        }
    }
    return count;
}

// Page count and sizes in points of a PDF file, read by the engine.
std::optional<std::vector<std::pair<float, float>>> page_sizes_of(const fs::path& path) {
    auto engine = quorvane::core::engine::initialize_pdf_engine();
    if (!engine) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto document = quorvane::core::document::open_document_with_engine(*engine, std::move(bytes), std::nullopt);
    if (!document) {
        return std::nullopt;
    }
    std::vector<std::pair<float, float>> sizes;
    const std::uint64_t count = quorvane::core::engine::document_page_count(*document);
    for (std::uint64_t i = 0; i < count; ++i) {
        auto size = quorvane::core::engine::page_size_points(*document, i);
        if (!size) {
            return std::nullopt;
        }
        sizes.emplace_back(size->width, size->height);
    }
    return sizes;
}

class SaveAsWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (const auto missing = quorvane::testing::missing_window_tool()) {
            GTEST_SKIP() << *missing << " missing";
        }
        if (!quorvane::testing::have_program("zenity")) {
            GTEST_SKIP() << "zenity missing";
        }
        shots_ = fs::path(QUORVANE_BIN_DIR).parent_path() / "test-output" / "save-as-window";
        fs::remove_all(shots_);
        fs::create_directories(shots_);
        fs::create_directories(temp_.path() / "out");
        ASSERT_TRUE(desktop_.start(temp_.path())) << "Xvfb or its window manager did not start";
        display_ = desktop_.display;
        std::ofstream(temp_.path() / "lettre.pdf", std::ios::binary)
            << sized_pages_pdf({{612, 792, "1 0 0"}, {612, 792, "1 0.8 0"}});
        std::ofstream(source_, std::ios::binary) << sized_pages_pdf(source_pages_);
        log_ = temp_.path() / "app.log";
        app_ = std::make_unique<Child>(
            std::vector<std::string>{
                QUORVANE_BIN_DIR "/quorvane", (temp_.path() / "lettre.pdf").string(), source_.string()},
            std::vector<std::string>{
                "DISPLAY=" + display_,
                "LIBGL_ALWAYS_SOFTWARE=1",
                "SPDLOG_LEVEL=info",
                "QUORVANE_LANG=fr",
                "XDG_DATA_HOME=" + (temp_.path() / "data").string(),
                "XDG_RUNTIME_DIR=" + (temp_.path() / "run").string(),
                "HOME=" + temp_.path().string()},
            log_,
            // No session bus: the portal cannot answer, the dialog program does.
            std::vector<std::string>{"DBUS_SESSION_BUS_ADDRESS"});
    }

    void TearDown() override {
        quorvane::testing::end_program(app_);
    }

    std::string x(const std::string& command) const { return quorvane::testing::XWindow(display_).run(command); }
    std::string title() const { return quorvane::testing::XWindow(display_).title(id_); }
    void key(const std::string& keys) { x("xdotool key --clearmodifiers " + keys); }

    bool wait_until(const std::function<bool()>& done, std::chrono::seconds limit = 30s) {
        return quorvane::testing::wait_while_running(*app_, done, limit, 150ms);
    }

    std::optional<ScreenImage> screen() const {
        return quorvane::testing::read_xvfb_screen(desktop_.screen_dump);
    }

    std::optional<ScreenImage> settled_screen() {
        return quorvane::testing::settled_screen(*app_, desktop_.screen_dump);
    }

    void shoot(const std::string& name) {
        const auto image = settled_screen();
        if (!image) {
            return;
        }
        const fs::path file = shots_ / (std::to_string(++shot_count_) + "-" + name + ".png");
        stbi_write_png(
            file.c_str(), static_cast<int>(image->width), static_cast<int>(image->height), 3, image->rgb.data(),
            static_cast<int>(image->width) * 3);
    }

    // The id of the dialog program's window, empty while there is none.
    std::string dialog_window() const {
        const std::string found = x("xdotool search --onlyvisible --name 'Enregistrer sous'");
        return found.substr(0, found.find('\n'));
    }

    std::string failure() const { return "title: " + title() + "\n" + read_text_file(log_); }

    quorvane::testing::TempFolder temp_{"save-as-window"};
    const fs::path source_ = temp_.path() / "formats.pdf";
    const std::vector<PageSpec> source_pages_{{612, 792, "0 0.8 0"}, {842, 595, "0 0 1"}, {300, 420, "1 0 1"}};
    fs::path shots_;
    int shot_count_ = 0;
    quorvane::testing::XDesktop desktop_;
    std::string display_;
    std::unique_ptr<Child> app_;
    fs::path log_;
    std::string id_;
};

TEST_F(SaveAsWindow, SavesUnderANewNameThroughTheDialogProgram) {
    ASSERT_TRUE(wait_until([&] { return !(id_ = quorvane::testing::XWindow(display_).quorvane_window_id()).empty(); }, 60s))
        << read_text_file(log_);
    x("wmctrl -i -r " + id_ + " -b add,maximized_vert,maximized_horz");
    x("xdotool windowactivate --sync " + id_);
    ASSERT_TRUE(wait_until([&] { return title().find("formats.pdf") != std::string::npos; }, 60s)) << failure();
    shoot("opened");

    // Pages and zoom from the keyboard: each step changes what is shown.
    const auto first = settled_screen();
    ASSERT_TRUE(first.has_value());
    key("End");
    ASSERT_TRUE(wait_until([&] {
        const auto now = screen();
        return now && now->rgb != first->rgb;
    })) << "End\n" << failure();
    shoot("last-page");
    key("Home");
    key("ctrl+minus");
    key("ctrl+minus");
    const auto before_zoom = settled_screen();
    shoot("zoomed-out");
    key("ctrl+2");
    ASSERT_TRUE(wait_until([&] {
        const auto now = screen();
        return now && before_zoom && now->rgb != before_zoom->rgb;
    })) << "Ctrl+2\n" << failure();
    shoot("fitted");

    // Pages and zoom from the status bar, reached from the keyboard: on the
    // first page its previous-page button is disabled, so Shift+F6 lands in
    // the page field. On the last page the next-page button is the disabled
    // one: Tab goes from the previous-page button past the page field and
    // the zoom-out button to the zoom field.
    key("Home");
    const auto on_first = settled_screen();
    ASSERT_TRUE(on_first.has_value());
    EXPECT_EQ(magenta_pixels(*on_first), 0u) << "the third page is not shown yet";
    key("shift+F6");
    std::this_thread::sleep_for(500ms);
    x("xdotool type --delay 60 '3'");
    key("Return");
    ASSERT_TRUE(wait_until([&] {
        const auto now = screen();
        return now && magenta_pixels(*now) > 0;
    })) << "page 3 typed into the status bar\n" << failure();
    shoot("status-bar-page-3");
    const std::size_t page_pixels = magenta_pixels(*settled_screen());
    key("shift+F6");
    std::this_thread::sleep_for(300ms);
    key("Tab Tab Tab");
    std::this_thread::sleep_for(300ms);
    x("xdotool type --delay 60 '30 %'");
    key("Return");
    ASSERT_TRUE(wait_until([&] {
        const auto now = screen();
        return now && magenta_pixels(*now) > 0 && magenta_pixels(*now) * 2 < page_pixels;
    })) << "zoom 30 % typed into the status bar\n" << failure();
    shoot("status-bar-zoom-30");
    key("ctrl+Tab");
    ASSERT_TRUE(wait_until([&] { return title().find("lettre.pdf") != std::string::npos; })) << failure();
    key("ctrl+Tab");
    ASSERT_TRUE(wait_until([&] { return title().find("formats.pdf") != std::string::npos; })) << failure();

    // Save as: the dialog program opens over the window.
    key("ctrl+shift+s");
    std::string dialog;
    ASSERT_TRUE(wait_until([&] { return !(dialog = dialog_window()).empty(); }, 30s))
        << "the save dialog did not open\n" << failure();
    x("xdotool windowactivate --sync " + dialog);
    std::this_thread::sleep_for(1s);
    shoot("save-dialog");
    const fs::path target = temp_.path() / "out" / "copie enregistree.pdf";
    key("ctrl+a");
    x("xdotool type --delay 30 '" + target.string() + "'");
    std::this_thread::sleep_for(300ms);
    key("Return");
    ASSERT_TRUE(wait_until([&] { return fs::exists(target); }, 30s)) << "nothing written\n" << failure();
    ASSERT_TRUE(wait_until([&] { return title().find("copie enregistree.pdf") != std::string::npos; }))
        << "the tab takes the new name\n" << failure();
    shoot("saved");

    const auto sizes = page_sizes_of(target);
    ASSERT_TRUE(sizes.has_value()) << "the saved file reopens";
    ASSERT_EQ(sizes->size(), source_pages_.size());
    for (std::size_t i = 0; i < source_pages_.size(); ++i) {
        EXPECT_NEAR((*sizes)[i].first, static_cast<float>(source_pages_[i].width), 0.01f) << "page " << i;
        EXPECT_NEAR((*sizes)[i].second, static_cast<float>(source_pages_[i].height), 0.01f) << "page " << i;
    }
    EXPECT_EQ(page_sizes_of(source_), sizes) << "the source is unchanged";
    EXPECT_FALSE(app_->wait_for(10ms).has_value()) << "the window is still there";
}

} // namespace
