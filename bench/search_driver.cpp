// The program's side of the search benchmark (bench/search_vs_pdftotext.py):
// each run is a fresh process that opens the file through the document core
// as the program does and runs the tab's document search, frame after frame
// as the window would, until it has finished.
//
//   search_driver generate N OUT.pdf      writes an N-page document of running text
//   search_driver search FILE QUERY [DATA]
//                                         searches, prints the result count and
//                                         the number of batches that arrived;
//                                         DATA is the program's data folder, whose
//                                         index of installed fonts spares the
//                                         later runs the reading of every font
//                                         file, as it spares the program's starts
#include "app/src/search/text_search.hpp"
#include "core/src/document/open.hpp"
#include "core/src/engine/pdf_engine.hpp"
#include "core/src/font_mapping/font_mapping.hpp"
#include "core/tests/support/pdf_builder.hpp"

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace core = quorvane::core;
namespace app = quorvane::app;

int fail(const std::string& what) {
    std::fprintf(stderr, "search_driver: %s\n", what.c_str());
    return 1;
}

const char* const words[] = {
    "engine", "page", "render", "document", "layer", "object", "stream", "font", "glyph", "table", "figure",
    "value", "measure", "result", "compare", "open", "close", "draw", "text", "line", "column", "margin",
    "section", "chapter", "reference", "index", "matrix", "vector", "field", "annotation", "outline", "bookmark",
    "signature", "image", "colour", "space", "resolution", "pixel", "buffer", "memory", "cache", "tree", "node",
    "caf\xE9", "r\xE9sum\xE9", "na\xEFve", "\xE9l\xE8ve", "fa\xE7" "ade", "the", "of", "and", "a", "to", "in",
};

std::string deflate(const std::string& data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
              static_cast<uLong>(data.size()), 6);
    out.resize(size);
    return out;
}

// About 45 lines of 10 to 14 words a page, set in two faces at two sizes; a
// rare word ("quorvane") on about one page in seven.
std::string page_content(std::mt19937& rng, int page) {
    std::string content = "BT /F1 11 Tf 13 TL 56 760 Td";
    std::uniform_int_distribution<std::size_t> pick(0, std::size(words) - 1);
    for (int line = 0; line < 45; ++line) {
        if (line % 15 == 0) {
            content += line == 0 ? " /F2 14 Tf" : " /F2 12 Tf";
        } else if (line % 15 == 1) {
            content += " /F1 11 Tf";
        }
        std::string text;
        const int count = 10 + static_cast<int>(rng() % 5);
        for (int w = 0; w < count; ++w) {
            text += (w == 0 ? "" : " ");
            text += (page % 7 == 3 && line == 20 && w == 4) ? "quorvane" : words[pick(rng)];
        }
        content += " (" + text + ") Tj T*";
    }
    return content + " ET";
}

int generate(int pages, const char* output) {
    std::mt19937 rng(20261217);
    quorvane::testing::PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /Encoding /WinAnsiEncoding >>");
    b.add(4, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>");
    std::string kids;
    for (int i = 0; i < pages; ++i) {
        const int page = 10 + 2 * i;
        kids += std::to_string(page) + " 0 R ";
        b.add(page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R /F2 4 0 R "
                    ">> >> /Contents " +
                        std::to_string(page + 1) + " 0 R >>");
        b.add_stream(page + 1, "<< /Filter /FlateDecode >>", deflate(page_content(rng, i)));
    }
    b.add(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    std::ofstream out(output, std::ios::binary);
    out << b.build("<< /Root 1 0 R >>");
    return out ? 0 : fail("cannot write the file");
}

// The file in one read, as the program's file reading job takes it.
std::vector<std::uint8_t> read_all(const char* path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::max<std::streamoff>(size, 0)));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return bytes;
}

int search(const char* path, const char* query, const char* data_folder) {
    if (data_folder != nullptr) {
        core::font_mapping::set_font_data_locations(std::filesystem::path(data_folder));
    }
    const auto engine = core::engine::initialize_pdf_engine();
    if (!engine) {
        return fail(core::error::to_string(engine.error()));
    }
    auto opened = core::document::open_document_with_engine(*engine, read_all(path), std::nullopt);
    if (!opened) {
        return fail(core::error::to_string(opened.error()));
    }
    const app::jobs::DocumentHandle document =
        std::make_shared<const core::document::OpenDocument>(std::move(*opened));
    const app::jobs::JobRepaintHandle repaint{};
    app::search::TextSearch state;
    app::search::set_search_query(state, query);
    std::size_t frames = 0;
    std::size_t seen = 0;
    std::size_t arrivals = 0;
    while (true) {
        (void)app::search::run_search_thread(state, repaint, document, 0);
        ++frames;
        if (state.results.size() != seen || state.finished) {
            arrivals += state.results.size() != seen ? 1 : 0;
            seen = state.results.size();
        }
        if (state.finished) {
            break;
        }
        // A frame of a window at 250 Hz: the interface never waits for the search.
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
    std::printf("%zu results on %llu pages, %zu frames, %zu with new results\n", state.results.size(),
                static_cast<unsigned long long>(state.total_pages), frames, arrivals);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "generate" && argc == 4) {
        return generate(std::atoi(argv[2]), argv[3]);
    }
    if (mode == "search" && (argc == 4 || argc == 5)) {
        return search(argv[2], argv[3], argc == 5 ? argv[4] : nullptr);
    }
    return fail("usage: search_driver generate N OUT.pdf | search FILE QUERY [DATA]");
}
