#include "core/src/font_mapping/sfnt_writer.hpp"

#include "core/src/font_mapping/glyph_names.hpp"
#include "core/src/font_mapping/sfnt_tables.hpp"
#include "core/src/text_edit/fonts/font_face.hpp"
#include "core/src/text_edit/fonts/text_mapping.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string_view>

namespace quorvane::core::font_mapping {
namespace {

SfntTag tag(std::string_view t) {
    return {
        static_cast<std::uint8_t>(t[0]),
        static_cast<std::uint8_t>(t[1]),
        static_cast<std::uint8_t>(t[2]),
        static_cast<std::uint8_t>(t[3])};
}

std::uint32_t be32(const std::vector<std::uint8_t>& d, std::size_t at) {
    return (std::uint32_t{d[at]} << 24) | (std::uint32_t{d[at + 1]} << 16) |
           (std::uint32_t{d[at + 2]} << 8) | d[at + 3];
}

std::uint16_t be16(const std::vector<std::uint8_t>& d, std::size_t at) {
    return static_cast<std::uint16_t>((d[at] << 8) | d[at + 1]);
}

const SfntTag truetype{0, 1, 0, 0};

TEST(SfntWriter, EmptyListIsAHeaderOnly) {
    const auto file = write_sfnt_font_file(truetype, {});
    ASSERT_TRUE(file);
    EXPECT_EQ(*file, (std::vector<std::uint8_t>{0, 1, 0, 0, 0, 0, 0, 16, 0, 0, 0, 0}));
}

TEST(SfntWriter, TablesSortedByTagBytes) {
    std::vector<SfntTable> tables;
    for (std::string_view t : {"name", "cmap", "OS/2", "head"}) {
        tables.push_back({tag(t), std::vector<std::uint8_t>(12, 1)});
    }
    const auto file = write_sfnt_font_file(tag("OTTO"), std::move(tables));
    ASSERT_TRUE(file);
    EXPECT_EQ(be32(*file, 0), 0x4F54544FU); // version written as received
    const std::string_view order[] = {"OS/2", "cmap", "head", "name"};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(order[i]);
        EXPECT_EQ(be32(*file, 12 + 16 * i), be32({order[i].begin(), order[i].end()}, 0));
        EXPECT_EQ(be32(*file, 12 + 16 * i + 8), 12 + 16 * 4 + 12 * i); // offsets follow the order
    }
}

TEST(SfntWriter, PadsAndChecksumsAPartialWord) {
    const auto file = write_sfnt_font_file(truetype, {{tag("abcd"), {1, 2, 3, 4, 5}}});
    ASSERT_TRUE(file);
    ASSERT_EQ(file->size(), 12U + 16 + 8);
    EXPECT_EQ(be32(*file, 12 + 4), 0x01020304U + 0x05000000U); // fifth byte is a high byte
    EXPECT_EQ(be32(*file, 12 + 12), 5U);                       // length without padding
    EXPECT_EQ(
        (std::vector<std::uint8_t>(file->end() - 3, file->end())),
        (std::vector<std::uint8_t>{0, 0, 0}));
}

TEST(SfntWriter, HeadAdjustmentMakesTheMagicChecksum) {
    std::vector<std::uint8_t> head(54, 0x11);
    const auto file =
        write_sfnt_font_file(truetype, {{tag("head"), head}, {tag("glyf"), {9, 9, 9}}});
    ASSERT_TRUE(file);
    EXPECT_EQ(sfnt_checksum(file->data(), file->size()), 0xB1B0AFBAU);
    // The record's checksum is taken with checkSumAdjustment zeroed.
    head[8] = head[9] = head[10] = head[11] = 0;
    EXPECT_EQ(be32(*file, 12 + 16 + 4), sfnt_checksum(head.data(), head.size()));
}

TEST(SfntWriter, DirectoryFieldsAtPowersOfTwo) {
    const struct {
        std::size_t tables;
        std::uint16_t search_range, entry_selector, range_shift;
    } cases[] = {{1, 16, 0, 0}, {2, 32, 1, 0}, {3, 32, 1, 16}, {16, 256, 4, 0}, {17, 256, 4, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tables);
        std::vector<SfntTable> tables;
        for (std::size_t i = 0; i < c.tables; ++i) {
            tables.push_back(
                {{'t',
                  'b',
                  static_cast<std::uint8_t>('a' + i / 26),
                  static_cast<std::uint8_t>('a' + i % 26)},
                 {}});
        }
        const auto file = write_sfnt_font_file(truetype, std::move(tables));
        ASSERT_TRUE(file);
        EXPECT_EQ(be16(*file, 4), c.tables);
        EXPECT_EQ(be16(*file, 6), c.search_range);
        EXPECT_EQ(be16(*file, 8), c.entry_selector);
        EXPECT_EQ(be16(*file, 10), c.range_shift);
    }
}

TEST(SfntWriter, RefusesWhatCannotBeWritten) {
    EXPECT_FALSE(write_sfnt_font_file(truetype, {{tag("head"), std::vector<std::uint8_t>(11)}}));
    EXPECT_TRUE(write_sfnt_font_file(truetype, {{tag("head"), std::vector<std::uint8_t>(12)}}));
    std::vector<SfntTable> many(4096);
    EXPECT_FALSE(write_sfnt_font_file(truetype, many));
    many.pop_back();
    EXPECT_TRUE(write_sfnt_font_file(truetype, std::move(many)));
}

std::string run_capture(const std::string& command) {
    std::string out;
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe) {
        return out;
    }
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) {
        out += buffer;
    }
    return out;
}

// A real font taken apart into its tables and written again, in reverse
// order: FreeType and fontconfig read the result as the same font.
TEST(SfntWriter, ARebuiltFontLoadsInFreeTypeAndFontconfig) {
    const auto original = embedded_font_data("face/liberation/LiberationSerif-Bold.ttf");
    const ByteRangeReader read = memory_range_reader(original);
    const auto directory = sfnt_table_directory(read, 0);
    ASSERT_TRUE(directory);
    std::vector<SfntTable> tables;
    for (auto it = directory->rbegin(); it != directory->rend(); ++it) {
        const auto data = read(it->offset, it->length);
        ASSERT_TRUE(data);
        tables.push_back({it->tag, *data});
    }
    const auto file = write_sfnt_font_file(truetype, std::move(tables));
    ASSERT_TRUE(file);
    EXPECT_EQ(sfnt_checksum(file->data(), file->size()), 0xB1B0AFBAU);
    const auto rebuilt = sfnt_table_directory(memory_range_reader(*file), 0);
    ASSERT_TRUE(rebuilt);
    EXPECT_TRUE(std::is_sorted(
        rebuilt->begin(), rebuilt->end(), [](auto& a, auto& b) { return a.tag < b.tag; }));

    const auto as_text = [](std::span<const std::uint8_t> b) {
        return std::string(reinterpret_cast<const char*>(b.data()), b.size());
    };
    const auto before = text_edit::fonts::FontFace::open(as_text(original));
    const auto after = text_edit::fonts::FontFace::open(as_text(*file));
    ASSERT_TRUE(before && after);
    EXPECT_EQ(after->glyph_count(), before->glyph_count());
    EXPECT_EQ(after->units_per_em(), before->units_per_em());
    for (const char32_t ch : {U'A', U'g', U'\u00E9'}) {
        const auto glyph = text_edit::fonts::unicode_cmap_glyph(*after, ch);
        ASSERT_TRUE(glyph);
        EXPECT_EQ(glyph, text_edit::fonts::unicode_cmap_glyph(*before, ch));
        EXPECT_EQ(after->raw_advance(*glyph), before->raw_advance(*glyph));
        EXPECT_TRUE(after->has_outline(*glyph));
    }

    const quorvane::testing::TempFolder temp("sfnt");
    quorvane::testing::write_file_bytes(temp / "rebuilt.ttf", as_text(*file));
    if (run_capture("command -v fc-scan").empty()) {
        GTEST_SKIP() << "fc-scan missing";
    }
    EXPECT_EQ(
        run_capture(
            "fc-scan --format '%{family}|%{style}|%{fontformat}' " +
            (temp / "rebuilt.ttf").string()),
        "Liberation Serif|Bold|TrueType");
}

} // namespace
} // namespace quorvane::core::font_mapping
