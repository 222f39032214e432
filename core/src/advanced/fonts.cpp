#include "core/src/advanced/fonts.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace quorvane::core::advanced {

namespace {

constexpr std::array<std::string_view, 3> simple_subtypes = {"Type1", "MMType1", "TrueType"};
constexpr std::array<std::string_view, 3> font_file_keys = {"FontFile", "FontFile2", "FontFile3"};
constexpr std::array<std::string_view, 3> symbol_names = {"symbol", "dingbat", "wingding"};
constexpr std::int64_t symbolic_flag = 4;

const pdf::Object* follow(const pdf::Document& document, const pdf::Object* object) {
    if (object == nullptr) {
        return nullptr;
    }
    auto resolved = document.dereference(*object);
    return resolved ? resolved->object : nullptr;
}

std::string_view
name_entry(const pdf::Document& document, const pdf::Dictionary& dict, std::string_view key) {
    const pdf::Object* value = follow(document, dict.get(key));
    if (value == nullptr) {
        return {};
    }
    auto name = value->as_name();
    return name ? *name : std::string_view{};
}

const pdf::Dictionary* descriptor_of(const pdf::Document& document, const pdf::Dictionary& font) {
    const pdf::Object* value = follow(document, font.get("FontDescriptor"));
    if (value == nullptr) {
        return nullptr;
    }
    auto dict = value->as_dict();
    return dict ? *dict : nullptr;
}

bool is_simple_font(const pdf::Document& document, const pdf::Dictionary& dict) {
    const std::string_view type = name_entry(document, dict, "Type");
    if (!type.empty() && type != "Font") {
        return false;
    }
    const std::string_view subtype = name_entry(document, dict, "Subtype");
    return std::find(simple_subtypes.begin(), simple_subtypes.end(), subtype) !=
           simple_subtypes.end();
}

} // namespace

std::vector<DocumentFont> list_document_fonts(const pdf::Document& document) {
    std::vector<DocumentFont> fonts;
    for (const auto& [id, object] : document.objects) {
        auto dict = object.as_dict();
        if (!dict || !is_simple_font(document, **dict)) {
            continue;
        }
        const pdf::Dictionary* descriptor = descriptor_of(document, **dict);
        const bool has_program =
            descriptor != nullptr &&
            std::any_of(font_file_keys.begin(), font_file_keys.end(), [&](std::string_view key) {
                return descriptor->has(key);
            });
        fonts.push_back(DocumentFont{id, !has_program});
    }
    return fonts;
}

std::vector<pdf::ObjectId> list_embeddable_fonts(const pdf::Document& document) {
    std::vector<pdf::ObjectId> embeddable;
    for (const DocumentFont& font : list_document_fonts(document)) {
        if (!font.lacks_program) {
            continue;
        }
        const pdf::Dictionary& dict = **document.find(font.id)->as_dict();
        std::string base(name_entry(document, dict, "BaseFont"));
        std::transform(base.begin(), base.end(), base.begin(), [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        });
        if (std::any_of(symbol_names.begin(), symbol_names.end(), [&](std::string_view n) {
                return base.contains(n);
            })) {
            continue;
        }
        const pdf::Dictionary* descriptor = descriptor_of(document, dict);
        std::int64_t flags = 0;
        if (descriptor != nullptr) {
            const pdf::Object* value = follow(document, descriptor->get("Flags"));
            if (value != nullptr && value->as_integer()) {
                flags = *value->as_integer();
            }
        }
        const bool symbolic = (flags & symbolic_flag) != 0;
        if (symbolic && !dict.has("Encoding") &&
            name_entry(document, dict, "Subtype") != "TrueType") {
            continue;
        }
        embeddable.push_back(font.id);
    }
    return embeddable;
}

} // namespace quorvane::core::advanced
