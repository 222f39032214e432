#include "app/src/dialogs/dropped_files_dialog.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/drop.hpp"
#include "app/src/app/drop_insertion.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/ui/ui_builder.hpp"
#include "app/src/widgets/dialog_buttons.hpp"
#include "core/src/engine/page_queries.hpp"

#include <algorithm>

namespace quorvane::app::dialogs {

namespace {

namespace fs = std::filesystem;

enum class DroppedChoice : std::uint8_t { None, Tabs, Insert, Cancel };

} // namespace

bool show_dropped_files_dialog(app::App& app, ui::Context& ctx, ui::Ui& ui) {
    const std::vector<fs::path> paths = app.blocking_dialog->paths;
    const std::vector<fs::path> openable = app::openable_paths_of(paths);
    const std::vector<fs::path> pdfs = app::pdf_paths_of(paths);
    const bool convert_offer = pdfs.empty() && std::any_of(paths.begin(), paths.end(), app::is_text_like);
    const bool can_insert = !pdfs.empty() && app::active_tab_idle_for_drop(app);
    ui.heading(i18n::tr("dropped-title"));
    ui.label(i18n::tr_args(
        convert_offer ? "dropped-text-convert" : "dropped-text",
        {{"count", static_cast<double>(paths.size())}}));
    ui.add_space(12.0f);
    DroppedChoice choice = DroppedChoice::None;
    ui.horizontal([&](ui::Ui& row) {
        // Combining files into one PDF and the conversion list come with
        // their own screens; until then these ways stay closed.
        widgets::dialog_button_clicked(row, i18n::tr("dropped-combine"), false);
        if (widgets::dialog_button_clicked(row, i18n::tr("dropped-tabs"), !openable.empty())) {
            choice = DroppedChoice::Tabs;
        }
        if (widgets::dialog_button_clicked(row, i18n::tr("dropped-insert"), can_insert)) {
            choice = DroppedChoice::Insert;
        }
        widgets::dialog_button_clicked(row, i18n::tr("dropped-convert"), false);
        if (widgets::dialog_button_clicked(row, i18n::tr("common-cancel"), true)) {
            choice = DroppedChoice::Cancel;
        }
    });
    switch (choice) {
    case DroppedChoice::None:
        return false;
    case DroppedChoice::Cancel:
        return true;
    case DroppedChoice::Tabs:
        app.blocking_dialog.reset();
        app::open_dropped_in_tabs(app, paths, ctx);
        return false;
    case DroppedChoice::Insert: {
        app.blocking_dialog.reset();
        // Without a place pointed at, the files go after the last page.
        const std::uint64_t end = core::engine::document_page_count(*app.active_tab->document);
        app::start_pdf_insertion(app, pdfs, end);
        return false;
    }
    }
    return false;
}

} // namespace quorvane::app::dialogs
