// What the form-filling view of a tab keeps about its document's form: the
// field list, the facts that are costly to read (form type, tab orders,
// button captions and descriptions, the marks of scripts that do not run),
// and the field being edited. Rebuilt as a whole after every change of the
// document; read by the interface at each frame.
#pragma once

#include "app/src/document_actions/field_fill_request.hpp"
#include "core/src/form_script/script_error.hpp"
#include "core/src/form_script/ui_effects.hpp"
#include "core/src/forms/field_info.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace quorvane::core::document {
struct OpenDocument;
}

namespace quorvane::app::app::form_filling {

// A script or action of a field that will not run, and why.
struct ScriptMark {
    std::string field{};
    core::form_script::ScriptTrigger trigger = core::form_script::ScriptTrigger::MouseUp;
    core::form_script::ScriptErrorKind reason{};
    friend bool operator==(const ScriptMark&, const ScriptMark&) = default;
};

// The marks' order: field name bytewise, then the trigger (the field
// events Keystroke, Format, Validate, Calculate, Open first, then the
// button triggers by their byte), then the reason.
[[nodiscard]] bool script_mark_before(const ScriptMark& a, const ScriptMark& b);

// Sorts `marks` in that order (stable) and keeps only the first mark of
// each field and trigger.
void sort_script_marks(std::vector<ScriptMark>& marks);

// The text editor of the field being filled in.
struct FieldEditor {
    std::string full_name{};
    std::string typed{};    // the text typed so far
    std::string original{}; // the field's text when the editor opened
    std::optional<std::string> remembered{};
    std::set<std::string> names{};
    std::uint64_t page = 0;
    std::size_t widget = 0;
    bool multiline = false;
    bool password = false;
    bool focus_requested = false;
};

struct FormFillingState {
    std::shared_ptr<const std::vector<core::forms::FormFieldInfo>> fields =
        std::make_shared<const std::vector<core::forms::FormFieldInfo>>();
    bool xfa_hybrid = false;
    // Per page: 0 row order, 1 column order, 2 any other.
    std::vector<std::uint8_t> page_tab_orders{};
    std::vector<ScriptMark> script_marks{};
    std::map<std::string, std::string> button_tips{};
    std::map<std::string, std::string> button_captions{};
    std::map<std::string, std::vector<core::form_script::ScriptTrigger>> button_triggers{};
    std::optional<FieldEditor> editor{};
    // Fills made by the view this frame (an editor committed, a box
    // clicked), dispatched by the frame update.
    std::vector<document_actions::FieldFillRequest> pending_requests{};
    // The document (its serial) and its edit counter the fields were read
    // for; none until read.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> fields_read_for{};
};

// Fills every member but `fields` and `editor` from `document` (none: no
// document). Never fails: a fact that cannot be read leaves its member
// empty.
void refresh_form_filling_caches(FormFillingState& state, const core::document::OpenDocument* document);

// Reads the field list of `document` again when it changed since the last
// read (another document or another edit counter), then refreshes the
// caches. A list that cannot be read is empty. True when it was read.
bool keep_form_filling_current(
    FormFillingState& state, const core::document::OpenDocument* document, std::uint64_t document_serial);

} // namespace quorvane::app::app::form_filling
