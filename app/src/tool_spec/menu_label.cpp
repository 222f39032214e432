#include "app/src/tool_spec/menu_label.hpp"

#include "app/src/annotate/slug.hpp"
#include "app/src/i18n/translate.hpp"

#include <fmt/format.h>

namespace quorvane::app::tool_spec {

namespace {

std::int32_t scale_percent(std::int32_t step) {
    return 100 + 25 * step;
}

} // namespace

MenuLabelText menu_label_text(const MenuLabelSource& label) {
    MenuLabelText out;
    switch (label.kind) {
    case MenuLabelSource::Kind::Message:
        out.borrowed = i18n::tr(label.text);
        out.is_borrowed = true;
        return out;
    case MenuLabelSource::Kind::MessageWithApp:
        out.owned = i18n::tr_args(label.text, {{"app", std::string(product_name)}});
        break;
    case MenuLabelSource::Kind::StaticText:
        out.owned = std::string(label.text);
        break;
    case MenuLabelSource::Kind::ProductName:
        out.owned = std::string(product_name);
        break;
    case MenuLabelSource::Kind::UiScaleStep:
        out.owned = i18n::tr_args(
            "prefs-scale-percent",
            {{"percent", static_cast<double>(scale_percent(label.scale_step))}});
        break;
    }
    return out;
}

std::string menu_author_id(const MenuLabelSource& label) {
    switch (label.kind) {
    case MenuLabelSource::Kind::ProductName:
        return "menu.app";
    case MenuLabelSource::Kind::UiScaleStep:
        return fmt::format("menu.ui-scale-{}", scale_percent(label.scale_step));
    case MenuLabelSource::Kind::Message:
    case MenuLabelSource::Kind::MessageWithApp: {
        std::string_view id = label.text;
        if (id.starts_with("menu-")) {
            id.remove_prefix(5);
        }
        return "menu." + annotate::kebab_case_slug(id);
    }
    case MenuLabelSource::Kind::StaticText:
        return "menu." + annotate::kebab_case_slug(label.text);
    }
    return "menu";
}

} // namespace quorvane::app::tool_spec
