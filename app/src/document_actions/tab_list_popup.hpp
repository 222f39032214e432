// The body of the tab strip's list of all tabs.
//
// Reduced for now (the other document actions come with the document area).
// Left out:
// - every other document action of the application (page data resets,
//   unavailable-reason toasts, document commands, select all).
#pragma once

#include "app/src/widgets/tab_strip/tab_strip.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace quorvane::app::document_actions {

// One selectable entry per tab (the modified ones marked), the active one
// selected; choosing one appends Activate with its index.
void fill_tab_list_popup(
    ui::Ui& ui,
    std::span<const widgets::TabEntry> entries,
    std::uint64_t count,
    std::uint64_t active,
    std::vector<widgets::TabStripAction>& actions);

} // namespace quorvane::app::document_actions
