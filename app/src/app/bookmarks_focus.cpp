#include "app/src/app/bookmarks_focus.hpp"

#include "app/src/ui/context.hpp"
#include "app/src/ui/focus.hpp"
#include "app/src/ui/memory.hpp"

namespace quorvane::app::app {
ui::Id bookmarks_field_key() {
    static const ui::Id key = ui::Id::of("signets : champ de saisie");
    return key;
}

ui::Id bookmarks_flags_key() {
    static const ui::Id key = ui::Id::of("signets : position du signet saisi");
    return key;
}

void publish_bookmarks_field(ui::Context& context, ui::Id field, BookmarksFieldFlags flags) {
    context.memory().insert_temp<ui::Id>(bookmarks_field_key(), field);
    context.memory().insert_temp<BookmarksFieldFlags>(bookmarks_flags_key(), flags);
}

bool bookmarks_field_has_focus(const ui::Context& context) {
    const ui::Id* field = context.memory().get_temp<ui::Id>(bookmarks_field_key());
    return field != nullptr && context.focus().has(*field);
}

bool bookmarks_field_flag(const ui::Context& context, bool first) {
    if (!bookmarks_field_has_focus(context)) {
        return false;
    }
    const auto* flags = context.memory().get_temp<BookmarksFieldFlags>(bookmarks_flags_key());
    if (flags == nullptr) {
        return false;
    }
    return first ? flags->first : flags->second;
}

} // namespace quorvane::app::app
