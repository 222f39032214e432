#include "app/src/viewer/first_page.hpp"

#include "app/src/i18n/translate.hpp"
#include "app/src/viewer/open_failure_text.hpp"
#include "core/src/engine/pdf_engine.hpp"
#include "core/tests/support/pdf_builder.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>
#include <vector>

namespace quorvane::app::viewer {
namespace {

namespace fs = std::filesystem;

class FirstPage : public ::testing::Test {
protected:
    void SetUp() override {
        auto engine = core::engine::initialize_pdf_engine();
        ASSERT_TRUE(engine.has_value()) << core::error::to_string(engine.error());
        engine_ = *engine;
        dir_ = fs::temp_directory_path() / ("quorvane-first-page-" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path write(const std::string& name, const std::string& bytes) {
        const fs::path p = dir_ / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    // The page image, or none with the failure's text in `why_`.
    std::optional<PageImage> render(const fs::path& path, int width) {
        auto page = render_first_page(engine_, path, width);
        if (!page) {
            why_ = first_page_error_log_text(path, page.error());
            return std::nullopt;
        }
        return std::move(page->image);
    }
    std::string why_;
    fs::path dir_;
    core::engine::PdfEngine engine_;
};

std::array<int, 4> pixel(const PageImage& image, int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                            static_cast<std::size_t>(x)) *
                           4;
    return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2], image.rgba[at + 3]};
}

TEST_F(FirstPage, RendersTheFirstPageInRgbaOrderTopDown) {
    // A 200 × 100 page with a red rectangle from (20, 20) to (80, 50) in PDF
    // space, whose origin is the bottom-left corner.
    const auto path =
        write("red.pdf", quorvane::testing::one_page_pdf("1 0 0 rg 20 20 60 30 re f"));
    auto image = render(path, 200);
    ASSERT_TRUE(image.has_value()) << why_;
    ASSERT_EQ(image->width, 200);
    ASSERT_EQ(image->height, 100);
    // Inside the rectangle: y = 100 - 35 from the top.
    EXPECT_EQ(pixel(*image, 50, 65), (std::array<int, 4>{255, 0, 0, 255}));
    // Outside it, above and to the right: the white page.
    EXPECT_EQ(pixel(*image, 50, 20), (std::array<int, 4>{255, 255, 255, 255}));
    EXPECT_EQ(pixel(*image, 150, 65), (std::array<int, 4>{255, 255, 255, 255}));
}

TEST_F(FirstPage, HeightFollowsThePageProportions) {
    const auto path = write("tall.pdf", quorvane::testing::one_page_pdf("", "[0 0 100 300]"));
    auto image = render(path, 120);
    ASSERT_TRUE(image.has_value()) << why_;
    EXPECT_EQ(image->width, 120);
    EXPECT_EQ(image->height, 360);
}

TEST_F(FirstPage, CountsThePages) {
    const auto path = write("two.pdf", quorvane::testing::many_pages_pdf(2));
    auto page = render_first_page(engine_, path, 100);
    ASSERT_TRUE(page.has_value()) << first_page_error_log_text(path, page.error());
    EXPECT_EQ(page->page_count, 2u);
}

// Every kind of name that is not a readable PDF gives a failure that says
// why, in the log text and in the window's text, and never blocks.
TEST_F(FirstPage, FailuresSayWhatWentWrong) {
    const fs::path fifo = dir_ / "pipe.pdf";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const fs::path locked = write("locked.pdf", quorvane::testing::one_page_pdf(""));
    fs::permissions(locked, fs::perms::none);
    const bool root = geteuid() == 0; // root reads whatever the permissions say
    struct Case {
        const char* name;
        fs::path path;
        const char* log_text;
        const char* window_text;
    };
    std::vector<Case> cases = {
        {"missing", dir_ / "absent.pdf", "fichier introuvable", "Fichier introuvable"},
        {"folder", dir_, "est un dossier", "est un dossier"},
        {"named_pipe", fifo, "n'est pas un fichier ordinaire", "n'est pas un fichier ordinaire"},
        {"device", "/dev/null", "n'est pas un fichier ordinaire", "n'est pas un fichier ordinaire"},
        {"not_pdf",
         write("notes.pdf", "just some text, not a PDF at all"),
         "PDF",
         "n'est pas un PDF lisible"},
        {"empty", write("empty.pdf", ""), "PDF", "n'est pas un PDF lisible"},
    };
    if (!root) {
        cases.push_back({"unreadable", locked, "fichier illisible", "Impossible de lire"});
    }
    i18n::set_thread_language(i18n::UiLanguage::French);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = render_first_page(engine_, c.path, 100);
        ASSERT_FALSE(page.has_value());
        const std::string log = first_page_error_log_text(c.path, page.error());
        EXPECT_NE(log.find(c.log_text), std::string::npos) << log;
        const std::string shown = open_failure_text(c.path, page.error());
        EXPECT_NE(shown.find(c.window_text), std::string::npos) << shown;
    }
}

TEST_F(FirstPage, WindowTextsFollowTheThreadLanguage) {
    const fs::path missing = dir_ / "absent.pdf";
    auto page = render_first_page(engine_, missing, 100);
    ASSERT_FALSE(page.has_value());
    const std::pair<i18n::UiLanguage, const char*> expected[] = {
        {i18n::UiLanguage::French, "Fichier introuvable"},
        {i18n::UiLanguage::English, "File not found"},
        {i18n::UiLanguage::German, "Datei nicht gefunden"},
        {i18n::UiLanguage::Spanish, "Archivo no encontrado"},
        {i18n::UiLanguage::Italian, "File non trovato"},
    };
    for (const auto& [language, text] : expected) {
        i18n::set_thread_language(language);
        EXPECT_NE(open_failure_text(missing, page.error()).find(text), std::string::npos) << text;
    }
    i18n::set_thread_language(i18n::UiLanguage::French);
}

} // namespace
} // namespace quorvane::app::viewer
