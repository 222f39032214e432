#include "core/src/text_edit/fonts/font_dict.hpp"

#include "core/src/pdf/filters.hpp"

#include <cmath>
#include <limits>

namespace quorvane::core::text_edit::fonts {

const pdf::Object* resolve_font_object(const pdf::Document& document, const pdf::Object* object) {
    if (object == nullptr) {
        return nullptr;
    }
    auto resolved = document.dereference(*object);
    return resolved ? resolved->object : nullptr;
}

const pdf::Object*
dict_entry(const pdf::Document& document, const pdf::Dictionary& dictionary, std::string_view key) {
    return resolve_font_object(document, dictionary.get(key));
}

std::optional<float> finite_number(const pdf::Object* object) {
    if (object == nullptr) {
        return std::nullopt;
    }
    const auto number = object->as_number();
    if (!number || !std::isfinite(*number)) {
        return std::nullopt;
    }
    return *number;
}

std::int64_t saturating_integer(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= 9.2233720368547758e18f) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (value <= -9.2233720368547758e18f) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(value);
}

std::optional<float> dict_entry_deref_checked(
    const pdf::Document& document, const pdf::Dictionary& dictionary, std::string_view key) {
    return finite_number(dict_entry(document, dictionary, key));
}

const pdf::Stream* dict_stream_entry(
    const pdf::Document& document, const pdf::Dictionary& dictionary, std::string_view key) {
    const pdf::Object* value = dict_entry(document, dictionary, key);
    if (value == nullptr) {
        return nullptr;
    }
    const auto stream = value->as_stream();
    return stream ? *stream : nullptr;
}

std::optional<std::string_view> dict_name_entry(
    const pdf::Document& document, const pdf::Dictionary& dictionary, std::string_view key) {
    const pdf::Object* value = dict_entry(document, dictionary, key);
    if (value == nullptr) {
        return std::nullopt;
    }
    const auto name = value->as_name();
    if (!name) {
        return std::nullopt;
    }
    return *name;
}

const pdf::Dictionary* dict_or_stream_dict_entry(
    const pdf::Document& document, const pdf::Dictionary& dictionary, std::string_view key) {
    const pdf::Object* value = dict_entry(document, dictionary, key);
    if (value == nullptr) {
        return nullptr;
    }
    if (const auto dict = value->as_dict()) {
        return *dict;
    }
    if (const auto stream = value->as_stream()) {
        return &(*stream)->dict;
    }
    return nullptr;
}

const pdf::Array* dict_array_entry(
    const pdf::Document& document, const pdf::Dictionary& dictionary, std::string_view key) {
    const pdf::Object* value = dict_entry(document, dictionary, key);
    if (value == nullptr) {
        return nullptr;
    }
    const auto array = value->as_array();
    return array ? *array : nullptr;
}

std::optional<std::string>
decode_font_stream(const pdf::Document& document, const pdf::Stream& stream) {
    auto decoded = pdf::decode_stream(document, stream, font_stream_cap);
    if (!decoded) {
        return std::nullopt;
    }
    return std::move(*decoded);
}

} // namespace quorvane::core::text_edit::fonts
