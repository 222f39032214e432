#include "core/src/pdf/text_string.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

namespace quorvane::core::pdf {
namespace {

using namespace std::string_literals;

struct TextStringCase {
    std::string_view name;
    std::string bytes;
    std::string utf8;
};

const TextStringCase decode_cases[] = {
    {"ascii", "Hello"s, "Hello"s},
    {"empty", ""s, ""s},
    {"latin1_range_is_identity", "caf\xE9"s, "café"s},
    {"pdfdoc_specials", "\x80\x84\x92\xA0"s, "•—™€"s},
    {"pdfdoc_low_accents", "\x18\x1F"s, "˘˜"s},
    {"pdfdoc_undefined_codes", "\x7F\x9F\xAD"s, "\uFFFD\uFFFD\uFFFD"s},
    {"utf16be", "\xFE\xFF\x00H\x00\xE9\x20\xAC"s, "Hé€"s},
    {"utf16be_surrogate_pair", "\xFE\xFF\xD8\x3D\xDE\x00"s, "😀"s},
    {"utf16be_unpaired_high_surrogate", "\xFE\xFF\xD8\x3D\x00" "A"s, "\uFFFDA"s},
    {"utf16be_lone_low_surrogate", "\xFE\xFF\xDE\x00"s, "\uFFFD"s},
    {"utf16be_odd_last_byte_dropped", "\xFE\xFF\x00" "A\x00"s, "A"s},
    {"utf16be_bom_only", "\xFE\xFF"s, ""s},
    {"utf8_with_bom", "\xEF\xBB\xBF" "Grüße"s, "Grüße"s},
    {"utf8_with_bom_invalid_bytes", "\xEF\xBB\xBF" "a\xC3("s, "a\uFFFD("s},
    {"reversed_bom_is_pdfdoc", "\xFF\xFE"s, "ÿþ"s},
    {"nul_bytes", "a\0b"s, "a\0b"s},
};

TEST(DecodeTextString, Table) {
    for (const TextStringCase& c : decode_cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decode_text_string(c.bytes), c.utf8);
    }
}

struct EncodeCase {
    std::string_view name;
    std::string utf8;
    std::string bytes;
};

const EncodeCase encode_cases[] = {
    {"ascii_stays_pdfdoc", "Report 2024"s, "Report 2024"s},
    {"latin1_and_specials_in_pdfdoc", "café • €"s, "caf\xE9 \x80 \xA0"s},
    {"cyrillic_needs_utf16", "Да"s, "\xFE\xFF\x04\x14\x04\x30"s},
    {"astral_needs_surrogates", "a😀"s, "\xFE\xFF\x00" "a\xD8\x3D\xDE\x00"s},
    {"soft_hyphen_has_no_pdfdoc_byte", "a\u00ADb"s, "\xFE\xFF\x00" "a\x00\xAD\x00" "b"s},
    {"text_that_looks_like_a_bom_goes_utf16", "þÿx"s, "\xFE\xFF\x00\xFE\x00\xFF\x00x"s},
    {"text_that_looks_like_utf8_bom_goes_utf16", "ï»¿"s, "\xFE\xFF\x00\xEF\x00\xBB\x00\xBF"s},
    {"invalid_utf8_becomes_replacement", "a\xFF"s, "\xFE\xFF\x00" "a\xFF\xFD"s},
};

TEST(EncodeTextString, Table) {
    for (const EncodeCase& c : encode_cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(encode_text_string(c.utf8), c.bytes);
        if (c.name != "invalid_utf8_becomes_replacement") {
            EXPECT_EQ(decode_text_string(c.bytes), c.utf8); // round trip
        }
    }
}

TEST(PdfDocEncoding, EveryDefinedByteRoundTripsAndCharactersAreDistinct) {
    std::set<char32_t> seen;
    for (int b = 0; b < 256; ++b) {
        const char32_t c = pdfdoc_to_unicode(static_cast<std::uint8_t>(b));
        if (c == 0xFFFD) {
            EXPECT_TRUE(b == 0x7F || b == 0x9F || b == 0xAD) << b;
            continue;
        }
        EXPECT_TRUE(seen.insert(c).second) << "byte " << b << " repeats a character";
        const auto back = unicode_to_pdfdoc(c);
        ASSERT_TRUE(back) << b;
        EXPECT_EQ(*back, b);
    }
    EXPECT_EQ(seen.size(), 253u);
    EXPECT_FALSE(unicode_to_pdfdoc(0xFFFD));
    EXPECT_FALSE(unicode_to_pdfdoc(0x80)); // C1 control: the byte 0x80 is the bullet
    EXPECT_FALSE(unicode_to_pdfdoc(0x0400));
}

TEST(EncodePdfDoc, LossyLeavesOutCharactersWithoutAByte) {
    EXPECT_EQ(encode_pdfdoc_lossy("pässwörd"), "p\xE4ssw\xF6rd");
    EXPECT_EQ(encode_pdfdoc_lossy("a€b"), "a\xA0" "b");
    EXPECT_EQ(encode_pdfdoc_lossy("aДb😀c"), "abc");
    EXPECT_EQ(encode_pdfdoc_lossy(""), "");
    EXPECT_EQ(encode_pdfdoc("aДb"), std::nullopt);
    EXPECT_EQ(encode_pdfdoc("fi ﬁ"), "fi \x93");
}

} // namespace
} // namespace quorvane::core::pdf
