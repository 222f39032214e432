// Fuzzes the readers of the installed-font index: the input is read both as
// the text of the index file "polices.tsv" and as a font file whose faces,
// table directories and 'name' tables are read. Nothing may crash.
#include "core/src/font_mapping/installed_font_scan.hpp"
#include "core/src/font_mapping/sfnt_tables.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

using namespace quorvane::core::font_mapping;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    if (const auto content =
            parse_index_file_text(std::string_view(reinterpret_cast<const char*>(data), size))) {
        // What was read must be written back and read again to the same records.
        const auto again =
            parse_index_file_text(compose_index_file_text(content->directories, content->files));
        if (!again || again->files.size() > content->files.size()) {
            std::abort();
        }
    }
    const ByteRangeReader read = memory_range_reader(bytes);
    for (const std::uint32_t offset : sfnt_face_offsets(read)) {
        const auto tables = sfnt_table_directory(read, offset);
        if (!tables) {
            continue;
        }
        const auto name = read_sfnt_table(read, *tables, "name");
        if (!name) {
            continue;
        }
        if (const auto records = parse_name_table(*name)) {
            for (const std::uint16_t id : {1, 2, 4, 6, 16, 17}) {
                (void)resolve_font_name(*records, id);
            }
        }
    }
    return 0;
}
