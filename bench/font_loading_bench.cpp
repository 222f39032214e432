// Load every font of a generated document holding 50 embedded fonts
// (TrueType, Type 1 and bare CFF programs from the Debian font packages) the
// way the content interpreter does on a cold font cache, and print the time
// per font. Beside it, in the same run, poppler's pdffonts lists the same
// file's fonts (a whole process: it reads the dictionaries, not the programs).
//   build/<dir>/bin/font_loading_bench [--benchmark_repetitions=N]
#include "core/src/pdf/parser.hpp"
#include "core/src/text_edit/fonts/font_cache.hpp"
#include "core/tests/support/pdf_builder.hpp"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace core = quorvane::core;
constexpr int font_count = 50;

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::filesystem::path> font_files(const char* folder, const char* extension) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() == extension) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string cff_table_of(const std::string& otf) {
    auto u32 = [&](std::size_t at) {
        return (static_cast<std::uint32_t>(static_cast<unsigned char>(otf[at])) << 24U) |
               (static_cast<std::uint32_t>(static_cast<unsigned char>(otf[at + 1])) << 16U) |
               (static_cast<std::uint32_t>(static_cast<unsigned char>(otf[at + 2])) << 8U) |
               static_cast<unsigned char>(otf[at + 3]);
    };
    const std::uint32_t count =
        (static_cast<unsigned char>(otf[4]) << 8U) | static_cast<unsigned char>(otf[5]);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t record = 12 + 16 * i;
        if (otf.compare(record, 4, "CFF ") == 0) {
            return otf.substr(u32(record + 8), u32(record + 12));
        }
    }
    return {};
}

std::string generated_file() {
    const auto ttf = font_files("/usr/share/fonts/truetype/dejavu", ".ttf");
    const auto t1 = font_files("/usr/share/fonts/type1/urw-base35", ".t1");
    const auto otf = font_files("/usr/share/fonts/opentype/urw-base35", ".otf");
    quorvane::testing::PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    std::string fonts;
    std::string content = "BT ";
    for (int i = 0; i < font_count; ++i) {
        const int font = 10 + 3 * i;
        fonts += fmt::format("/F{} {} 0 R ", i, font);
        content += fmt::format("/F{} 10 Tf 20 {} Td (Font {}) Tj ", i, 780 - 15 * i, i);
        std::string program_entry;
        std::string data;
        std::string subtype = "Type1";
        std::string stream_dict = "<< >>";
        if (i % 3 == 0 && !ttf.empty()) {
            subtype = "TrueType";
            program_entry = "FontFile2";
            data = read_file(ttf[static_cast<std::size_t>(i / 3) % ttf.size()]);
        } else if (i % 3 == 1 && !t1.empty()) {
            program_entry = "FontFile";
            data = read_file(t1[static_cast<std::size_t>(i / 3) % t1.size()]);
        } else if (!otf.empty()) {
            program_entry = "FontFile3";
            stream_dict = "<< /Subtype /Type1C >>";
            data = cff_table_of(read_file(otf[static_cast<std::size_t>(i / 3) % otf.size()]));
        }
        b.add(
            font,
            fmt::format(
                "<< /Type /Font /Subtype /{} /BaseFont /Embedded{} /Encoding /WinAnsiEncoding "
                "/FontDescriptor {} 0 R >>",
                subtype,
                i,
                font + 1));
        b.add(
            font + 1,
            fmt::format(
                "<< /Type /FontDescriptor /FontName /Embedded{} /Flags 32 /{} {} 0 R >>",
                i,
                program_entry,
                font + 2));
        b.add_stream(font + 2, stream_dict, data);
    }
    b.add(
        3,
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font "
        "<< " +
            fonts + ">> >> >>");
    b.add_stream(4, "<< >>", content + "ET");
    return b.build("<< /Root 1 0 R >>");
}

struct Fixture {
    std::string bytes = generated_file();
    std::filesystem::path path;
    core::pdf::Document document;
    std::vector<core::pdf::ObjectId> fonts;
    Fixture() {
        path = std::filesystem::temp_directory_path() /
               fmt::format("quorvane_fonts_bench_{}.pdf", ::getpid());
        std::ofstream(path, std::ios::binary) << bytes;
        auto parsed = core::pdf::parse_document(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        if (parsed) {
            document = std::move(*parsed);
        }
        for (int i = 0; i < font_count; ++i) {
            fonts.push_back(core::pdf::ObjectId{static_cast<std::uint32_t>(10 + 3 * i), 0});
        }
    }
    ~Fixture() { std::filesystem::remove(path); }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_OursLoadFonts(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        core::text_edit::fonts::FontCache cache;
        for (const core::pdf::ObjectId id : f.fonts) {
            const core::pdf::Dictionary* dict = *f.document.get_dictionary(id);
            auto loaded = core::text_edit::fonts::cached_pdf_font(cache, f.document, id, *dict);
            benchmark::DoNotOptimize(loaded);
        }
    }
    // items_per_second is fonts per second: its inverse is the time per font.
    state.SetItemsProcessed(state.iterations() * font_count);
}

void BM_PdffontsListFonts(benchmark::State& state) {
    Fixture& f = fixture();
    const std::string command = "pdffonts '" + f.path.string() + "' > /dev/null 2>&1";
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::system(command.c_str()));
    }
}

BENCHMARK(BM_OursLoadFonts)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_PdffontsListFonts)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

BENCHMARK_MAIN();
