// The object commands of the edit mode (cut, copy, paste, arrange, align…)
// as the object context menu and the floating object bar list them: each
// with its shortcut and, when it cannot run now, the reason, built anew
// every frame before the document area is drawn.
#pragma once

#include "app/src/catalogue/catalog_command.hpp"
#include "app/src/ui/keys.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::app::app {
struct App;
}

namespace quorvane::app::app::hand {

struct ObjectCommandEntry {
    std::optional<std::string> reason{}; // translated; absent when it can run
    catalogue::CatalogCommand command{};
    std::optional<ui::KeyboardShortcut> shortcut{};
};

inline constexpr std::size_t object_command_entry_count = 18;

// The 18 commands in menu order with their shortcuts.
struct ObjectCommandRow {
    catalogue::CatalogCommand command{};
    std::optional<ui::KeyboardShortcut> shortcut{};
};
[[nodiscard]] std::array<ObjectCommandRow, object_command_entry_count> object_command_rows();

// The reason id for an alignment entry, the first that applies: no
// document, a save running, a writing job running, nothing selected in the
// edit session; none when it can run.
struct AlignmentFacts {
    bool has_document = false;
    bool saving = false;
    bool writing = false;
    bool object_selected = false;
};
[[nodiscard]] std::optional<std::uint8_t> alignment_reason(const AlignmentFacts& facts);

// The entries for the active tab now.
[[nodiscard]] std::vector<ObjectCommandEntry> object_command_entries(const App& app);

// Replaces the tab's two lists (object menu, floating object bar) in the
// edit mode.
void refresh_object_command_entries(App& app);

} // namespace quorvane::app::app::hand
