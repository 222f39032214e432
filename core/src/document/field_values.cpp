#include "core/src/document/field_values.hpp"

#include "core/src/error/problems.hpp"
#include "core/src/object_io/object_error.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <utility>

namespace quorvane::core::document {

namespace {

using forms::FieldCheck;
using forms::FieldChoice;
using forms::FieldText;
using forms::FieldTexts;
using forms::NoFieldValue;

std::string normalize_line_breaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out.push_back('\n');
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// An element of a choice value as text: strings and names decoded, numbers
// written out, anything else none.
std::optional<std::string> element_text(const pdf::Document& document, const pdf::Object& element) {
    if (auto text = forms::resolve_pdf_text_string(document, element)) {
        return text;
    }
    auto resolved = document.dereference(element);
    if (!resolved) {
        return std::nullopt;
    }
    if (auto integer = resolved->object->as_integer()) {
        return fmt::format("{}", *integer);
    }
    if (auto number = resolved->object->as_number()) {
        return error::float_text(*number);
    }
    if (auto flag = resolved->object->as_bool()) {
        return *flag ? "true" : "false";
    }
    return std::nullopt;
}

std::optional<std::string_view> name_of(const std::optional<pdf::Object>& value) {
    if (!value) {
        return std::nullopt;
    }
    auto name = value->as_name();
    return name ? std::optional<std::string_view>(*name) : std::nullopt;
}

// Sorted by character for the search.
constexpr std::array<std::pair<char32_t, std::uint8_t>, 27> winansi_extras = {{
    {0x0152, 0x8C}, {0x0153, 0x9C}, {0x0160, 0x8A}, {0x0161, 0x9A}, {0x0178, 0x9F}, {0x017D, 0x8E},
    {0x017E, 0x9E}, {0x0192, 0x83}, {0x02C6, 0x88}, {0x02DC, 0x98}, {0x2013, 0x96}, {0x2014, 0x97},
    {0x2018, 0x91}, {0x2019, 0x92}, {0x201A, 0x82}, {0x201C, 0x93}, {0x201D, 0x94}, {0x201E, 0x84},
    {0x2020, 0x86}, {0x2021, 0x87}, {0x2022, 0x95}, {0x2026, 0x85}, {0x2030, 0x89}, {0x2039, 0x8B},
    {0x203A, 0x9B}, {0x20AC, 0x80}, {0x2122, 0x99},
}};

} // namespace

forms::FormFieldValue
read_field_value(const pdf::Document& document, const forms::AcroField& field) {
    std::optional<pdf::Object> value = field.value;
    if (field.own_id) {
        value.reset();
        if (auto dict = document.get_dictionary(*field.own_id)) {
            if (const pdf::Object* v = (*dict)->get("V")) {
                auto resolved = document.dereference(*v);
                value = resolved ? *resolved->object : *v;
            }
        }
    }
    if (field.field_type == "Btn") {
        if ((field.flags & forms::field_flag_push_button) != 0) {
            return NoFieldValue{};
        }
        const std::optional<std::string_view> state = name_of(value);
        if ((field.flags & forms::field_flag_radio) != 0) {
            if (!state || *state == "Off") {
                return FieldChoice{};
            }
            return FieldChoice{std::string(*state)};
        }
        return FieldCheck{static_cast<std::uint8_t>(state && *state != "Off" ? 1 : 0)};
    }
    if (field.field_type == "Ch") {
        FieldTexts texts;
        if (!value) {
            return texts;
        }
        if (auto array = value->as_array()) {
            for (const pdf::Object& element : (*array)->items) {
                if (auto text = element_text(document, element)) {
                    texts.texts.push_back(std::move(*text));
                }
            }
        } else if (auto text = forms::resolve_pdf_text_string(document, *value)) {
            texts.texts.push_back(std::move(*text));
        }
        return texts;
    }
    if (field.field_type == "Tx") {
        std::string text;
        if (value) {
            const pdf::Object* shown = &*value;
            if (auto array = value->as_array()) {
                shown = (*array)->items.empty() ? nullptr : &(*array)->items.front();
            }
            if (shown != nullptr) {
                text = forms::resolve_pdf_text_string(document, *shown).value_or("");
            }
        }
        return FieldText{normalize_line_breaks(text)};
    }
    return NoFieldValue{};
}

std::string field_value_display_texts(
    std::span<const forms::FieldOption> options, const forms::FormFieldValue& value) {
    if (const auto* text = std::get_if<FieldText>(&value)) {
        return text->text;
    }
    const auto* list = std::get_if<FieldTexts>(&value);
    if (list == nullptr) {
        return {};
    }
    std::string out;
    for (std::size_t i = 0; i < list->texts.size(); ++i) {
        const std::string& entry = list->texts[i];
        const auto option =
            std::find_if(options.begin(), options.end(), [&](const forms::FieldOption& o) {
                return o.export_value == entry;
            });
        if (i > 0) {
            out += ", ";
        }
        out += option != options.end() ? option->label : entry;
    }
    return out;
}

std::optional<std::uint8_t> winansi_byte_for_char(char32_t c) {
    if ((c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFF)) {
        return static_cast<std::uint8_t>(c);
    }
    if (c == 0x09 || c == 0x2009 || c == 0x202F) {
        return std::uint8_t{0x20};
    }
    const auto it = std::lower_bound(
        winansi_extras.begin(), winansi_extras.end(), c, [](const auto& entry, char32_t key) {
            return entry.first < key;
        });
    if (it != winansi_extras.end() && it->first == c) {
        return it->second;
    }
    return std::nullopt;
}

bool widget_lacks_normal_appearance(const pdf::Document& document, pdf::ObjectId widget) {
    auto dict = document.get_dictionary(widget);
    if (!dict) {
        return true;
    }
    const pdf::Object* ap = (*dict)->get("AP");
    if (ap == nullptr) {
        return true;
    }
    auto resolved = document.dereference(*ap);
    if (!resolved) {
        return true;
    }
    auto ap_dict = resolved->object->as_dict();
    return !ap_dict || !(*ap_dict)->has("N");
}

std::expected<pdf::Dictionary*, error::CoreError>
acroform_dictionary_mut(pdf::Document& document, std::optional<pdf::ObjectId> acroform_ref) {
    if (acroform_ref) {
        auto dict = document.get_dictionary_mut(*acroform_ref);
        if (!dict) {
            return std::unexpected(error::core_error_damaged_structure("/AcroForm illisible"));
        }
        return *dict;
    }
    const pdf::Object* root = document.trailer.get("Root");
    auto root_id = root != nullptr ? root->as_reference()
                                   : std::expected<pdf::ObjectId, pdf::ObjectError>(
                                         std::unexpected(pdf::ObjectError::missing_key("Root")));
    if (!root_id) {
        return std::unexpected(error::core_error_damaged_structure("catalogue illisible"));
    }
    auto catalog = document.get_dictionary_mut(*root_id);
    if (!catalog) {
        return std::unexpected(error::core_error_damaged_structure("catalogue illisible"));
    }
    auto entry = (*catalog)->require("AcroForm");
    if (!entry) {
        return std::unexpected(object_io::core_error_from_object_error(entry.error()));
    }
    pdf::Object* acroform = (*catalog)->get_mut("AcroForm");
    auto dict = acroform->as_dict_mut();
    if (!dict) {
        return std::unexpected(object_io::core_error_from_object_error(dict.error()));
    }
    return *dict;
}

} // namespace quorvane::core::document
