#include "app/src/viewer/first_page.hpp"

#include "core/tests/support/pdf_builder.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>

namespace quorvane::app::viewer {
namespace {

namespace fs = std::filesystem;

class FirstPage : public ::testing::Test {
protected:
    void SetUp() override {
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
    fs::path dir_;
};

std::array<int, 4> pixel(const ui::PageImage& image, int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                            static_cast<std::size_t>(x)) *
                           4;
    return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2], image.rgba[at + 3]};
}

TEST_F(FirstPage, RendersTheFirstPageInRgbaOrderTopDown) {
    // A 200 × 100 page with a red rectangle from (20, 20) to (80, 50) in PDF
    // space, whose origin is the bottom-left corner.
    const auto path = write("red.pdf", quorvane::testing::one_page_pdf("1 0 0 rg 20 20 60 30 re f"));
    auto image = render_first_page(path, 200);
    ASSERT_TRUE(image.has_value()) << image.error();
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
    auto image = render_first_page(path, 120);
    ASSERT_TRUE(image.has_value()) << image.error();
    EXPECT_EQ(image->width, 120);
    EXPECT_EQ(image->height, 360);
}

TEST_F(FirstPage, FailuresSayWhatWentWrong) {
    struct Case {
        const char* name;
        fs::path path;
        const char* text;
    };
    const Case cases[] = {
        {"missing", dir_ / "absent.pdf", "fichier introuvable"},
        {"not_pdf", write("notes.pdf", "just some text, not a PDF at all"), "n'est pas un PDF"},
        {"empty", write("empty.pdf", ""), "n'est pas un PDF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = render_first_page(c.path, 100);
        ASSERT_FALSE(image.has_value());
        EXPECT_NE(image.error().find(c.text), std::string::npos) << image.error();
    }
}

} // namespace
} // namespace quorvane::app::viewer
