#include "core/src/image_edit/extract.hpp"

#include "core/src/text_edit/content/lexer.hpp"

namespace quorvane::core::image_edit {

std::string expand_filter_abbreviation(std::string_view name) {
    return std::string(text_edit::content::full_filter_name(name));
}

} // namespace quorvane::core::image_edit
