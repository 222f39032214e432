#include "core/src/text_edit/api/font_registry.hpp"

#include "core/src/font_mapping/builtin_faces.hpp"
#include "core/src/font_mapping/font_mapping.hpp"
#include "core/src/font_mapping/installed_font_scan.hpp"
#include "core/src/text_edit/fonts/font_face.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace quorvane::core::text_edit::api {
namespace {

namespace fs = std::filesystem;

FaceKey builtin(std::uint8_t family, bool bold = false, bool italic = false) {
    return FaceKey{BuiltinFaceKey{bold, italic, family}};
}

TEST(FontRegistry, BuiltInFacesByFamilySlotAndStyle) {
    const struct {
        FaceKey key;
        std::string name;
        bool serif, fixed_pitch;
    } cases[] = {
        {builtin(7), "LiberationSans", false, false},
        {builtin(4, true), "Caladea-Bold", true, false},
        {builtin(2, false, true), "LiberationMono-Italic", false, true},
        {builtin(1, true, true), "LiberationSerif-BoldItalic", true, false},
        {builtin(5), "NotoSans-Regular", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto face = embedded_fallback_font(c.key);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->name(), c.name);
        EXPECT_EQ(face->info().name, c.name);
        const auto& b = std::get<BuiltinFaceKey>(c.key.value);
        EXPECT_EQ(face->info().bold, b.bold);
        EXPECT_EQ(face->info().italic, b.italic);
        EXPECT_EQ(face->info().serif, c.serif);
        EXPECT_EQ(face->info().fixed_pitch, c.fixed_pitch);
        EXPECT_GT(face->info().ascent, 600);
        EXPECT_LT(face->info().descent, -100);
        EXPECT_GT(face->info().cap_height, 500);
        const auto metrics = face->decoration_metrics();
        ASSERT_TRUE(metrics);
        EXPECT_GT(metrics->strikeout_position, 0);
        EXPECT_LT(metrics->underline_position, 0);
        EXPECT_GE(metrics->underline_thickness, 1);
    }
    EXPECT_EQ(embedded_face_name(9, 3), "LiberationSans-BoldItalic");
}

TEST(FontRegistry, EachFaceParsedOnceAndFoundByIdentity) {
    const auto first = embedded_fallback_font(builtin(3));
    const auto second = embedded_fallback_font(builtin(3));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(lookup_face(builtin(3)).get(), first.get());
    // A built-in face reads the program's own copy of the file.
    const auto entry = font_mapping::builtin_face(3, false, false);
    EXPECT_EQ(first->face().bytes().data.data(), entry.bytes.data());
    EXPECT_EQ(first->face().bytes().data.size(), entry.bytes.size());
    // Family 6 reads the Liberation Sans files but is a key of its own.
    const auto six = embedded_fallback_font(builtin(6));
    EXPECT_NE(six.get(), embedded_fallback_font(builtin(0)).get());
    EXPECT_EQ(six->name(), "LiberationSans");
    const std::shared_ptr<const fonts::PdfFont> as_font = first;
    EXPECT_EQ(find_registered_font(as_font).get(), first.get());
    EXPECT_EQ(find_registered_font(fonts::missing_font()), nullptr);
    // An installed key is never built on demand.
    EXPECT_EQ(embedded_fallback_font(FaceKey{InstalledFaceKey{"/no/such.ttf", 0}}), nullptr);
}

TEST(SubstituteFontFace, EncodesGlyphIdsAndDecodesWidths) {
    const auto face = embedded_fallback_font(builtin(0));
    ASSERT_NE(face, nullptr);
    const auto codes = face->encode("AB");
    ASSERT_TRUE(codes);
    ASSERT_EQ(codes->size(), 4U);
    const auto glyphs = face->decode(*codes + codes->substr(0, 1));
    ASSERT_EQ(glyphs.size(), 3U);
    EXPECT_EQ(glyphs[0].width, 667); // Liberation Sans keeps Helvetica's widths
    EXPECT_EQ(glyphs[0].code_len, 2U);
    EXPECT_TRUE(glyphs[0].text.empty());
    EXPECT_FALSE(glyphs[0].is_word_space);
    EXPECT_EQ(glyphs[2].code_len, 1U); // a single last byte: high byte of glyph id
    EXPECT_EQ(glyphs[2].code, std::uint32_t(static_cast<unsigned char>((*codes)[0])) << 8);
    EXPECT_EQ(face->encode("A\xEE\x80\x80"), std::unexpected(fonts::EncodeError{U'\uE000', false}));
    EXPECT_EQ(face->encode(""), std::string());
}

TEST(FaceKeys, InstalledPathsCompareByComponents) {
    const FaceKey a{InstalledFaceKey{"/f//a.ttf/", 1}};
    const FaceKey b{InstalledFaceKey{"/f/a.ttf", 1}};
    EXPECT_EQ(a, b);
    EXPECT_EQ(FaceKeyHash{}(a), FaceKeyHash{}(b));
    EXPECT_FALSE(a == (FaceKey{InstalledFaceKey{"/f/a.ttf", 0}}));
    EXPECT_FALSE(a == builtin(0));
    EXPECT_FALSE(builtin(0, true) == builtin(0));
}

TEST(InstalledSubstituteFont, ReadOnceRegisteredAndStyledFromTheRecord) {
    const quorvane::testing::TempFolder temp("installed");
    fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf", temp / "m.ttf");
    const auto faces = font_mapping::read_installed_font_faces(temp / "m.ttf");
    ASSERT_EQ(faces.size(), 1U);
    const auto face = installed_substitute_font(faces[0]);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->name(), "DejaVuSansMono-Bold");
    EXPECT_TRUE(face->info().bold);
    EXPECT_TRUE(face->info().fixed_pitch);
    ASSERT_TRUE(face->record());
    EXPECT_EQ(face->record()->family, "DejaVu Sans Mono");
    // The face reads the font-file cache's buffer itself, not a copy of it.
    const auto kept = font_mapping::cached_font_file_lookup(temp / "m.ttf");
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(face->face().bytes().data.data(), kept->data());
    EXPECT_EQ(face->face().bytes().data.size(), kept->size());
    EXPECT_EQ(face->face().bytes().owner.get(), static_cast<const void*>(kept.get()));
    fs::remove(temp / "m.ttf"); // the bytes were kept: a second request needs no file
    EXPECT_EQ(installed_substitute_font(faces[0]).get(), face.get());
    // Without a record the flags come from the font's own tables.
    const std::string bytes =
        quorvane::testing::read_file_bytes("/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf");
    const auto serif = build_face(
        FaceKey{InstalledFaceKey{"/x.ttf", 0}}, fonts::font_bytes_of_text(bytes), "X", nullptr);
    ASSERT_NE(serif, nullptr);
    EXPECT_TRUE(serif->info().bold);
    EXPECT_FALSE(serif->info().italic);
    EXPECT_FALSE(serif->info().serif);
    EXPECT_EQ(build_face(FaceKey{InstalledFaceKey{"/x.ttf", 0}}, {}, "X", nullptr), nullptr);
}

} // namespace
} // namespace quorvane::core::text_edit::api
