#include "app/src/app/form_script_effects/script_effects.hpp"

#include "app/src/app/action_frame.hpp"
#include "app/src/app/app_state.hpp"
#include "app/src/app/form_filling/field_fill.hpp"
#include "app/src/app/form_filling/field_labels.hpp"
#include "app/src/app/form_script_effects/reason_text.hpp"
#include "app/src/app/links/link_target.hpp"
#include "app/src/app/status_bar/page_controls.hpp"
#include "app/src/app/tool_commands/apply_tool_spec.hpp"
#include "app/src/i18n/translate.hpp"
#include "core/src/engine/page_queries.hpp"
#include "core/src/support/logging.hpp"

#include <algorithm>
#include <utility>

namespace quorvane::app::app::form_script_effects {

namespace {

using core::form_script::FormUiEffect;

auto effects_log() {
    return core::support::logger("quorvane_app::app::form_script_effects");
}

bool holds_recalculate(const std::vector<FormUiEffect>& effects) {
    return std::ranges::any_of(effects, [](const FormUiEffect& effect) {
        return std::holds_alternative<core::form_script::Recalculate>(effect);
    });
}

void show_toast(App& app, std::string text, widgets::ToastKind kind) {
    push_toast(app.toasts, Toast{.text = std::move(text), .kind = kind});
}

} // namespace

void queue_form_ui_effects(tabs::Tab& tab, const std::vector<FormUiEffect>& effects) {
    for (const FormUiEffect& effect : effects) {
        if (!std::holds_alternative<core::form_script::Recalculate>(effect)) {
            tab.form_ui_effects.push_back(effect);
        }
    }
}

bool press_button_action(App& app, std::optional<std::vector<std::uint64_t>> pages, const ButtonRun& run) {
    const std::vector<std::uint64_t> marked = pages.value_or(std::vector<std::uint64_t>{});
    const auto again = [pages, run](App& later) { (void)press_button_action(later, pages, run); };
    std::vector<core::document::FieldValueWrite> writes = run.outcome.value_writes;
    const std::string button = run.full_name;
    DocumentChange change{
        .label = "action-press-button",
        .error_id = "error-press-button",
        .operation = [writes, button](core::document::OpenDocument& document) {
            return core::document::apply_field_value_writes(document, writes, button);
        },
        .changed = pages ? document_actions::ChangedPages{document_actions::ChangedInPlace{marked}}
                         : document_actions::ChangedPages{document_actions::WholeDocument{}},
        .right = NeededRight::None};
    return run_document_change(app, std::move(change), again) == ChangeOutcome::Changed;
}

void apply_field_action_outcome(
    App& app,
    const std::string& full_name,
    core::form_script::ScriptTrigger trigger,
    core::form_script::ScriptAnswers answers,
    FieldActionOutcome outcome) {
    tabs::Tab& tab = *app.active_tab;
    if (!outcome.ran) {
        return;
    }
    if (outcome.question) {
        form_filling::open_form_script_question(
            app,
            std::move(*outcome.question),
            std::move(answers),
            dialogs::FormScriptOrigin{.full_name = full_name, .trigger = trigger});
        return;
    }
    if (outcome.reset) {
        // The reset of the form is an action of its own, with its own undo
        // step; this build has none to hand the request to.
        effects_log()->warn("réinitialisation du formulaire demandée par « {} » non effectuée", full_name);
        return;
    }
    if (outcome.refusal) {
        form_filling::refresh_form_filling_caches(tab.form_filling, tab.document.get());
        show_toast(
            app,
            i18n::tr_args(
                "form-button-failed-toast",
                {{"name", form_filling::field_display_name(tab.form_filling, full_name)},
                 {"reason", form_script_reason_text(*outcome.refusal)}}),
            widgets::ToastKind::Warning);
        return;
    }
    if (!outcome.notes.empty()) {
        show_toast(app, form_script_reason_text(outcome.notes.front()), widgets::ToastKind::Info);
    }
    if (!outcome.value_writes.empty() || !outcome.property_writes.empty() || holds_recalculate(outcome.effects)) {
        tab.save_checks.field_filled = true;
        const bool recorded = press_button_action(
            app, std::nullopt, ButtonRun{.full_name = full_name, .trigger = trigger, .outcome = outcome});
        if (!recorded) {
            return;
        }
    }
    queue_form_ui_effects(*app.active_tab, outcome.effects);
}

void apply_form_script_effects(
    App& app,
    const std::string& full_name,
    core::form_script::ScriptTrigger trigger,
    core::form_script::ScriptAnswers answers) {
    if (!app.active_tab->document) {
        return;
    }
    // This build reads no action chains of the form's fields: no chain is
    // found, so nothing runs.
    apply_field_action_outcome(app, full_name, trigger, std::move(answers), FieldActionOutcome{});
}

void carry_out_form_ui_effects(App& app, ui::Context& ctx) {
    tabs::Tab& tab = *app.active_tab;
    while (!tab.form_ui_effects.empty() && app.active_tab.get() == &tab) {
        const FormUiEffect effect = std::move(tab.form_ui_effects.front());
        tab.form_ui_effects.pop_front();
        if (!tab.document) {
            tab.form_ui_effects.clear();
            return;
        }
        if (const auto* page = std::get_if<core::form_script::ShowPage>(&effect)) {
            const std::uint64_t count = core::engine::document_page_count(*tab.document);
            if (count > 0) {
                status_bar::show_page(tab, std::min(page->page, count - 1));
            }
        } else if (const auto* focus = std::get_if<core::form_script::FocusField>(&effect)) {
            form_filling::open_field_editor(tab, focus->full_name, 0);
        } else if (const auto* message = std::get_if<core::form_script::ShowMessage>(&effect)) {
            show_toast(app, message->text, widgets::ToastKind::Info);
        } else if (std::holds_alternative<core::form_script::PrintDocument>(effect)) {
            (void)run_catalog_command(
                app,
                catalogue::command(catalogue::CatalogKind::File, catalogue::FileToolKind::Print),
                document_actions::CommandOrigin::ToolBar,
                ctx);
        } else if (const auto* address = std::get_if<core::form_script::OpenAddress>(&effect)) {
            links::open_link_target(app, links::WebLinkTarget{address->address});
        }
    }
}

} // namespace quorvane::app::app::form_script_effects
