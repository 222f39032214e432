// The form designer's changes to the fields of a document: new fields with
// their widget and appearance, widgets moved or resized, deleted and copied,
// and the free names new fields take. Each change is one incremental update
// of the document at object level.
//
// Rectangles are in page space (see FieldRect): the page as shown, its
// rotation and /UserUnit applied.
#pragma once

#include "core/src/document/open_document.hpp"
#include "core/src/error/core_error.hpp"
#include "core/src/forms/field_widget_ref.hpp"

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::core::document {

using forms::FieldRect;
using forms::FieldWidgetMove;
using forms::FieldWidgetRef;

// The kind of field to create. A radio button carries the name of its group
// and the on-state name of the new button; the other kinds leave both empty.
struct NewFieldKind {
    enum Kind : std::uint8_t {
        Text = 0,
        MultilineText = 1,
        CheckBox = 2,
        RadioButton = 3,
        DropDown = 4,
        ListBox = 5,
        PushButton = 6,
        Date = 7,
        Signature = 8,
        Password = 9,
        Image = 10,
    };
    Kind kind = Text;
    std::string group_name{};
    std::string on_state{};
    friend bool operator==(const NewFieldKind&, const NewFieldKind&) = default;
};

// One field to create: its page, rectangle, kind and full name.
struct FieldCreationRequest {
    std::uint64_t page = 0;
    FieldRect rect{};
    NewFieldKind kind{};
    std::string name{};
};

// The full names of the document's fields, in document order.
[[nodiscard]] std::expected<std::vector<std::string>, error::CoreError>
form_field_names(const OpenDocument& document);

// `base` followed by the smallest n from 1 upward that gives a name no field
// of `names` has ("Texte" gives "Texte1", then "Texte2" …).
[[nodiscard]] std::string unique_name_among(std::span<const std::string> names, std::string_view base);

// unique_name_among over the document's field names; fails with the error
// that kept the names from being read.
[[nodiscard]] std::expected<std::string, error::CoreError>
unique_field_name(const OpenDocument& document, std::string_view base);

// Creates the requested fields, each with one widget carrying its own
// appearance, on its page (listed in /Annots and the form's /Fields). A radio
// request whose group names an existing radio field adds its widget to that
// field as a further button with the request's on-state (FieldDesign
// DuplicateName naming the on-state when the group already has it). A name
// another field has (outside that case) is FieldDesign DuplicateName; an
// empty name EmptyName; a page beyond the document PageOutOfRange. Returns
// the full names of the fields that received the widgets, in request order.
// All requests form one update: a failure writes none of them.
[[nodiscard]] std::expected<std::vector<std::string>, error::CoreError>
create_recognized_fields(OpenDocument& document, std::span<const FieldCreationRequest> requests);

// Creates one field through create_recognized_fields and returns the full
// name of the field that received the widget (for a radio button that
// joined a group, the group's name). DamagedStructure "champ non créé" when
// nothing was created.
[[nodiscard]] std::expected<std::string, error::CoreError> add_form_field(
    OpenDocument& document, std::uint64_t page, const FieldRect& rect, const NewFieldKind& kind,
    std::string_view name);

// Writes each widget's new rectangle (its /Rect), in list order, and draws
// its appearance stretches to it. FieldNotFound for an unknown field,
// InvalidParameter for a widget index beyond the field's widgets or a
// rectangle that is not finite.
[[nodiscard]] std::expected<void, error::CoreError>
set_widget_rectangles(OpenDocument& document, std::span<const FieldWidgetMove> moves);

// Removes widget `widget` of field `name` from the field and from its page.
// A field left without widget is removed from the form as well.
[[nodiscard]] std::expected<void, error::CoreError>
delete_form_field_widget(OpenDocument& document, std::string_view name, std::uint64_t widget);

// Copies widget `widget` of field `name` onto the same page, 12 points right
// of and 12 points below the source. For a radio button, `text` is the
// on-state name of the copy, which becomes a further button of the same
// group ("le groupe a déjà un bouton « {} »" as InvalidParameter when the
// group has that on-state already). For every other kind `text` is the full
// name of a new field holding the copy (FieldDesign DuplicateName when it is
// taken). Returns the full name of the field holding the copy; FieldNotFound
// for an unknown source.
[[nodiscard]] std::expected<std::string, error::CoreError> duplicate_form_field_widget(
    OpenDocument& document, std::string_view name, std::uint64_t widget, std::string_view text);

} // namespace quorvane::core::document
