// Fuzzes the raw-byte repairs made before the rendering engine sees a file:
// the out-of-range table finder, the header and trailer rebuild, the
// classification of input that is not a PDF and the truncated-file salvage.
// Checks what every result keeps: flagged positions are "xref" keywords in
// order, repaired copies keep the input's length apart from what they add,
// and a salvaged file ends with its new trailer.
#include "core/src/xref_guard/xref_guard.hpp"

#include "core/src/xref_guard/salvage.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string_view>

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

bool ends_with(const std::vector<std::uint8_t>& bytes, std::string_view suffix) {
    return bytes.size() >= suffix.size() &&
           std::memcmp(bytes.data() + bytes.size() - suffix.size(), suffix.data(), suffix.size()) ==
               0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace guard = quorvane::core::xref_guard;
    const std::span<const std::uint8_t> bytes(data, size);

    std::size_t previous = 0;
    bool first = true;
    for (const std::size_t at : guard::find_out_of_range_xref_tables(bytes)) {
        check(at + 4 <= size && std::memcmp(data + at, "xref", 4) == 0);
        check(first || at > previous);
        previous = at;
        first = false;
    }
    if (const auto rebuilt = guard::rebuild_trailer_for_engine(bytes)) {
        check(rebuilt->size() > size);
        check(ends_with(*rebuilt, " 0 R >>\n%%EOF\n"));
    }
    (void)guard::classify_non_pdf(bytes);
    (void)guard::find_object_header_before(bytes, size);
    if (const auto salvaged = guard::salvage_truncated_pdf(bytes)) {
        check(salvaged->page_count >= 1);
        check(ends_with(salvaged->bytes, "startxref\n0\n%%EOF\n"));
    }
    return 0;
}
