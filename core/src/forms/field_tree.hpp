// The form field tree read straight from the object level: the walk of the
// catalog's /AcroForm /Fields and the /Kids below, with the inheritable field
// attributes carried down, full names built from the partial names, and
// every widget tied to the page that lists it. Only terminal fields (those
// that hold a value) are listed, in document order. The walk never fails: a
// damaged or odd structure loses the affected field or attribute.
#pragma once

#include "core/src/pdf/document.hpp"
#include "core/src/pdf/object.hpp"
#include "core/src/pdf/object_id.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::core::forms {

// Field levels deeper than this (top-level fields are depth 0) are ignored
// with everything below them.
inline constexpr std::uint32_t max_field_depth = 32;

struct FieldOption {
    std::string label{};        // shown
    std::string export_value{}; // what selecting it gives the field
    friend bool operator==(const FieldOption&, const FieldOption&) = default;
};

struct AcroWidget {
    std::optional<std::uint64_t> page{}; // 0-based; absent when not found
    pdf::ObjectId id{};
    friend bool operator==(const AcroWidget&, const AcroWidget&) = default;
};

// One terminal field.
struct AcroField {
    std::optional<std::uint64_t> max_length{};
    std::optional<pdf::Object> value{};         // inherited /V, reference followed
    std::optional<pdf::Object> default_value{}; // inherited /DV
    std::string full_name{};
    std::string field_type{}; // /FT: "Tx", "Btn", "Ch", "Sig"; empty when unset
    std::vector<FieldOption> options{};
    std::vector<AcroWidget> widgets{};
    std::optional<std::string> default_appearance{}; // /DA, else the /AcroForm's
    std::int64_t flags = 0;                          // /Ff
    std::int64_t quadding = 0;                       // /Q, else the /AcroForm's
    std::optional<pdf::ObjectId> own_id{};           // reached through a reference
    std::optional<pdf::ObjectId> parent_id{};        // the parent field's own id
};

struct AcroFieldTree {
    std::vector<AcroField> fields{};
    std::vector<pdf::ObjectId> page_ids{}; // page order
    // The /AcroForm object when the catalog refers to it; absent when the
    // catalog holds it directly or has none.
    std::optional<pdf::ObjectId> acroform_ref{};
};

// Reads the tree. Never fails.
AcroFieldTree load_form_field_tree(const pdf::Document& document);

// The text of an object, a reference followed: a name's bytes as UTF-8
// (invalid sequences become U+FFFD); a string decoded as a PDF text string
// (UTF-16BE after FE FF, UTF-8 after EF BB BF, else PDFDocEncoding); none for
// every other object.
std::optional<std::string>
resolve_pdf_text_string(const pdf::Document& document, const pdf::Object& object);

// Field flags (/Ff) the readers test.
inline constexpr std::int64_t field_flag_multiline = 0x1000; // bit 13
inline constexpr std::int64_t field_flag_password = 0x2000;  // bit 14
inline constexpr std::int64_t field_flag_no_toggle_off = 0x4000;
inline constexpr std::int64_t field_flag_radio = 0x8000;        // bit 16
inline constexpr std::int64_t field_flag_push_button = 0x10000; // bit 17
inline constexpr std::int64_t field_flag_combo = 0x20000;       // bit 18
inline constexpr std::int64_t field_flag_read_only = 0x1;       // bit 1
inline constexpr std::int64_t field_flag_required = 0x2;        // bit 2
inline constexpr std::int64_t field_flag_edit = 0x40000;        // bit 19: a combo box takes typed text
inline constexpr std::int64_t field_flag_multi_select = 0x200000; // bit 22

} // namespace quorvane::core::forms
