#include "core/src/imaging/image_kind.hpp"
#include "core/src/office/file_kinds.hpp"
#include "core/src/support/file_extension.hpp"

#include <gtest/gtest.h>

namespace quorvane::core::office {
namespace {

using imaging::ImageKind;

TEST(LowercaseExtension, TakesTheTextAfterTheLastDotOfANormalName) {
    struct Case {
        const char* path;
        std::optional<std::string> extension;
    };
    const Case cases[] = {
        {"/home/u/Report.PDF", "pdf"},
        {"archive.pdf.zip", "zip"},
        {"a.b.TxT", "txt"},
        {".pdf", std::nullopt},          // the only dot is the first character
        {"/tmp/..", std::nullopt},       // not a normal name
        {"/tmp/.", std::nullopt},
        {"/tmp/folder/", std::nullopt},  // no file name
        {"/tmp/folder", std::nullopt},   // no dot
        {"name.", ""},                   // an empty extension is still one
        {"bad.\xff\xfe", std::nullopt},  // not UTF-8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(support::lowercase_extension(c.path), c.extension);
    }
    EXPECT_TRUE(support::has_pdf_extension("x/Y.Pdf"));
    EXPECT_FALSE(support::has_pdf_extension("x/Y.pdfx"));
    EXPECT_FALSE(support::has_pdf_extension(".pdf"));
}

TEST(ImageKindFromExtension, KnowsTheRasterKindsInAnyCase) {
    const std::pair<const char*, std::optional<ImageKind>> cases[] = {
        {"png", ImageKind::Png},   {"JPG", ImageKind::Jpeg}, {"jpe", ImageKind::Jpeg},
        {"jpeg", ImageKind::Jpeg}, {"JfIf", ImageKind::Jpeg}, {"tif", ImageKind::Tiff},
        {"TIFF", ImageKind::Tiff}, {"bmp", ImageKind::Bmp},  {"dib", ImageKind::Bmp},
        {"gif", ImageKind::Gif},   {"webp", ImageKind::Webp}, {"svg", std::nullopt},
        {"pngx", std::nullopt},    {"", std::nullopt},        {"pdf", std::nullopt},
    };
    for (const auto& [extension, kind] : cases) {
        SCOPED_TRACE(extension);
        EXPECT_EQ(imaging::image_kind_from_extension(extension), kind);
    }
}

TEST(ConvertibleFileKind, ClassifiesByTheLowerCasedExtension) {
    using K = ConvertibleKind;
    struct Case {
        const char* path;
        ConvertibleFile expected;
    };
    const Case cases[] = {
        {"notes.TXT", {K::Text}},
        {"build.log", {K::Text}},
        {"a.text", {K::Text}},
        {"README.md", {K::Markdown}},
        {"a.mkd", {K::Markdown}},
        {"a.mdown", {K::Markdown}},
        {"a.markdown", {K::Markdown}},
        {"page.htm", {K::Html}},
        {"page.XHTML", {K::Html}},
        {"scan.jpeg", {K::Image, static_cast<std::uint8_t>(ImageKind::Jpeg)}},
        {"scan.WEBP", {K::Image, static_cast<std::uint8_t>(ImageKind::Webp)}},
        {"letter.docx", {K::Office, static_cast<std::uint8_t>(OfficeFormat::Docx)}},
        {"sheet.Ods", {K::Office, static_cast<std::uint8_t>(OfficeFormat::Ods)}},
        {"data.csv", {K::Office, static_cast<std::uint8_t>(OfficeFormat::Csv)}},
        {"slides.odp", {K::Office, static_cast<std::uint8_t>(OfficeFormat::Odp)}},
        {"doc.pdf", {}},
        {"archive.pdf.zip", {}},
        {".md", {}},
        {"folder/", {}},
        {"Makefile", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(convertible_file_kind(c.path), c.expected);
    }
}

TEST(OfficeFormatFromPath, NamesEveryFormatByItsCanonicalExtension) {
    for (std::uint8_t i = 0; i <= static_cast<std::uint8_t>(OfficeFormat::Odp); ++i) {
        const auto format = static_cast<OfficeFormat>(i);
        const std::string upper = "FILE." + std::string(office_format_extension(format));
        EXPECT_EQ(office_format_from_path(upper), format) << upper;
    }
    EXPECT_EQ(office_format_from_path("a.docm"), std::nullopt);
    EXPECT_EQ(office_format_from_path("docx"), std::nullopt);
}

} // namespace
} // namespace quorvane::core::office
