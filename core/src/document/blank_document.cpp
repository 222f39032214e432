#include "core/src/document/blank_document.hpp"

#include "core/src/document/open.hpp"
#include "core/src/document/page_caches/page_structure.hpp"
#include "core/src/pdf_number/pdf_number.hpp"

#include <fmt/format.h>

#include <array>
#include <string>

namespace quorvane::core::document {

std::expected<std::vector<std::uint8_t>, error::CoreError> blank_document_bytes(float width, float height) {
    const auto valid = [](float side) {
        return side >= page_caches::min_blank_page_side && side <= page_caches::max_blank_page_side;
    };
    if (!valid(width) || !valid(height)) { // NaN fails both bounds
        return std::unexpected(error::CoreError{error::InvalidPageSize{width, height}});
    }
    std::string box = "[0 0 ";
    pdf_number::push_pdf_number(box, 4, width);
    box += ' ';
    pdf_number::push_pdf_number(box, 4, height);
    box += ']';
    const std::array<std::string, 4> objects{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox {} /Resources << >> /Contents 4 0 R >>", box),
        "<< /Length 0 >>\nstream\n\nendstream",
    };
    std::string text = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
    std::array<std::size_t, objects.size()> offsets{};
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets[i] = text.size();
        text += fmt::format("{} 0 obj\n{}\nendobj\n", i + 1, objects[i]);
    }
    const std::size_t xref = text.size();
    text += fmt::format("xref\n0 {}\n0000000000 65535 f \n", objects.size() + 1);
    for (const std::size_t offset : offsets) {
        text += fmt::format("{:010} 00000 n \n", offset);
    }
    text += fmt::format("trailer\n<< /Size {} /Root 1 0 R >>\nstartxref\n{}\n%%EOF\n", objects.size() + 1, xref);
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

std::expected<OpenDocument, error::CoreError>
create_blank_document(const engine::PdfEngine& engine, float width, float height) {
    auto bytes = blank_document_bytes(width, height);
    if (!bytes) {
        return std::unexpected(std::move(bytes.error()));
    }
    auto document = open_document_with_engine(engine, std::move(*bytes), std::nullopt);
    if (document) {
        // Written here, so its page tree needs no check before edits.
        document->page_tree_checked = true;
    }
    return document;
}

} // namespace quorvane::core::document
