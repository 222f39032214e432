// Reading font dictionaries leniently: every entry follows references, and an
// entry that is missing, unresolvable or of another type counts as absent.
#pragma once

#include "core/src/pdf/document.hpp"
#include "core/src/pdf/object.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::core::text_edit::fonts {

// Font and CMap streams are decoded with this output cap (64 MiB).
inline constexpr std::size_t font_stream_cap = 67'108'864;

// The object behind a value (references followed), or null.
[[nodiscard]] const pdf::Object*
resolve_font_object(const pdf::Document& document, const pdf::Object* object);
[[nodiscard]] const pdf::Object*
dict_entry(const pdf::Document& document, const pdf::Dictionary& dictionary, std::string_view key);

// A finite integer or real as a 32-bit float.
[[nodiscard]] std::optional<float> dict_entry_deref_checked(
    const pdf::Document& document, const pdf::Dictionary& dictionary, std::string_view key);
// The stream of the entry, or null.
[[nodiscard]] const pdf::Stream* dict_stream_entry(
    const pdf::Document& document, const pdf::Dictionary& dictionary, std::string_view key);
// The bytes of a name entry.
[[nodiscard]] std::optional<std::string_view> dict_name_entry(
    const pdf::Document& document, const pdf::Dictionary& dictionary, std::string_view key);
// A dictionary entry, or a stream's dictionary.
[[nodiscard]] const pdf::Dictionary* dict_or_stream_dict_entry(
    const pdf::Document& document, const pdf::Dictionary& dictionary, std::string_view key);
[[nodiscard]] const pdf::Array* dict_array_entry(
    const pdf::Document& document, const pdf::Dictionary& dictionary, std::string_view key);

// The decoded data of a font or CMap stream, capped at font_stream_cap.
[[nodiscard]] std::optional<std::string>
decode_font_stream(const pdf::Document& document, const pdf::Stream& stream);

// A finite number as float; integers truncated toward zero, saturated.
[[nodiscard]] std::optional<float> finite_number(const pdf::Object* object);
[[nodiscard]] std::int64_t saturating_integer(float value);

} // namespace quorvane::core::text_edit::fonts
