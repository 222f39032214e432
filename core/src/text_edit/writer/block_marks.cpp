#include "core/src/text_edit/writer/block_marks.hpp"

#include "core/src/text_edit/writer/emit/show_items.hpp"

#include <cmath>
#include <fmt/format.h>

namespace quorvane::core::text_edit::writer {

namespace {

using emit::pdf_number_string;

std::string join_indices(const std::vector<std::uint64_t>& values) {
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            out += ' ';
        }
        out += std::to_string(values[i]);
    }
    return out;
}

std::string paragraph_text(const ParagraphLayout& paragraph) {
    std::vector<std::string> entries;
    if (paragraph.spacing == ParagraphLayout::Spacing::Multiple) {
        entries.push_back("/S [1 " + pdf_number_string(paragraph.spacing_value) + "]");
    } else if (paragraph.spacing == ParagraphLayout::Spacing::Exact) {
        entries.push_back("/S [2 " + pdf_number_string(paragraph.spacing_value) + "]");
    }
    const std::pair<const char*, float> lengths[] = {
        {"/B ", paragraph.space_before},
        {"/AF ", paragraph.space_after},
        {"/L ", paragraph.left_indent},
        {"/R ", paragraph.right_indent}};
    for (const auto& [key, value] : lengths) {
        if (value != 0) { // a NaN is written (as 0), a negative zero is not
            entries.push_back(key + pdf_number_string(value));
        }
    }
    if (paragraph.first_line_indent) {
        entries.push_back("/I " + pdf_number_string(*paragraph.first_line_indent));
    }
    if (paragraph.list_kind != 2) {
        entries.push_back(fmt::format("/K {} /LV {}", paragraph.list_kind, paragraph.list_level));
    }
    std::string out = "<<";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i > 0) {
            out += ' ';
        }
        out += entries[i];
    }
    return out + ">>";
}

} // namespace

std::string format_block_properties(const BlockMarkProperties& properties) {
    std::string out = fmt::format(
        "<</V 1 /O [{} {}] /W {} /A {} /LS {} /LZ {} /FI {}",
        pdf_number_string(properties.origin_x),
        pdf_number_string(properties.origin_y),
        pdf_number_string(properties.width),
        properties.alignment,
        pdf_number_string(properties.ls),
        pdf_number_string(properties.lz),
        pdf_number_string(properties.fi));
    if (properties.height) {
        out += " /H " + pdf_number_string(*properties.height);
    }
    if (properties.fit) {
        out += " /Fit " + pdf_number_string(*properties.fit);
    }
    if (!properties.line_breaks.empty()) {
        out += " /LB [" + join_indices(properties.line_breaks) + "]";
    }
    if (!properties.soft_breaks.empty()) {
        out += " /WB [" + join_indices(properties.soft_breaks) + "]";
    }
    out += " /P [";
    for (std::size_t i = 0; i < properties.paragraphs.size(); ++i) {
        if (i > 0) {
            out += ' ';
        }
        out += paragraph_text(properties.paragraphs[i]);
    }
    return out + "]>>";
}

} // namespace quorvane::core::text_edit::writer
