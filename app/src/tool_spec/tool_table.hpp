// The table of tools: one row for each catalogue command that the tool
// finder, the galleries, the tool bars of the modes and the menus offer,
// with its vocabulary (key, icon, names), where it lives, its tool-bar
// buttons and the bar shown while it is in use. Constant data, built once
// per process; the per-mode tool lists and the keyboard shortcut of every
// catalogue command are derived from it.
#pragma once

#include "app/src/catalogue/catalog_command.hpp"
#include "app/src/ui/keys.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvane::app::app {
enum class AppMode : std::uint8_t;
}

namespace quorvane::app::tool_spec {

// Where a row lives: a menu or a place of the preferences or the catalogue
// (a message id), or a work mode.
struct ToolSection {
    std::string_view text{};
    std::optional<app::AppMode> mode{};
};

inline constexpr std::uint8_t no_button = 255;

struct ToolButton {
    std::uint8_t placement = no_button; // 0 main strip, 1 group member, 2 secondary strip
    std::uint8_t grouped = 0;           // 1 for the markup and text groups
    std::string_view group{};           // "tool-group-…", empty for singles
    std::string_view label{};
    std::string_view tip{};
    app::AppMode mode{};
    std::uint8_t position = 0;
};

struct ActiveToolBar {
    std::uint64_t kind = 0;
    std::string_view hint{}; // empty: none
    std::string_view label{};
    std::vector<std::pair<std::uint8_t, std::uint8_t>> controls{}; // (code, value)
    std::uint8_t last = 255;
};

inline constexpr std::uint8_t unlisted_category = 255;
inline constexpr std::uint8_t no_annotation_tool = 255;

struct ToolSpec {
    catalogue::CatalogCommand command{};
    std::string_view key{};
    char32_t icon = 0;
    std::string_view menu_label{};
    ToolSection section{};
    std::vector<std::string_view> path{}; // 0 to 2 message ids
    std::optional<std::string> description{};
    std::optional<std::string> synonyms{};
    std::string_view gallery_label{}; // empty: none
    std::string_view gallery_detail{};
    std::uint8_t category = unlisted_category;
    std::optional<ToolButton> button{};
    std::vector<ToolButton> extra_buttons{};
    std::optional<ActiveToolBar> active_bar{};
    std::uint8_t activation = 0;
    bool selection_flag = false;
    std::uint8_t annotation_tool = no_annotation_tool;
};

// The 74 rows, in their fixed order; built on first use.
[[nodiscard]] std::span<const ToolSpec> tool_table();

// The first row whose command is exactly `command`, or none.
[[nodiscard]] const ToolSpec* find_tool_spec(catalogue::CatalogCommand command);

// One button of a mode's tool bar as the bars and menus read it.
struct ModeTool {
    char32_t icon = 0;
    std::string_view label{};
    std::string_view tip{};
    catalogue::CatalogCommand command{};
};

// Six lists, in the order Read, Annotate, Form, Edit, Organize, Protect.
using ModeToolLists = std::array<std::vector<ModeTool>, 6>;
inline constexpr std::size_t mode_list_read = 0;
inline constexpr std::size_t mode_list_annotate = 1;
inline constexpr std::size_t mode_list_form = 2;
inline constexpr std::size_t mode_list_edit = 3;
inline constexpr std::size_t mode_list_organize = 4;
inline constexpr std::size_t mode_list_protect = 5;

// Every button of each mode (the rows' own and extra buttons), by position.
[[nodiscard]] const ModeToolLists& mode_tool_lists();
// Only the buttons of the secondary strip.
[[nodiscard]] const ModeToolLists& mode_secondary_tool_lists();

// The label id of an active-tool bar control; empty for an unknown code.
[[nodiscard]] std::string_view tool_bar_control_label_id(std::uint8_t code, std::uint8_t value);

} // namespace quorvane::app::tool_spec
