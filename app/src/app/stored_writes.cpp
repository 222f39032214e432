#include "app/src/app/stored_writes.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/ui/storage.hpp"
#include "core/src/support/utf8.hpp"

namespace quorvane::app::app {

std::string join_path_lines(const std::vector<std::string>& paths) {
    std::string text;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (i > 0) {
            text += '\n';
        }
        text += core::support::utf8_lossy(paths[i]);
    }
    return text;
}

void write_changed_stored_values(App& app, ui::Storage* storage) {
    if (app.preferences_changed && storage != nullptr) {
        app.preferences_changed = false;
        storage->set(preferences::preferences_key, preferences::write_preferences_text(app.preferences));
        if (std::exchange(app.agreement_changed, false) && app.user_agreement &&
            !app.user_agreement->first.empty()) {
            storage->set("contrat-licence", app.user_agreement->first + "\t" + app.user_agreement->second);
        }
        storage->flush();
    }
    if (std::exchange(app.scan_offer_declined_changed, false) && storage != nullptr) {
        storage->set("scan-banner-hidden", join_path_lines(app.recent.scan_banner_hidden));
    }
}

} // namespace quorvane::app::app
