// Whether the text field of the bookmarks panel has keyboard focus, for the
// shortcut dispatch that must then leave keys to the field. The panel keeps
// its field's widget id and two flags in the toolkit's temporary memory, each
// under a fixed key of its own, refreshed in every frame the field has focus.
#pragma once

#include "app/src/ui/id.hpp"

namespace quorvane::app::ui {
class Context;
}

namespace quorvane::app::app {

// What the panel publishes about the bookmark whose field it is: `first`,
// it lies below the top level; `second`, it is not the first among its
// siblings.
struct BookmarksFieldFlags {
    bool first = false;
    bool second = false;
};

// The fixed keys of the two values in the temporary memory.
ui::Id bookmarks_field_key();
ui::Id bookmarks_flags_key();

// Called by the bookmarks panel in every frame its field has focus (both
// flags false while the panel's editing flag is clear).
void publish_bookmarks_field(ui::Context& context, ui::Id field, BookmarksFieldFlags flags);

// True when the field the panel kept has keyboard focus now.
bool bookmarks_field_has_focus(const ui::Context& context);

// The kept `first` flag when `first` is true, else the kept `second` flag;
// false when the field has no focus or no flags were kept.
bool bookmarks_field_flag(const ui::Context& context, bool first);

} // namespace quorvane::app::app
