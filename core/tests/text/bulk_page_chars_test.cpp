// The bulk read of a page's characters against the read one character at a
// time, through the real rendering library, over generated pages: both must
// give the very same characters, boxes, origins, flags and layered entries.
#include "core/src/engine/engine_lock.hpp"
#include "core/src/engine/pdf_engine.hpp"
#include "core/src/text/page_text.hpp"
#include "core/tests/support/pdf_builder.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorvane::core::text {
namespace {

using engine::PdfiumFunctions;

// A ToUnicode map of single-byte codes.
std::string unicode_map(std::string_view entries, int count) {
    return "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CIDSystemInfo << /Registry "
           "(Adobe) /Ordering (UCS) /Supplement 0 >> def /CMapName /T-UCS def /CMapType 2 def 1 "
           "begincodespacerange <00> <FF> endcodespacerange " +
           std::to_string(count) + " beginbfchar " + std::string(entries) +
           " endbfchar endcmap CMapName currentdict /CMap defineresource pop end end";
}

// One page of 300 × 200: /F1 Helvetica; /F2 Helvetica whose a, b, c, d read as
// the Hebrew letters alef to dalet, L as the ligature "fi", W as U+1D400 and S
// as a lone surrogate value; an optional-content group hidden by default,
// /L1, and a form /Fm0 drawing "Form".
std::string page(std::string_view content, std::string_view page_extra = "") {
    quorvane::testing::PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [9 0 R] /D << /OFF [9 0 R] >> >> >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] " + std::string(page_extra) +
                 " /Contents 4 0 R /Resources << /Font << /F1 5 0 R /F2 6 0 R >> /Properties << /L1 9 0 R >> "
                 "/XObject << /Fm0 8 0 R >> >> >>");
    b.add_stream(4, "<< >>", content);
    b.add(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    b.add(6, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /ToUnicode 7 0 R >>");
    b.add_stream(7, "<< >>",
                 unicode_map("<61> <05D0> <62> <05D1> <63> <05D2> <64> <05D3> <4C> <00660069> "
                             "<57> <D835DC00> <53> <D800>",
                             7));
    b.add_stream(8,
                 "<< /Type /XObject /Subtype /Form /BBox [0 0 300 200] /Resources << /Font << /F1 5 0 R >> >> >>",
                 "q 0 0 40 40 re W n BT /F1 9 Tf 20 20 Td (Form) Tj ET Q");
    b.add(9, "<< /Type /OCG /Name (Plans) >>");
    return b.build("<< /Root 1 0 R >>");
}

struct Case {
    const char* name;
    std::string pdf;
    float user_unit = 1;
    std::size_t at_least = 1; // characters the page must give, so that the comparison bites
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

const std::string lines =
    "BT /F1 12 Tf 14 TL 20 170 Td (Hello World) Tj T* (second line, with a comma) Tj 60 0 Td (and a gap) Tj ET";

const Case cases[] = {
    {"plain_lines", page(lines), 1, 30},
    {"page_turned_a_quarter", page(lines, "/Rotate 90"), 1, 30},
    {"page_turned_half", page(lines, "/Rotate 180"), 1, 30},
    {"user_unit", page(lines), 2.5f, 30},
    {"turned_and_skewed_text", page("BT /F1 10 Tf 0 1 -1 0 150 40 Tm (Upwards) Tj 0.9 0.3 -0.3 0.9 20 40 Tm (Slanted) Tj ET"),
     1, 14},
    {"right_to_left",
     page("BT /F2 10 Tf 150 100 Td (a) Tj -6 0 Td (b) Tj -14 0 Td (c) Tj -6 0 Td (d) Tj ET "
          "BT /F2 10 Tf 150 60 Td [(a) 1200 (b) 1200 (c)] TJ ET"),
     1, 7},
    {"ligatures", page("BT /F2 12 Tf 20 100 Td (L) Tj /F1 12 Tf (ne and ) Tj /F2 12 Tf (L) Tj /F1 12 Tf (eld) Tj ET"), 1,
     12},
    {"outside_the_plane_and_lone_surrogates",
     page("BT /F1 12 Tf 20 100 Td (ab) Tj /F2 12 Tf (W) Tj /F1 12 Tf (cd) Tj /F2 12 Tf (S) Tj /F1 12 Tf (ef) Tj ET"),
     1, 8},
    {"layers_clips_forms_and_off_page",
     page("/OC /L1 BDC BT /F1 10 Tf 20 150 Td (Hidden) Tj ET EMC "
          "q 0 0 10 10 re W n BT /F1 10 Tf 100 100 Td (Clipped) Tj ET Q "
          "BT /F1 10 Tf -100 50 Td (Off) Tj ET /Fm0 Do"),
     1, 18},
    {"empty_page", page("10 10 20 20 re f"), 1, 0},
};

const std::string& pdf_of(std::string_view name) {
    for (const Case& c : cases) {
        if (c.name == name) {
            return c.pdf;
        }
    }
    throw std::invalid_argument(std::string(name));
}

// Floats compared by their bits, so that even a NaN must match.
bool same(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

bool same(const TextBox& a, const TextBox& b) {
    return same(a.left, b.left) && same(a.top, b.top) && same(a.right, b.right) && same(a.bottom, b.bottom);
}

bool same(const std::optional<CharOrigin>& a, const std::optional<CharOrigin>& b) {
    if (a.has_value() != b.has_value()) {
        return false;
    }
    return !a || (same(a->x, b->x) && same(a->y, b->y) && same(a->size, b->size));
}

struct BothReads {
    std::vector<RawPageChar> one_by_one{};
    std::vector<LayeredChar> one_by_one_layered{};
    std::vector<RawPageChar> bulk{};
    std::vector<LayeredChar> bulk_layered{};
};

class BulkReading : public ::testing::Test {
protected:
    void SetUp() override {
        auto engine = engine::initialize_pdf_engine();
        ASSERT_TRUE(engine) << error::to_string(engine.error());
        bindings_ = engine->bindings;
    }

    // Reads the page's characters both ways from one text page, the text
    // objects mapped as the page-text read maps them.
    BothReads read_both(const std::string& pdf, float user_unit) {
        BothReads out;
        const engine::EngineLockGuard lock = engine::acquire_engine_lock();
        auto document = engine::load_document_from_bytes(bindings_, quorvane::testing::to_bytes(pdf), std::nullopt);
        EXPECT_TRUE(document.has_value());
        if (!document) {
            return out;
        }
        const engine::PdfiumBindings& b = *bindings_;
        FPDF_PAGE loaded = b.call<&PdfiumFunctions::FPDF_LoadPage>((*document)->handle(), 0);
        EXPECT_NE(loaded, nullptr);
        if (loaded == nullptr) {
            return out;
        }
        TextObjectMap objects;
        const int count = b.call<&PdfiumFunctions::FPDFPage_CountObjects>(loaded);
        for (int i = 0; i < count; ++i) {
            collect_text_object_info(b, objects, b.call<&PdfiumFunctions::FPDFPage_GetObject>(loaded, i), {}, 0);
        }
        const int rotation = b.call<&PdfiumFunctions::FPDFPage_GetRotation>(loaded);
        FS_RECTF bounds{};
        EXPECT_NE(b.call<&PdfiumFunctions::FPDF_GetPageBoundingBox>(loaded, &bounds), 0);
        FPDF_TEXTPAGE text_page = b.call<&PdfiumFunctions::FPDFText_LoadPage>(loaded);
        EXPECT_NE(text_page, nullptr);
        const auto reader = [&](std::vector<LayeredChar>& layered) {
            PageCharReader r{
                .bindings = &b,
                .text_page = text_page,
                .indices = {},
                .position = 0,
                .reading_number = 0,
                .geometry = make_page_geometry(bounds.left, bounds.bottom, bounds.right, bounds.top, user_unit,
                                               static_cast<std::uint8_t>(rotation)),
                .width = b.call<&PdfiumFunctions::FPDF_GetPageWidthF>(loaded) * user_unit,
                .height = b.call<&PdfiumFunctions::FPDF_GetPageHeightF>(loaded) * user_unit,
                .objects = &objects,
                .layered = &layered,
                .user_unit = user_unit,
                .page_rotation = static_cast<std::uint8_t>(rotation),
            };
            for (int i = 0; i < b.call<&PdfiumFunctions::FPDFText_CountChars>(text_page); ++i) {
                r.indices.push_back(i);
            }
            return r;
        };
        PageCharReader single = reader(out.one_by_one_layered);
        while (auto c = read_next_page_char(single)) {
            out.one_by_one.push_back(*c);
        }
        PageCharReader bulk = reader(out.bulk_layered);
        out.bulk = read_page_chars(bulk);
        EXPECT_EQ(bulk.position, bulk.indices.size()) << "the bulk read leaves the reader at the end";
        EXPECT_EQ(bulk.reading_number, single.reading_number);
        b.call<&PdfiumFunctions::FPDFText_ClosePage>(text_page);
        b.call<&PdfiumFunctions::FPDF_ClosePage>(loaded);
        return out;
    }

    engine::BindingsPtr bindings_;
};

class BulkPageChars : public BulkReading, public ::testing::WithParamInterface<Case> {};

TEST_P(BulkPageChars, GivesWhatTheReadOfOneCharacterAtATimeGives) {
    const Case& c = GetParam();
    const BothReads read = read_both(c.pdf, c.user_unit);
    ASSERT_GE(read.one_by_one.size(), c.at_least);
    ASSERT_EQ(read.bulk.size(), read.one_by_one.size());
    for (std::size_t i = 0; i < read.bulk.size(); ++i) {
        SCOPED_TRACE(i);
        const RawPageChar& a = read.one_by_one[i];
        const RawPageChar& b = read.bulk[i];
        EXPECT_EQ(b.code_point, a.code_point);
        EXPECT_TRUE(same(b.box, a.box));
        EXPECT_TRUE(same(b.origin, a.origin));
        EXPECT_EQ(b.generated, a.generated);
        EXPECT_EQ(b.hidden, a.hidden);
        EXPECT_EQ(b.rotation, a.rotation);
        EXPECT_EQ(b.reading_number, a.reading_number);
    }
    ASSERT_EQ(read.bulk_layered.size(), read.one_by_one_layered.size());
    for (std::size_t i = 0; i < read.bulk_layered.size(); ++i) {
        EXPECT_EQ(read.bulk_layered[i].reading_number, read.one_by_one_layered[i].reading_number);
        ASSERT_TRUE(read.bulk_layered[i].layer_names);
        EXPECT_EQ(*read.bulk_layered[i].layer_names, *read.one_by_one_layered[i].layer_names);
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, BulkPageChars, ::testing::ValuesIn(cases), [](const auto& i) {
    return std::string(i.param.name);
});

// What the pages hold, so that the cases above compare the characters they
// are named after.
TEST_F(BulkReading, PagesHoldWhatTheirCasesAreAbout) {
    const auto text_of = [](const std::vector<RawPageChar>& chars) {
        std::u32string out;
        for (const RawPageChar& c : chars) {
            out.push_back(c.code_point);
        }
        return out;
    };
    const auto has = [](const std::u32string& text, std::u32string_view part) {
        return text.find(part) != std::u32string::npos;
    };
    const BothReads rtl = read_both(pdf_of("right_to_left"), 1);
    EXPECT_TRUE(has(text_of(rtl.bulk), U"\u05D0\u05D1 \u05D2\u05D3")) << "letters drawn leftwards";
    EXPECT_TRUE(has(text_of(rtl.bulk), U"\u05D2\u05D1\u05D0")) << "one object drawn leftwards, reversed";
    const BothReads ligatures = read_both(pdf_of("ligatures"), 1);
    EXPECT_EQ(text_of(ligatures.bulk), U"fine and field");
    const BothReads wide = read_both(pdf_of("outside_the_plane_and_lone_surrogates"), 1);
    EXPECT_EQ(text_of(wide.bulk), U"ab\U0001D400cd\uFFFDef") << "past the surrogate each character is read alone";
    const BothReads mixed = read_both(pdf_of("layers_clips_forms_and_off_page"), 1);
    EXPECT_FALSE(mixed.bulk_layered.empty()) << "the hidden layer's characters are listed";
    std::size_t hidden = 0;
    for (const RawPageChar& c : mixed.bulk) {
        hidden += c.hidden ? 1 : 0;
    }
    EXPECT_GE(hidden, std::string_view("ClippedOff").size()) << "clipped and off-page characters are hidden";
}

} // namespace
} // namespace quorvane::core::text
