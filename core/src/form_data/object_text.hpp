// A small reader of PDF object syntax over a byte buffer: one direct object,
// or an indirect reference inside arrays and dictionaries, read from a
// position that moves past it. It knows nothing of files, cross-reference
// tables, streams or encryption; form data files and the readers of saved
// objects drive it. Nesting deeper than 64 levels is refused.
#pragma once

#include "core/src/error/core_error.hpp"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace quorvane::core::form_data {

inline constexpr int max_object_text_depth = 64;

struct PdfTextCursor {
    std::span<const std::uint8_t> input{}; // borrowed: the caller keeps the bytes alive
    std::size_t position = 0;
};

struct PdfTextObject;

struct PdfTextNull {
    friend bool operator==(const PdfTextNull&, const PdfTextNull&) = default;
};
struct PdfTextBool {
    std::uint8_t value = 0;
    friend bool operator==(const PdfTextBool&, const PdfTextBool&) = default;
};
struct PdfTextNumber {
    double value = 0; // always finite
    friend bool operator==(const PdfTextNumber&, const PdfTextNumber&) = default;
};
struct PdfTextString {
    std::string bytes{};
    friend bool operator==(const PdfTextString&, const PdfTextString&) = default;
};
struct PdfTextName {
    std::string bytes{}; // without the slash, # escapes decoded
    friend bool operator==(const PdfTextName&, const PdfTextName&) = default;
};
struct PdfTextArray {
    std::vector<PdfTextObject> items;
    friend bool operator==(const PdfTextArray&, const PdfTextArray&);
};
// A repeated key adds a second pair; lookups take the last.
struct PdfTextDictionary {
    std::vector<std::pair<std::string, PdfTextObject>> entries;
    [[nodiscard]] const PdfTextObject* find(std::string_view key) const;
    friend bool operator==(const PdfTextDictionary&, const PdfTextDictionary&);
};
struct PdfTextReference {
    std::uint32_t number = 0;
    std::uint16_t generation = 0;
    friend bool operator==(const PdfTextReference&, const PdfTextReference&) = default;
};

struct PdfTextObject {
    std::variant<
        PdfTextNull,
        PdfTextBool,
        PdfTextNumber,
        PdfTextString,
        PdfTextName,
        PdfTextArray,
        PdfTextDictionary,
        PdfTextReference>
        value{};
    friend bool operator==(const PdfTextObject&, const PdfTextObject&) = default;
};

// One direct object at the cursor (no reference at this level); the
// top-level call passes depth 0. Every failure is InvalidParameter
// "fichier FDF illisible : {message}".
std::expected<PdfTextObject, error::CoreError>
parse_pdf_object_text(PdfTextCursor& cursor, int depth);

// An array element or dictionary value: a reference "N G R" when the bytes
// hold one, else a direct object.
std::expected<PdfTextObject, error::CoreError>
parse_pdf_value_or_reference(PdfTextCursor& cursor, int depth);

// Skips white space and comments, then reads 1 to 10 decimal digits. On a
// failure the cursor stands after what was skipped.
std::pair<bool, std::uint64_t> read_pdf_unsigned_token(PdfTextCursor& cursor);

// True, with the cursor past the word, when the bytes at the cursor are
// `word` followed by the end, white space or a delimiter.
bool match_pdf_keyword(PdfTextCursor& cursor, std::string_view word);

} // namespace quorvane::core::form_data
