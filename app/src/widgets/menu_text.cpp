#include "app/src/widgets/menu_text.hpp"

#include "core/src/support/utf8.hpp"

namespace quorvane::app::widgets {

std::string shorten_for_menu(std::string_view text) {
    std::u32string collapsed;
    bool pending_space = false;
    for (const char32_t c : core::support::decode_utf8(text)) {
        if (core::support::is_unicode_white_space(c)) {
            pending_space = !collapsed.empty();
            continue;
        }
        if (pending_space) {
            collapsed.push_back(U' ');
            pending_space = false;
        }
        collapsed.push_back(c);
    }
    if (collapsed.size() < 25) {
        return core::support::to_utf8(collapsed);
    }
    collapsed.resize(24);
    while (!collapsed.empty() && core::support::is_unicode_white_space(collapsed.back())) {
        collapsed.pop_back();
    }
    return core::support::to_utf8(collapsed) + "\u2026";
}

std::string qualify_message_id(std::string_view id, std::string_view area) {
    const std::string_view first = id.substr(0, id.find('.'));
    if (first == area) {
        return std::string(id);
    }
    return std::string(id) + "@" + std::string(area);
}

} // namespace quorvane::app::widgets
