#include "app/src/app/form_tools/field_image.hpp"

#include "app/src/app/action_frame.hpp"
#include "app/src/app/app_state.hpp"
#include "app/src/app/form_filling/field_fill.hpp"
#include "app/src/app/form_tools/form_reset.hpp"
#include "app/src/clipboard/image_source.hpp"
#include "app/src/history/deferred_actions.hpp"
#include "app/src/i18n/translate.hpp"
#include "core/src/document/button_image.hpp"
#include "core/src/support/logging.hpp"

#include <algorithm>
#include <memory>
#include <utility>

namespace quorvane::app::app::form_tools {

namespace {

auto form_tools_log() {
    return core::support::logger("quorvane_app::app::form_tools");
}

// The page of the field's first widget, when the field list has one.
std::vector<std::uint64_t> first_widget_page(const std::vector<core::forms::FormFieldInfo>& fields, std::string_view name) {
    const auto field = std::ranges::find(fields, name, &core::forms::FormFieldInfo::full_name);
    if (field == fields.end() || field->widgets.empty()) {
        return {};
    }
    return {field->widgets.front().page};
}

} // namespace

bool apply_field_image(
    App& app, std::vector<std::uint64_t> pages, std::string_view full_name, const core::imaging::ImportedImage& image) {
    const auto shared = std::make_shared<const core::imaging::ImportedImage>(image);
    const std::string name(full_name);
    const auto again = [pages, name, shared](App& later) { apply_field_image(later, pages, name, *shared); };
    DocumentChange change{
        .label = "action-field-image",
        .error_id = "error-field-image",
        .operation = [name, shared](core::document::OpenDocument& document) {
            return core::document::set_button_image(document, name, *shared);
        },
        .changed = document_actions::ChangedInPlace{pages},
        .right = NeededRight::None,
        .precheck = [](App& checked) { return form_fill_allowed(checked); }};
    return run_document_change(app, std::move(change), again) == ChangeOutcome::Changed;
}

void field_image_action(App& app, std::string full_name) {
    tabs::Tab& tab = *app.active_tab;
    if (!tab.document || !form_fill_allowed(app)) {
        return;
    }
    if (tab.document->signature_state.tag != core::engine::SignatureTag::Unsigned) {
        push_toast(app.toasts, Toast{.text = std::string(i18n::tr("cause-field-image-signed")), .kind = ToastKind::Info});
        return;
    }
    if (history::active_document_busy(app) || !history::document_exclusive_for_edit(app)) {
        // The file is asked for when the document is free.
        history::queue_deferred_action(
            app, history::RunAction{[full_name](App& later) { field_image_action(later, full_name); }});
        return;
    }
    const auto path = file_dialogs::pick_png_or_jpeg(app.file_dialog_host, i18n::tr("file-dialog-field-image"));
    if (!path) {
        return;
    }
    auto bytes = clipboard::read_whole_file(*path);
    auto image = bytes ? core::document::decode_field_image(*bytes)
                       : std::expected<core::imaging::ImportedImage, core::error::CoreError>(
                             std::unexpect, std::move(bytes.error()));
    if (!image) {
        form_tools_log()->warn("image du champ « {} » illisible : {}", full_name, image.error());
        push_toast(app.toasts, Toast{.text = std::string(i18n::tr("error-field-image")), .kind = ToastKind::Error});
        return;
    }
    form_filling::keep_form_filling_current(tab.form_filling, tab.document.get(), tab.document_serial);
    const core::engine::SignatureTag signature = tab.document->signature_state.tag;
    if (apply_field_image(app, first_widget_page(*tab.form_filling.fields, full_name), full_name, *image)) {
        confirm_change_to_signed_document(
            app, signature != core::engine::SignatureTag::Unsigned, signature == core::engine::SignatureTag::Signed);
    }
}

} // namespace quorvane::app::app::form_tools
