#include "core/src/ocr/page_utilities.hpp"

#include "core/src/pdf/serialize.hpp"

namespace quorvane::core::ocr {

void push_pdf_hex_string(std::string& out, std::string_view bytes) {
    pdf::push_pdf_hex_string(out, bytes);
}

void push_pdf_hex_string(std::vector<std::uint8_t>& out, std::string_view bytes) {
    pdf::push_pdf_hex_string(out, bytes);
}

} // namespace quorvane::core::ocr
