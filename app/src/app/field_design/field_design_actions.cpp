#include "app/src/app/field_design/field_design_actions.hpp"

#include "app/src/app/action_frame.hpp"
#include "app/src/app/app_state.hpp"
#include "app/src/app/toast_actions.hpp"
#include "app/src/i18n/translate.hpp"
#include "core/src/document/form_fields.hpp"

#include <algorithm>
#include <memory>
#include <utility>

namespace quorvane::app::app::field_design {

namespace {

using core::error::CoreError;
using Fields = std::vector<core::forms::FormFieldInfo>;

const Fields& cached_fields(tabs::Tab& tab) {
    form_filling::keep_form_filling_current(tab.form_filling, tab.document.get(), tab.document_serial);
    return *tab.form_filling.fields;
}

// What the engine calls of a command report back to the steps after it.
struct DesignResult {
    std::optional<std::string> added{};
    std::vector<FieldWidgetRef> copies{};
};

std::expected<void, CoreError> delete_widgets(core::document::OpenDocument& document, const DeleteField& command) {
    for (const FieldWidgetRef& ref : deletion_order(command.widgets)) {
        if (!core::document::read_form_field_info(document, ref.name)) {
            continue;
        }
        if (auto deleted = core::document::delete_form_field_widget(document, ref.name, ref.widget); !deleted) {
            return deleted;
        }
    }
    return {};
}

std::expected<void, CoreError>
duplicate_widgets(core::document::OpenDocument& document, const DuplicateField& command, DesignResult& result) {
    for (const FieldWidgetRef& ref : command.widgets) {
        auto source = core::document::read_form_field_info(document, ref.name);
        if (!source) {
            return std::unexpected(std::move(source.error()));
        }
        std::string text;
        if (source->kind == core::forms::radio_field_kind) {
            text = std::to_string(source->widgets.size() + 1);
        } else {
            auto name = core::document::unique_field_name(document, ref.name + " ");
            if (!name) {
                return std::unexpected(std::move(name.error()));
            }
            text = std::move(*name);
        }
        auto copy = core::document::duplicate_form_field_widget(document, ref.name, ref.widget, text);
        if (!copy) {
            return std::unexpected(std::move(copy.error()));
        }
        auto holder = core::document::read_form_field_info(document, *copy);
        if (!holder) {
            return std::unexpected(std::move(holder.error()));
        }
        const std::uint64_t last = holder->widgets.empty() ? 0 : holder->widgets.size() - 1;
        result.copies.push_back(FieldWidgetRef{.name = std::move(*copy), .widget = last});
    }
    return {};
}

// The engine calls of each command.
DocumentOperation design_operation(
    const FieldDesignCommand& command,
    core::document::NewFieldKind kind,
    std::string name,
    std::shared_ptr<DesignResult> result) {
    return [command, kind = std::move(kind), name = std::move(name), result](
               core::document::OpenDocument& document) -> std::expected<void, CoreError> {
        if (const auto* add = std::get_if<AddField>(&command)) {
            auto added = core::document::add_form_field(document, add->page, add->rect, kind, name);
            if (!added) {
                return std::unexpected(std::move(added.error()));
            }
            result->added = std::move(*added);
            return {};
        }
        if (const auto* move = std::get_if<MoveField>(&command)) {
            return core::document::set_widget_rectangles(document, move->moves);
        }
        if (const auto* remove = std::get_if<DeleteField>(&command)) {
            return delete_widgets(document, *remove);
        }
        return duplicate_widgets(document, std::get<DuplicateField>(command), *result);
    };
}

std::vector<std::uint64_t> changed_pages(const FieldDesignCommand& command, const Fields& fields) {
    if (const auto* add = std::get_if<AddField>(&command)) {
        return {add->page};
    }
    if (const auto* move = std::get_if<MoveField>(&command)) {
        std::vector<FieldWidgetRef> refs;
        for (const FieldWidgetMove& entry : move->moves) {
            refs.push_back(entry.widget);
        }
        return referenced_widget_pages(refs, fields);
    }
    if (const auto* remove = std::get_if<DeleteField>(&command)) {
        return referenced_widget_pages(remove->widgets, fields);
    }
    return referenced_widget_pages(std::get<DuplicateField>(command).widgets, fields);
}

void after_add(App& app, const AddField& add, const DesignResult& result) {
    if (!result.added) {
        return;
    }
    tabs::Tab& tab = *app.active_tab;
    const core::forms::FormFieldInfo* field = find_field_info(cached_fields(tab), *result.added);
    const std::uint64_t widget = field == nullptr || field->widgets.empty() ? 0 : field->widgets.size() - 1;
    tab.form_design.selection = {FieldWidgetRef{.name = *result.added, .widget = widget}};
    if (add.type != DesignFieldType::RadioButton) {
        tab.form_design.tool = no_design_tool;
    }
}

} // namespace

void replay_field_design_command(App& app, const FieldDesignCommand& command) {
    apply_field_design_command(app, command);
}

void apply_field_design_command(App& app, FieldDesignCommand command) {
    tabs::Tab& tab = *app.active_tab;
    if (!tab.document) {
        return;
    }
    const Fields& fields = cached_fields(tab);
    core::document::NewFieldKind kind{};
    std::string name;
    if (const auto* add = std::get_if<AddField>(&command)) {
        const std::string base = field_type_design_name(add->type);
        name = core::document::unique_field_name(*tab.document, base).value_or(std::string());
        NewFieldNames names = new_field_names(name, tab.form_design.selection, fields);
        kind = new_field_kind_spec(add->type, std::move(names.group_name), std::move(names.on_state));
    }
    const std::vector<std::uint64_t> pages = changed_pages(command, fields);
    const DesignCommandTexts texts = design_command_texts(command);
    auto result = std::make_shared<DesignResult>();
    const auto again = [command](App& later) { replay_field_design_command(later, command); };
    DocumentChange change{
        .label = texts.label,
        .error_id = texts.error_id,
        .operation = design_operation(command, std::move(kind), std::move(name), result),
        .changed = document_actions::ChangedInPlace{pages},
        .right = NeededRight::Modify};
    const core::engine::SignatureTag signature = tab.document->signature_state.tag;
    const ChangeOutcome outcome = run_document_change(app, std::move(change), again);
    if (outcome == ChangeOutcome::Deferred) {
        return;
    }
    if (outcome == ChangeOutcome::Changed) {
        confirm_change_to_signed_document(
            app, signature != core::engine::SignatureTag::Unsigned, signature == core::engine::SignatureTag::Signed);
    }
    tabs::Tab& after = *app.active_tab;
    if (const auto* add = std::get_if<AddField>(&command)) {
        after_add(app, *add, *result);
    } else if (const auto* remove = std::get_if<DeleteField>(&command)) {
        after.form_design.selection.clear();
        after.form_design.drawing_started.reset();
        if (outcome == ChangeOutcome::Changed) {
            Toast toast{
                .text = i18n::tr_args(
                    "form-fields-deleted", {{"count", static_cast<double>(remove->widgets.size())}}),
                .kind = ToastKind::Info};
            push_toast(app.toasts, toast_with_undo_button(std::move(toast), *app.active_tab));
        }
    } else if (outcome == ChangeOutcome::Changed && !result->copies.empty()) {
        after.form_design.selection = std::move(result->copies);
    }
}

} // namespace quorvane::app::app::field_design
