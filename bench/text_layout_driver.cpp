// The program's side of the text-layout benchmark, as a whole process: reads
// a PDF, lists its pages and builds every page's text layout as the editor
// does, with freed heap memory kept for reuse (support::keep_freed_heap_memory),
// then prints the number of blocks.
//   text_layout_driver FILE.pdf
#include "core/src/object_io/object_io.hpp"
#include "core/src/object_io/page_listing.hpp"
#include "core/src/support/heap.hpp"
#include "core/src/text_edit/api/cache.hpp"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

int main(int argc, char** argv) {
    namespace core = quorvane::core;
    if (argc != 2) {
        std::fprintf(stderr, "usage: text_layout_driver FILE.pdf\n");
        return 2;
    }
    core::support::keep_freed_heap_memory();
    std::ifstream in(argv[1], std::ios::binary | std::ios::ate);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    auto loaded = core::object_io::load_object_document(bytes, std::nullopt);
    if (!loaded) {
        return 1;
    }
    const core::pdf::Document& document = loaded->document;
    const auto pages = core::object_io::collect_page_tree_object_ids(document);
    if (!pages) {
        return 1;
    }
    core::text_edit::fonts::FontCache cache;
    std::size_t blocks = 0;
    for (std::size_t i = 0; i < pages->size(); ++i) {
        const auto layout = core::text_edit::api::build_page_text_layout(
            document, cache, i, (*pages)[i], 1.0F, 0, {{0, 0, 612, 792}, 1, 0}, {});
        if (!layout) {
            return 1;
        }
        blocks += layout->blocks.size();
    }
    std::printf("%zu blocks\n", blocks);
    return 0;
}
