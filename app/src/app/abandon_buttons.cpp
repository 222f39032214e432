#include "app/src/app/abandon_buttons.hpp"

#include "app/src/i18n/translate.hpp"
#include "app/src/widgets/dialog_buttons.hpp"

namespace quorvane::app::app {

void abandon_dialog_buttons(std::uint8_t& answer, ui::Ui& row) {
    if (widgets::dialog_button_clicked(row, i18n::tr("operation-abandon-continue"), true)) {
        answer = abandon_continue;
    }
    if (widgets::text_button_clicked(row, i18n::tr("operation-abandon-discard"), true)) {
        answer = abandon_discard;
    }
}

} // namespace quorvane::app::app
