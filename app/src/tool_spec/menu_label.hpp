// The titles of the application's top-level menus: how a menu's label is
// given in the tool table, the text shown for it and its author id.
//
// Reduced for now (the tool table itself comes with the menu bar's
// application side). Left out:
// - build_tool_table and the menus' entries (show_app_menu_entries): the
//   caller hands the menus and a function that fills each drop-down.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvane::app::tool_spec {

struct MenuLabelSource {
    enum class Kind : std::uint8_t {
        Message,        // tr(id)
        MessageWithApp, // tr_args(id, app = "Quorvane")
        StaticText,     // a fixed text of the table
        ProductName,    // "Quorvane"
        UiScaleStep,    // tr_args("prefs-scale-percent", percent = 100 + 25 × step)
    };
    Kind kind = Kind::Message;
    std::string_view text{}; // the message id, or the static text
    std::int32_t scale_step = 0;
};

// The text to show: for a plain message the very view tr() gave (so
// automation finds its id), else a text of its own.
struct MenuLabelText {
    std::string owned{};
    std::string_view borrowed{};
    bool is_borrowed = false;
    [[nodiscard]] std::string_view view() const {
        return is_borrowed ? borrowed : std::string_view(owned);
    }
};

inline constexpr std::string_view product_name = "Quorvane";

[[nodiscard]] MenuLabelText menu_label_text(const MenuLabelSource& label);
[[nodiscard]] std::string menu_author_id(const MenuLabelSource& label);

} // namespace quorvane::app::tool_spec
