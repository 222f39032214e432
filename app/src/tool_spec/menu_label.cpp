#include "app/src/tool_spec/menu_label.hpp"

#include "app/src/i18n/translate.hpp"

#include <fmt/format.h>

namespace quorvane::app::tool_spec {

namespace {

std::int32_t scale_percent(std::int32_t step) {
    return 100 + 25 * step;
}

} // namespace

std::string kebab_case_slug(std::string_view text) {
    std::string out;
    bool pending_dash = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool lower = c >= 'a' && c <= 'z';
        const bool upper = c >= 'A' && c <= 'Z';
        const bool digit = c >= '0' && c <= '9';
        if (!lower && !upper && !digit) {
            pending_dash = !out.empty();
            continue;
        }
        // A capital after a lower-case letter starts a new word (SinglePage).
        if (upper && i > 0 && text[i - 1] >= 'a' && text[i - 1] <= 'z') {
            pending_dash = true;
        }
        if (pending_dash && !out.empty()) {
            out += '-';
        }
        pending_dash = false;
        out += upper ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return out;
}

MenuLabelText menu_label_text(const MenuLabelSpec& spec) {
    MenuLabelText out;
    switch (spec.kind) {
    case MenuLabelSpec::Kind::Message:
        out.borrowed = i18n::tr(spec.text);
        out.is_borrowed = true;
        return out;
    case MenuLabelSpec::Kind::MessageWithApp:
        out.owned = i18n::tr_args(spec.text, {{"app", std::string(product_name)}});
        break;
    case MenuLabelSpec::Kind::StaticText:
        out.owned = std::string(spec.text);
        break;
    case MenuLabelSpec::Kind::ProductName:
        out.owned = std::string(product_name);
        break;
    case MenuLabelSpec::Kind::UiScaleStep:
        out.owned = i18n::tr_args(
            "prefs-scale-percent",
            {{"percent", static_cast<double>(scale_percent(spec.scale_step))}});
        break;
    }
    return out;
}

std::string menu_author_id(const MenuLabelSpec& spec) {
    switch (spec.kind) {
    case MenuLabelSpec::Kind::ProductName:
        return "menu.app";
    case MenuLabelSpec::Kind::UiScaleStep:
        return fmt::format("menu.ui-scale-{}", scale_percent(spec.scale_step));
    case MenuLabelSpec::Kind::Message:
    case MenuLabelSpec::Kind::MessageWithApp: {
        std::string_view id = spec.text;
        if (id.starts_with("menu-")) {
            id.remove_prefix(5);
        }
        return "menu." + kebab_case_slug(id);
    }
    case MenuLabelSpec::Kind::StaticText:
        return "menu." + kebab_case_slug(spec.text);
    }
    return "menu";
}

} // namespace quorvane::app::tool_spec
