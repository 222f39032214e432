// The system-font interface: fonts a file does not embed are asked from the
// caller's MapFont and read through GetFontData.
#include "core/tests/support/pdf_builder.hpp"
#include "platform/pdfium/tests/pdfium_api.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace quorvane::platform::pdfium::testing {
namespace {

using quorvane::testing::PdfBuilder;

constexpr const char* kFontFile = "/usr/share/fonts/truetype/hack/Hack-Bold.ttf";

struct Request {
    std::string face;
    int weight;
    int italic;
    int charset;
};

// A font interface that answers every request with one font file and
// records what it was asked.
struct RecordingFontInfo {
    FPDF_SYSFONTINFO table{};
    std::string font_bytes;
    std::vector<Request> requests;
    int open_handles = 0;
    int data_calls = 0;

    RecordingFontInfo() {
        table.version = 2;
        table.MapFont = &map_font;
        table.GetFont = &get_font;
        table.GetFontData = &font_data;
        table.DeleteFont = &delete_font;
        std::ifstream in(kFontFile, std::ios::binary);
        font_bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    static RecordingFontInfo* self(FPDF_SYSFONTINFO* t) {
        return reinterpret_cast<RecordingFontInfo*>(t);
    }
    static void* map_font(
        FPDF_SYSFONTINFO* t,
        int weight,
        FPDF_BOOL italic,
        int charset,
        int,
        const char* face,
        FPDF_BOOL*) {
        self(t)->requests.push_back({face, weight, italic, charset});
        ++self(t)->open_handles;
        return self(t);
    }
    static void* get_font(FPDF_SYSFONTINFO*, const char*) { return nullptr; }
    static unsigned long font_data(
        FPDF_SYSFONTINFO* t, void*, unsigned int table, unsigned char* buffer, unsigned long size) {
        RecordingFontInfo* s = self(t);
        ++s->data_calls;
        if (table != 0) {
            return 0;
        }
        if (buffer != nullptr && size >= s->font_bytes.size()) {
            std::memcpy(buffer, s->font_bytes.data(), s->font_bytes.size());
        }
        return static_cast<unsigned long>(s->font_bytes.size());
    }
    static void delete_font(FPDF_SYSFONTINFO* t, void*) { --self(t)->open_handles; }
};
static_assert(offsetof(RecordingFontInfo, table) == 0);

std::string text_page(const std::string& base_font) {
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.add(
        3,
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 60] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>");
    b.add_stream(4, "<< >>", "BT /F1 40 Tf 10 15 Td (Wig) Tj ET");
    b.add(
        5,
        "<< /Type /Font /Subtype /TrueType /BaseFont /" + base_font +
            " /Encoding /WinAnsiEncoding >>");
    return b.build("<< /Root 1 0 R >>");
}

std::vector<std::uint8_t> render(const std::string& pdf) {
    Document doc(pdf);
    Page page(doc.get(), 0);
    std::vector<std::uint8_t> pixels(200 * 60 * 4, 0xFF);
    Bitmap bmp(api().FPDFBitmap_CreateEx(200, 60, FPDFBitmap_BGRA, pixels.data(), 800));
    api().FPDF_RenderPageBitmap(bmp.get(), page.get(), 0, 0, 200, 60, 0, 0x11);
    return pixels;
}

class SystemFonts : public ::testing::Test {
protected:
    void TearDown() override { api().FPDF_SetSystemFontInfo(nullptr); }
};

TEST_F(SystemFonts, MissingFontIsAskedForAndDrawnWithTheAnswer) {
    RecordingFontInfo info;
    ASSERT_FALSE(info.font_bytes.empty()) << kFontFile;
    const std::string pdf = text_page("ABCDEF+Arial,BoldItalic");
    const std::vector<std::uint8_t> builtin = render(pdf);

    api().FPDF_SetSystemFontInfo(&info.table);
    const std::vector<std::uint8_t> mapped = render(pdf);
    ASSERT_FALSE(info.requests.empty());
    const Request& r = info.requests.front();
    EXPECT_EQ(r.face, "Arial,BoldItalic") << "without the subset tag";
    EXPECT_EQ(r.weight, 700);
    EXPECT_NE(r.italic, 0);
    EXPECT_EQ(r.charset, 0);
    EXPECT_GE(info.data_calls, 2) << "the size, then the bytes";
    EXPECT_EQ(info.open_handles, 0) << "every handle is given back";
    EXPECT_NE(mapped, builtin) << "the glyphs come from the supplied face";
}

TEST_F(SystemFonts, WithoutAnAnswerTheBuiltInSubstituteDraws) {
    RecordingFontInfo info;
    info.table.MapFont =
        [](FPDF_SYSFONTINFO* t, int, FPDF_BOOL, int, int, const char* face, FPDF_BOOL*) -> void* {
        RecordingFontInfo::self(t)->requests.push_back({face, 0, 0, 0});
        return nullptr;
    };
    api().FPDF_SetSystemFontInfo(&info.table);
    const std::vector<std::uint8_t> pixels = render(text_page("Helvetica"));
    EXPECT_FALSE(info.requests.empty());
    int dark = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        dark += pixels[i] < 128 ? 1 : 0;
    }
    EXPECT_GT(dark, 50) << "text is still drawn";
}

} // namespace
} // namespace quorvane::platform::pdfium::testing
