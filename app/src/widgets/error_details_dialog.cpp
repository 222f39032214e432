#include "app/src/widgets/error_details_dialog.hpp"

#include "app/src/i18n/translate.hpp"
#include "app/src/ui/a11y.hpp"
#include "app/src/ui/context.hpp"
#include "app/src/ui/ui_builder.hpp"
#include "app/src/widgets/automation_ids.hpp"
#include "app/src/widgets/dialog_buttons.hpp"
#include "app/src/widgets/icon_glyph.hpp"
#include "app/src/widgets/theme_colors.hpp"

#include <algorithm>

namespace quorvane::app::widgets {

namespace {

constexpr std::string_view error_glyph = "\uE4E0";

// The notice row: the error glyph and the message, wrapped to the row.
void notice_row(ui::Ui& ui, const std::string& message) {
    const float height = ui.spacing().interact_size.y;
    ui.allocate_ui_with_layout({ui.available_width(), height}, ui::Layout::left_to_right(ui::Align::Center), [&](ui::Ui& row) {
        auto [rect, r] = row.allocate_exact_size({20.0f, 20.0f}, ui::Sense::hover());
        paint_icon_glyph(row.painter(), error_glyph, false, pick(row.ctx(), colors::error), rect.center(), 16.0f);
        row.label(message, {.wrap = ui::stock::LabelOptions::Wrap::Wrap});
    });
}

// The details box: the details themselves in French (they are written in
// French, like the log), else a sentence saying that the copy button copies
// them; the copy button copies the details in every language.
void details_block(ui::Ui& ui, const std::string& details) {
    ui.allocate_ui_with_layout({ui.available_width(), 0.0f}, ui::Layout::top_down(ui::Align::Min), [&](ui::Ui& column) {
        std::string shown = i18n::thread_language() == i18n::UiLanguage::French
                                ? details
                                : std::string(i18n::tr("error-details-copy-only"));
        column.text_edit(shown, {.multiline = true, .desired_width = column.available_width(), .interactive = false});
        if (text_button_clicked(column, i18n::tr("tool-copy"), true)) {
            column.ctx().copy_text(details);
        }
    });
}

} // namespace

float error_details_width(float window_width) {
    return std::max(160.0f, std::min(420.0f, window_width - 80.0f));
}

bool show_error_details_dialog(const ErrorDetailsDialog& dialog, ui::Ui& ui) {
    bool ok = false;
    dialog.frame.show(ui, [&](ui::Ui& content) {
        const float width = error_details_width(content.ctx().screen_rect().width());
        content.set_width(width);
        if (ui::A11yNode* node = content.accessibility_node()) {
            node->role = ui::Role::AlertDialog;
            node->label = dialog.message;
        }
        notice_row(content, dialog.message);
        if (dialog.details) {
            content.add_space(12.0f);
            details_block(content, *dialog.details);
        }
        content.add_space(24.0f);
        content.allocate_ui_with_layout({width, 28.0f}, ui::Layout::right_to_left(ui::Align::Center), [&](ui::Ui& row) {
            ok = dialog_button_clicked(row, dialog.ok_label, true);
        });
    });
    return ok;
}

} // namespace quorvane::app::widgets
