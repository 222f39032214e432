// The form designer's commands: place a new field, move or resize widgets,
// delete widgets, copy widgets. A command is a plain value that can be
// copied and queued while the document is held elsewhere; this file also
// holds what a command is made from and what it names: the field types the
// designer places, the names new fields take, the pages a command touches.
#pragma once

#include "core/src/document/field_design.hpp"
#include "core/src/forms/field_info.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quorvane::app::app::field_design {

using core::forms::FieldRect;
using core::forms::FieldWidgetMove;
using core::forms::FieldWidgetRef;

// The field type the designer places, one byte.
enum class DesignFieldType : std::uint8_t {
    Text = 0,
    MultilineText = 1,
    Password = 2,
    CheckBox = 3,
    RadioButton = 4,
    DropDown = 5,
    ListBox = 6,
    PushButton = 7,
    Image = 8,
    Date = 9,
    Signature = 10,
};

// The designer's tool byte when no field type is armed.
inline constexpr std::uint8_t no_design_tool = 255;

// A field type from its byte; none past 10.
[[nodiscard]] std::optional<DesignFieldType> design_field_type(std::uint8_t value);

struct AddField {
    DesignFieldType type = DesignFieldType::Text;
    std::uint64_t page = 0;
    FieldRect rect{};
};
struct MoveField {
    std::vector<FieldWidgetMove> moves{};
};
struct DeleteField {
    std::vector<FieldWidgetRef> widgets{};
};
struct DuplicateField {
    std::vector<FieldWidgetRef> widgets{};
};

using FieldDesignCommand = std::variant<AddField, MoveField, DeleteField, DuplicateField>;

// A deep copy of a list of widget references.
[[nodiscard]] std::vector<FieldWidgetRef> clone_field_widget_refs(std::span<const FieldWidgetRef> refs);

// The undo label and the error report title of a command.
struct DesignCommandTexts {
    std::string_view label;
    std::string_view error_id;
};
[[nodiscard]] DesignCommandTexts design_command_texts(const FieldDesignCommand& command);

// The Fluent id of the base name of new fields of a type ("design-name-text"
// for both text types …) and its translation.
[[nodiscard]] std::string_view field_type_design_name_id(DesignFieldType type);
[[nodiscard]] std::string field_type_design_name(DesignFieldType type);

// The engine's kind of field for a type; the group and on-state names are
// kept for a radio button only.
[[nodiscard]] core::document::NewFieldKind
new_field_kind_spec(DesignFieldType type, std::string group_name, std::string on_state);

// What a new field is called: its own name, and for a radio button the
// group it joins and its on state.
struct NewFieldNames {
    std::string group_name{};
    std::string on_state{};
};

// A radio button placed while the first selected widget belongs to a radio
// field joins that field as its next button (on state: its widget count + 1);
// any other placement starts a field of its own named `name`, on state "1".
[[nodiscard]] NewFieldNames new_field_names(
    std::string_view name,
    std::span<const FieldWidgetRef> selection,
    std::span<const core::forms::FormFieldInfo> fields);

// The first field of `fields` named `name`, or null.
[[nodiscard]] const core::forms::FormFieldInfo*
find_field_info(std::span<const core::forms::FormFieldInfo> fields, std::string_view name);

// The pages of the widgets the references name (a reference to no field or
// past its widgets adds nothing), ascending, without repetition.
[[nodiscard]] std::vector<std::uint64_t>
referenced_widget_pages(std::span<const FieldWidgetRef> refs, std::span<const core::forms::FormFieldInfo> fields);

// The order deletions run in: highest widget index first, equal indices in
// their given order, so that the indices still to delete stay valid.
[[nodiscard]] std::vector<FieldWidgetRef> deletion_order(std::vector<FieldWidgetRef> refs);

} // namespace quorvane::app::app::field_design
