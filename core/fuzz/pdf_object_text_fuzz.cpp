// Fuzzes the reader of PDF object text that form data files and saved-object
// readers use: every read stays inside the input, ends at or after the
// position it started from, and a successful read never nests deeper than
// the limit.
#include "core/src/form_data/object_text.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <variant>

namespace {

using namespace quorvane::core::form_data;

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

int depth_of(const PdfTextObject& object) {
    int deepest = 0;
    if (const auto* array = std::get_if<PdfTextArray>(&object.value)) {
        for (const PdfTextObject& item : array->items) {
            deepest = std::max(deepest, depth_of(item) + 1);
        }
    } else if (const auto* dict = std::get_if<PdfTextDictionary>(&object.value)) {
        for (const auto& [key, value] : dict->entries) {
            deepest = std::max(deepest, depth_of(value) + 1);
        }
    }
    return deepest;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    // Read objects one after another, as the form data reader walks a file.
    PdfTextCursor cursor{bytes, 0};
    for (int round = 0; round < 64 && cursor.position < size; ++round) {
        const std::size_t before = cursor.position;
        auto object = parse_pdf_value_or_reference(cursor, 0);
        check(cursor.position <= size);
        if (!object) {
            break;
        }
        check(cursor.position > before);
        check(depth_of(*object) <= max_object_text_depth + 1);
    }
    PdfTextCursor tokens{bytes, 0};
    const auto [found, value] = read_pdf_unsigned_token(tokens);
    check(tokens.position <= size);
    check(!found || value <= 9'999'999'999ULL);
    return 0;
}
