#include "core/src/xref_guard/xref_guard.hpp"

#include "core/tests/support/pdf_builder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace quorvane::core::xref_guard {
namespace {

using quorvane::testing::PdfBuilder;
using quorvane::testing::to_bytes;

std::string as_string(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

TEST(Scanner, Tokens) {
    const auto data = to_bytes("  %comment\r\n/Name[12 0 R]<<\xFF"
                               "abc%x\nendobj");
    std::vector<std::string> tokens;
    std::size_t pos = 0;
    while (auto t = next_pdf_token(data, pos)) {
        tokens.emplace_back(token_text(data, *t));
        pos = t->end;
    }
    EXPECT_EQ(
        tokens,
        (std::vector<std::string>{
            "/", "Name", "[", "12", "0", "R", "]", "<", "<", "abc", "endobj"}));
    EXPECT_FALSE(next_pdf_token(to_bytes(" \x00\t% only a comment"), 0));
}

TEST(Scanner, LenientNumbers) {
    const struct {
        std::string_view token;
        std::uint32_t value;
    } cases[] = {
        {"12", 12},
        {"12.5", 12},
        {"+7", 7},
        {"4294967295", 4294967295U},
        {"99999999999", 4294967295U},
        {"-1", 4294967295U},
        {"-5", 4294967291U},
        {"-99999999999", 0},
        {".5", 0},
        {"-", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token);
        EXPECT_TRUE(is_numeric_token(c.token));
        EXPECT_EQ(lenient_u32(c.token), c.value);
    }
    EXPECT_FALSE(is_numeric_token("12a"));
    EXPECT_FALSE(is_numeric_token(""));
}

// A file with one cross-reference table of the given subsections, each
// followed by its 20-byte entries, padded so that the file is `length` long.
std::string
table_file(const std::vector<std::pair<std::string, int>>& subsections, std::size_t pad = 400) {
    std::string s = "%PDF-1.7\n1 0 obj\n<< /Type /Catalog >>\nendobj\nxref\n";
    for (const auto& [header, entries] : subsections) {
        s += header + "\n";
        for (int i = 0; i < entries; ++i) {
            s += "0000000009 00000 n \n";
        }
    }
    s += "trailer\n<< /Root 1 0 R >>\n%" + std::string(pad, 'p') + "\n%%EOF\n";
    return s;
}

TEST(OutOfRangeTables, Subsections) {
    const struct {
        std::string_view name;
        std::string file;
        bool flagged;
    } cases[] = {
        {"ends_five_above_limit", table_file({{"25165820 10", 10}}), true},
        {"ends_at_limit", table_file({{"25165815 10", 10}}), false},
        {"starts_above_limit", table_file({{"25165825 1000000", 10}}), false},
        {"second_subsection", table_file({{"0 1", 1}, {"25165824 2", 2}}), true},
        {"zero_count_then_range", table_file({{"3 0", 0}, {"25165820 10", 10}}), true},
        {"entries_past_end", table_file({{"25165820 10", 3}}, 0).substr(0, 120), false},
        {"count_above_length_twentieth", table_file({{"25165820 100", 10}}, 0), false},
        {"not_a_keyword", "%PDF-1.7\nxrefs\n25165820 10\n" + std::string(400, ' '), false},
        {"negative_start_is_huge", table_file({{"-1 10", 10}}), false},
        {"startxref_offset",
         "%PDF-1.7\n" + std::string(300, ' ') + "startxref\n123\n%%EOF\n",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto flagged = find_out_of_range_xref_tables(to_bytes(c.file));
        EXPECT_EQ(!flagged.empty(), c.flagged);
        if (c.flagged) {
            ASSERT_EQ(flagged.size(), 1U);
            EXPECT_EQ(c.file.substr(flagged[0], 5), "xref\n");
        }
    }
}

TEST(OutOfRangeTables, NonNumericTokenRestartsTheSubsection) {
    // "junk" is not a count: the token after it is read as a new start.
    const std::string file =
        "%PDF-1.7\nxref 7 junk 25165820 10\n" + std::string(200, '0') + std::string(300, ' ');
    EXPECT_EQ(find_out_of_range_xref_tables(to_bytes(file)).size(), 1U);
}

TEST(ObjectHeaderBefore, Cases) {
    const struct {
        std::string_view name;
        std::string_view data;
        std::optional<std::uint32_t> number;
    } cases[] = {
        {"plain", "12 0 obj\n<< >>", 12},
        {"passes_endobj", "3 0 obj\n(a)\nendobj\n", 3},
        {"generation_not_digits", "4 x obj", std::nullopt},
        {"number_overflow", "99999999999 0 obj", std::nullopt},
        {"nothing", "<< /Type /Catalog >>", std::nullopt},
        {"no_space_before_keyword", "5 0obj", 5},
        {"nul_between_numbers",
         std::string_view(
             "7\x00"
             "0\r\nobj",
             8),
         7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto data = to_bytes(c.data);
        EXPECT_EQ(find_object_header_before(data, data.size()), c.number);
    }
    const auto data = to_bytes("1 0 obj\nendobj\n2 0 obj\n");
    EXPECT_EQ(find_object_header_before(data, 10), 1U); // only headers that end before the position
}

std::string simple_document() {
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] >>");
    return b.build("<< /Root 1 0 R >>");
}

std::string disable_xrefs(std::string s) {
    for (std::size_t at = s.find("xref"); at != std::string::npos; at = s.find("xref", at + 1)) {
        s[at + 3] = 'F';
    }
    return s;
}

TEST(RebuildTrailer, MissingHeaderGainsHeaderAndTrailer) {
    const std::string document = simple_document();
    const std::string headless = document.substr(document.find("1 0 obj"));
    const auto rebuilt = rebuild_trailer_for_engine(to_bytes(headless));
    ASSERT_TRUE(rebuilt);
    EXPECT_EQ(
        as_string(*rebuilt),
        "%PDF-1.7\n" + disable_xrefs(headless) + "\ntrailer\n<< /Root 1 0 R >>\n%%EOF\n");
}

TEST(RebuildTrailer, CutTrailerDictionary) {
    std::string document = simple_document();
    const std::size_t close = document.rfind(">>");
    std::string cut = document.substr(0, close) + document.substr(close + 2);
    const auto rebuilt = rebuild_trailer_for_engine(to_bytes(cut));
    ASSERT_TRUE(rebuilt);
    EXPECT_EQ(as_string(*rebuilt), disable_xrefs(cut) + "\ntrailer\n<< /Root 1 0 R >>\n%%EOF\n");
}

TEST(RebuildTrailer, LeavesReadableFilesAlone) {
    const std::string document = simple_document();
    std::string no_dictionary = document;
    no_dictionary.replace(no_dictionary.find("trailer\n<<"), 10, "trailer\n  ");
    std::string no_trailer = document;
    no_trailer.replace(no_trailer.find("trailer"), 7, "tr_iler");
    const struct {
        std::string_view name;
        std::string file;
    } cases[] = {
        {"balanced", document},
        {"region_without_dictionary", no_dictionary},
        {"no_trailer_keyword", no_trailer},
        {"catalog_without_header",
         "<< /Type /Catalog /Pages 2 0 R >>\n2 0 obj << /Type /Pages >> endobj\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(rebuild_trailer_for_engine(to_bytes(c.file)));
    }
}

TEST(RebuildTrailer, CatalogInDamagedObjectGoesToEarlierHeader) {
    const std::string file =
        "4 0 obj\n(x)\nendobj\n7 0 ob\n<< /Type\n/Catalog /Pages 2 0 R >>\nendobj\n";
    const auto rebuilt = rebuild_trailer_for_engine(to_bytes(file));
    ASSERT_TRUE(rebuilt);
    EXPECT_TRUE(as_string(*rebuilt).ends_with("\ntrailer\n<< /Root 4 0 R >>\n%%EOF\n"));
    EXPECT_EQ(rebuilt->capacity() >= file.size() + 64, true);
}

TEST(ClassifyNonPdf, Kinds) {
    using error::FileKind;
    std::string cut_text(4095, 'a');
    cut_text += "\xC3\xA9"; // the 4096th byte cuts "é"
    std::string late_nul(5000, 'a');
    late_nul[4500] = '\0';
    const struct {
        std::string_view name;
        std::string data;
        std::optional<FileKind> kind;
    } cases[] = {
        {"empty", "", std::nullopt},
        {"pdf_header_late", std::string(1019, ' ') + "%PDF-1.4", std::nullopt},
        {"pdf_header_too_late", std::string(1020, ' ') + "%PDF-1.4", FileKind::Text},
        {"png", std::string("\x89PNG\r\n\x1A\n", 8) + "data", FileKind::Image},
        {"png_too_short", std::string("\x89PNG\r\n\x1A", 7), FileKind::Other},
        {"jpeg", "\xFF\xD8\xFF\xE0", FileKind::Image},
        {"gif87", "GIF87a...", FileKind::Image},
        {"gif89", "GIF89a...", FileKind::Image},
        {"tiff_le", std::string("II*\0", 4), FileKind::Image},
        {"tiff_be", std::string("MM\0*", 4), FileKind::Image},
        {"bmp", "BM....", FileKind::Image},
        {"webp", "RIFF1234WEBPVP8 ", FileKind::Image},
        {"riff_other", "RIFF1234WAVEfmt ", FileKind::Text},
        {"text", "Bonjour à tous\n", FileKind::Text},
        {"cut_character_at_window_end", cut_text, FileKind::Text},
        {"nul_byte", std::string("abc\0def", 7), FileKind::Other},
        {"nul_after_window", late_nul, FileKind::Text},
        {"invalid_utf8", "abc\xC3(def", FileKind::Other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(classify_non_pdf(to_bytes(c.data)), c.kind);
    }
}

} // namespace
} // namespace quorvane::core::xref_guard
