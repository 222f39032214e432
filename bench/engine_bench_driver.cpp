// The program's side of the whole-process benchmarks (bench/engine_vs_tools.py):
// each run is a fresh process that goes through the engine exactly as the
// program does: initialise the engine, read the file, open it with the
// document core (its checks, repairs and byte facts), then render or read
// text through the core's own page functions.
//
//   engine_bench_driver open FILE OUT.pam      open, page 1 at 72 dpi to a PAM
//   engine_bench_driver pages FILE DPI OUT     open, every page at DPI, PAMs to OUT
//   engine_bench_driver text FILE              open, text of every page to stdout
//   engine_bench_driver many-pages N OUT.pdf   writes the generated N-page file
//
// Output goes where the peer tools write theirs (a file, or /dev/null), so
// both sides pay for producing what they produce.
#include "core/src/document/open.hpp"
#include "core/src/engine/page_queries.hpp"
#include "core/src/engine/pdf_engine.hpp"
#include "core/src/page_tone/page_tone.hpp"
#include "core/src/support/utf8.hpp"
#include "core/src/text/page_text.hpp"
#include "core/tests/support/pdf_builder.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace core = quorvane::core;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

int fail(std::string_view what) {
    std::fprintf(stderr, "engine_bench_driver: %.*s\n", static_cast<int>(what.size()), what.data());
    return 1;
}

// The whole file in one read into a buffer of its size.
std::vector<std::uint8_t> read_file(const char* path) {
    std::vector<std::uint8_t> bytes;
    const File in(std::fopen(path, "rb"));
    if (!in || std::fseek(in.get(), 0, SEEK_END) != 0) {
        return bytes;
    }
    const long size = std::ftell(in.get());
    if (size <= 0 || std::fseek(in.get(), 0, SEEK_SET) != 0) {
        return bytes;
    }
    bytes.resize(static_cast<std::size_t>(size));
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), in.get()));
    return bytes;
}

// The rendered page as a PAM image of RGBA samples: the engine's own
// pixels written as they are, as the peer tools write their own pixmaps.
bool write_pam(std::FILE* out, const core::page_tone::RenderedRegion& image) {
    if (std::fprintf(
            out,
            "P7\nWIDTH %u\nHEIGHT %u\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n",
            image.width,
            image.height) < 0) {
        return false;
    }
    return std::fwrite(image.pixels.data(), 1, image.pixels.size(), out) == image.pixels.size();
}

std::expected<core::document::OpenDocument, std::string> open(const char* path) {
    const auto engine = core::engine::initialize_pdf_engine();
    if (!engine) {
        return std::unexpected(core::error::to_string(engine.error()));
    }
    auto document =
        core::document::open_document_with_engine(*engine, read_file(path), std::nullopt);
    if (!document) {
        return std::unexpected(core::error::to_string(document.error()));
    }
    return std::move(*document);
}

// An opened document and the file its images go to.
struct Rendering {
    core::document::OpenDocument document;
    File out;
};

// Renders page `index` at `dpi` and writes it to the output.
std::expected<void, std::string>
render_page(Rendering& rendering, std::uint64_t index, double dpi) {
    const core::document::OpenDocument& document = rendering.document;
    const auto size = core::engine::page_size_points(document, index);
    if (!size) {
        return std::unexpected(core::error::to_string(size.error()));
    }
    const auto width = static_cast<std::uint32_t>(std::lround(size->width * dpi / 72.0));
    const auto image = core::engine::render_page_bitmap(document, index, width);
    if (!image) {
        return std::unexpected(core::error::to_string(image.error()));
    }
    if (!write_pam(rendering.out.get(), *image)) {
        return std::unexpected(std::string("cannot write the image"));
    }
    return {};
}

std::expected<Rendering, std::string> open_for_rendering(const char* path, const char* output) {
    auto document = open(path);
    if (!document) {
        return std::unexpected(document.error());
    }
    File out(std::fopen(output, "wb"));
    if (!out) {
        return std::unexpected(std::string("cannot create the output file"));
    }
    return Rendering{std::move(*document), std::move(out)};
}

int open_and_render_first(const char* path, const char* output) {
    auto opened = open_for_rendering(path, output);
    if (!opened) {
        return fail(opened.error());
    }
    if (auto done = render_page(*opened, 0, 72.0); !done) {
        return fail(done.error());
    }
    return 0;
}

int render_every_page(const char* path, const char* dpi_text, const char* output) {
    const double dpi = std::atof(dpi_text);
    if (!(dpi > 0)) {
        return fail("the resolution must be a positive number");
    }
    auto opened = open_for_rendering(path, output);
    if (!opened) {
        return fail(opened.error());
    }
    const std::uint64_t count = core::engine::document_page_count(opened->document);
    for (std::uint64_t i = 0; i < count; ++i) {
        if (auto done = render_page(*opened, i, dpi); !done) {
            return fail(done.error());
        }
    }
    return 0;
}

// Every page's characters in reading order, CR LF as a line feed, pages
// ended by a form feed (as pdftotext writes them).
int print_text(const char* path) {
    auto document = open(path);
    if (!document) {
        return fail(document.error());
    }
    const auto& engine_document = document->engine_document->document();
    const std::uint64_t count = core::engine::document_page_count(*document);
    std::string text;
    for (std::uint64_t i = 0; i < count; ++i) {
        auto page = core::text::load_engine_page_text(engine_document, i, 1.0F, nullptr);
        if (!page) {
            return fail(core::error::to_string(page.error()));
        }
        text.clear();
        for (const core::text::PageTextChar& c : page->chars) {
            if (c.code_point != U'\r') {
                core::support::append_utf8(text, c.code_point);
            }
        }
        text += '\f';
        std::fwrite(text.data(), 1, text.size(), stdout);
    }
    return 0;
}

int write_many_pages(const char* count_text, const char* output) {
    const int count = std::atoi(count_text);
    if (count < 1) {
        return fail("the page count must be at least 1");
    }
    const std::string bytes = quorvane::testing::many_pages_pdf(count);
    std::ofstream out(output, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return out ? 0 : fail("cannot write the file");
}

} // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (mode == "open" && argc == 4) {
        return open_and_render_first(argv[2], argv[3]);
    }
    if (mode == "pages" && argc == 5) {
        return render_every_page(argv[2], argv[3], argv[4]);
    }
    if (mode == "text" && argc == 3) {
        return print_text(argv[2]);
    }
    if (mode == "many-pages" && argc == 4) {
        return write_many_pages(argv[2], argv[3]);
    }
    std::fprintf(
        stderr,
        "usage: engine_bench_driver open FILE OUT.pam | pages FILE DPI OUT | text FILE | "
        "many-pages N OUT.pdf\n");
    return 2;
}
