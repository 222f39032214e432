#include "app/src/i18n/menu_label.hpp"

namespace quorvane::app::i18n {

std::string label_without_ellipsis(std::string_view label) {
    constexpr std::string_view ellipsis = "\u2026";
    constexpr std::string_view three_stops = "...";
    while (label.ends_with(ellipsis)) {
        label.remove_suffix(ellipsis.size());
    }
    while (label.ends_with(three_stops)) {
        label.remove_suffix(three_stops.size());
    }
    return std::string(label);
}

} // namespace quorvane::app::i18n
