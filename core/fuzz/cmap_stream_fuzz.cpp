// Fuzzes the CMap reader over arbitrary program text and looks every code of
// the result up, as decoding a shown string does.
#include "core/src/text_edit/fonts/cmap.hpp"
#include "core/src/text_edit/fonts/composite_font.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace quorvane::core::text_edit::fonts;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const CMap cmap = parse_cmap_stream(bytes);
    for (const CodespaceRange& range : cmap.codespace) {
        if (range.low.size() != range.high.size() || range.low.empty() || range.low.size() > 4) {
            std::abort();
        }
    }
    const std::string_view sample = bytes.substr(0, 64);
    std::size_t pos = 0;
    while (pos < sample.size()) {
        const std::size_t n = next_code_length(cmap.codespace, sample.substr(pos), 2);
        if (n == 0 || n > 4 || pos + n > sample.size()) {
            std::abort();
        }
        const std::uint32_t code = code_value(sample.substr(pos, n));
        (void)cmap_text_for_code(cmap, code, n);
        (void)code_to_cid(cmap, code, n);
        pos += n;
    }
    return 0;
}
