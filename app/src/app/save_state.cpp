#include "app/src/app/save_state.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/tabs/tab_list.hpp"
#include "app/src/app/updates/install.hpp"
#include "app/src/ui/storage.hpp"

#include <fmt/format.h>

namespace quorvane::app::app {

void app_save_state(App& app, ui::Storage& storage) {
    for (const auto& [key, value] : app.pending_stored_writes) {
        if (value) {
            storage.set(key, *value);
        } else {
            storage.remove(key);
        }
    }
    app.pending_stored_writes.clear();
    storage.set(preferences::preferences_key, preferences::write_preferences_text(app.preferences));
    if (app.last_update_check) {
        storage.set("update-last-check", std::to_string(*app.last_update_check));
    }
    // The next start tells from it which releases are new to the user.
    storage.set("app-version", std::string(updates::program_version));
    std::string recent;
    for (const std::string& path : app.recent.paths) {
        recent += path;
        recent += '\n';
    }
    storage.set("recent_files", std::move(recent));
    // The documents of this session, for the next start when it reopens them.
    std::string open_documents = std::to_string(app.active_tab_index);
    for (std::uint64_t i = 0; i < tabs::tab_count(app); ++i) {
        const tabs::Tab& tab = tabs::tab_at(app, i);
        if (const auto path = tabs::tab_match_path(tab); path && tab.document) {
            open_documents += fmt::format("\n{}\t{}", tab.current_page.value_or(0), *path);
        }
    }
    storage.set("open-document", std::move(open_documents));
    storage.set("data-schema", std::to_string(current_data_schema));
}

} // namespace quorvane::app::app
