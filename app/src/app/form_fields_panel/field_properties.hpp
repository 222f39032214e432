// The form design's state on a tab: the design tool, the field being drawn,
// the selected fields and the properties of the one selected field, kept in
// step with the selection; the form's fields as the design lists them.
//
// Reduced for now (the property editors come with the form design panel):
// the editable copy is shown, not changed, so a commit has nothing to write;
// a copy that differs from what was read is refused with an error rather
// than dropped.
#pragma once

#include "core/src/error/core_error.hpp"
#include "core/src/forms/field_widget_ref.hpp"

#include <array>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::core::engine {
struct OpenDocumentCore;
}

namespace quorvane::app::app::form_fields_panel {

// One option of a choice field: the text shown and the value it gives.
struct FieldOptionText {
    std::string label{};
    std::string export_value{};
    friend bool operator==(const FieldOptionText&, const FieldOptionText&) = default;
};

// The designer's properties of one widget of a field.
struct FieldDesignProperties {
    std::string name{};
    std::string field_type{};
    std::int64_t flags = 0;
    std::optional<std::uint64_t> max_length{};
    std::vector<FieldOptionText> options{};
    std::string default_appearance{};
    std::optional<std::uint64_t> page{};
    friend bool operator==(const FieldDesignProperties&, const FieldDesignProperties&) = default;
};

// A field widget: the field's full name and the index of the widget.
using FieldRef = core::forms::FieldWidgetRef;

struct FieldKey {
    FieldRef field{};
    std::uint64_t document_serial = 0;
    friend bool operator==(const FieldKey&, const FieldKey&) = default;
};

struct FieldPropertiesRecord {
    std::optional<FieldDesignProperties> read{};
    std::optional<FieldDesignProperties> editable{};
    std::string options_text{};
    std::optional<FieldKey> key{};
    // What the user is typing into up to three properties.
    std::array<std::optional<std::string>, 3> typed{};
    std::uint8_t first_flag = 0;
    // Asks the panel to scroll the properties into view once.
    std::uint8_t reveal = 0;
};

// One field as the design lists it: its name, type and, per widget, the
// page and the rectangle (min x, min y, max x, max y in points of the page
// as shown).
struct FormFieldInfo {
    std::string name{};
    std::string field_type{};
    struct Widget {
        std::optional<std::uint64_t> page{};
        std::array<float, 4> rect{0, 0, 0, 0};
    };
    std::vector<Widget> widgets{};
};

struct FormDesignState {
    std::uint8_t tool = 255; // the design tool chosen, 255 none
    // The field being drawn: absent, or present with its started flag.
    std::optional<bool> drawing_started{};
    std::vector<FieldRef> selection{};
    FieldPropertiesRecord record{};
    // A one-shot request to bring the properties into view.
    bool reveal_request = false;
    // The form's fields and the document serial they were read for.
    std::vector<FormFieldInfo> fields{};
    std::optional<std::uint64_t> fields_serial{};
    // The document's edit counter the fields were read at.
    std::optional<std::uint64_t> fields_edit_counter{};
};

// The options text: one line per option; an option whose two texts are
// equal gives that text, otherwise its label, " | ", its export value.
[[nodiscard]] std::string field_options_text(const std::vector<FieldOptionText>& options);

// Reads the properties of a widget of a field, or why not.
using FieldReader =
    std::function<std::expected<FieldDesignProperties, core::error::CoreError>(const FieldRef&)>;
// Writes the record's editable copy into the document.
using FieldCommitter = std::function<void(FieldPropertiesRecord&)>;

// Keeps the record in step with the selection (see the form-fields panel
// host): commits the record before it shows another field, reads the
// selected field when needed, keeps what the user types when only the
// document's serial changed. A failed read logs a warning and empties the
// record; it is tried again on the next call.
void sync_field_properties(FormDesignState& design, std::uint64_t document_serial, const FieldReader& read,
                           const FieldCommitter& commit);

// Empties the record (flags included).
void clear_field_record(FieldPropertiesRecord& record);

// A click on a field: with `add`, the field leaves the selection when it is
// in it and joins it at its end when not; without, it becomes the only one.
void click_field(std::vector<FieldRef>& selection, const FieldRef& field, bool add);

// The Fluent id of the form-fields panel's hint.
[[nodiscard]] std::string_view form_fields_hint_id(const FormDesignState& design);

// The designer's properties of widget `field.widget` of the field named
// `field.name`, read from the document's form.
[[nodiscard]] std::expected<FieldDesignProperties, core::error::CoreError>
update_field_widget_dictionaries(const core::engine::OpenDocumentCore& document, const FieldRef& field);

// The form's terminal fields with their widgets' pages and rectangles.
[[nodiscard]] std::expected<std::vector<FormFieldInfo>, core::error::CoreError>
read_form_fields(const core::engine::OpenDocumentCore& document);

// Writes the editable copy when it differs from what was read. The designer
// does not change properties yet, so a differing copy is an error.
[[nodiscard]] std::expected<void, core::error::CoreError> commit_field_properties(FieldPropertiesRecord& record);

} // namespace quorvane::app::app::form_fields_panel
