#include "app/src/app/form_filling/filling_state.hpp"

#include "core/src/document/form_fields.hpp"
#include "core/src/document/open_document.hpp"
#include "core/src/forms/form_caches.hpp"
#include "core/src/support/logging.hpp"

#include <algorithm>

namespace quorvane::app::app::form_filling {

namespace {

using core::form_script::ScriptTrigger;

// Field events first, then the button triggers.
int trigger_rank(ScriptTrigger trigger) {
    const auto byte = static_cast<int>(trigger);
    return byte >= static_cast<int>(ScriptTrigger::Keystroke) ? byte - static_cast<int>(ScriptTrigger::Keystroke)
                                                              : byte + 5;
}

void clear_caches(FormFillingState& state) {
    state.script_marks.clear();
    state.button_tips.clear();
    state.button_captions.clear();
    state.button_triggers.clear();
}

} // namespace

bool script_mark_before(const ScriptMark& a, const ScriptMark& b) {
    if (a.field != b.field) {
        return a.field < b.field;
    }
    if (a.trigger != b.trigger) {
        return trigger_rank(a.trigger) < trigger_rank(b.trigger);
    }
    return a.reason < b.reason;
}

void sort_script_marks(std::vector<ScriptMark>& marks) {
    std::ranges::stable_sort(marks, script_mark_before);
    const auto repeated = std::ranges::unique(marks, [](const ScriptMark& a, const ScriptMark& b) {
        return a.field == b.field && a.trigger == b.trigger;
    });
    marks.erase(repeated.begin(), repeated.end());
}

void refresh_form_filling_caches(FormFillingState& state, const core::document::OpenDocument* document) {
    state.xfa_hybrid = document != nullptr && core::document::document_form_type(*document) == 2;
    state.page_tab_orders.clear();
    if (document != nullptr) {
        auto caches = document->form_state->lock();
        if (caches->page_tab_orders) {
            state.page_tab_orders = *caches->page_tab_orders;
        }
    }
    if (document == nullptr) {
        clear_caches(state);
        return;
    }
    const bool has_push_button = std::ranges::any_of(*state.fields, [](const core::forms::FormFieldInfo& field) {
        return field.kind == core::forms::push_button_field_kind;
    });
    std::map<std::string, std::string> captions;
    if (has_push_button) {
        captions = core::document::push_button_captions(*document);
    }
    if (state.fields->empty()) {
        clear_caches(state);
        return;
    }
    // The form's scripts and actions are not read by this build: no marks,
    // no descriptions and no trigger lists.
    clear_caches(state);
    state.button_captions = std::move(captions);
}

bool keep_form_filling_current(
    FormFillingState& state, const core::document::OpenDocument* document, std::uint64_t document_serial) {
    if (document == nullptr) {
        if (!state.fields_read_for) {
            return false;
        }
        state = FormFillingState{};
        refresh_form_filling_caches(state, nullptr);
        return true;
    }
    const std::pair key{document_serial, document->edit_counter};
    if (state.fields_read_for == key) {
        return false;
    }
    state.fields_read_for = key;
    auto fields = core::document::list_form_fields(*document);
    if (!fields) {
        core::support::logger("quorvane_app::app")->warn("champs du formulaire illisibles : {}", fields.error());
    }
    state.fields = std::make_shared<const std::vector<core::forms::FormFieldInfo>>(
        fields ? std::move(*fields) : std::vector<core::forms::FormFieldInfo>{});
    if (state.editor && std::ranges::none_of(*state.fields, [&](const core::forms::FormFieldInfo& field) {
            return field.full_name == state.editor->full_name;
        })) {
        state.editor.reset();
    }
    refresh_form_filling_caches(state, document);
    return true;
}

} // namespace quorvane::app::app::form_filling
