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
        return "menu." + annotate::kebab_case_slug(id);
    }
    case MenuLabelSpec::Kind::StaticText:
        return "menu." + annotate::kebab_case_slug(spec.text);
    }
    return "menu";
}

} // namespace quorvane::app::tool_spec
