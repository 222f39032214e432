#include "core/src/form_write/appearance_objects.hpp"

#include <cmath>

namespace quorvane::core::form_write {

namespace {

pdf::Array integers(std::initializer_list<int> values) {
    pdf::Array array;
    for (const int v : values) {
        array.items.emplace_back(std::int64_t{v});
    }
    return array;
}

} // namespace

std::optional<float> number_of(const pdf::Document& document, const pdf::Object* object) {
    if (object == nullptr) {
        return std::nullopt;
    }
    auto resolved = document.dereference(*object);
    if (!resolved) {
        return std::nullopt;
    }
    auto number = resolved->object->as_number();
    if (!number || !std::isfinite(*number)) {
        return std::nullopt;
    }
    return *number;
}

std::uint32_t write_appearance_xobject(
    pdf::Document& document,
    const WidgetBox& box,
    std::string content,
    const ResourcePairs& fonts,
    const ResourcePairs& xobjects) {
    pdf::Dictionary dict;
    dict.set("Type", pdf::Name{"XObject"});
    dict.set("Subtype", pdf::Name{"Form"});
    pdf::Array bbox = integers({0, 0});
    bbox.items.emplace_back(box.width);
    bbox.items.emplace_back(box.height);
    dict.set("BBox", std::move(bbox));
    switch (box.rotation) {
    case 90:
        dict.set("Matrix", integers({0, 1, -1, 0, 0, 0}));
        break;
    case 180:
        dict.set("Matrix", integers({-1, 0, 0, -1, 0, 0}));
        break;
    case 270:
        dict.set("Matrix", integers({0, -1, 1, 0, 0, 0}));
        break;
    default:
        break;
    }
    pdf::Dictionary resources;
    for (const auto& [key, pairs] : {std::pair{"Font", &fonts}, std::pair{"XObject", &xobjects}}) {
        if (pairs->empty()) {
            continue;
        }
        pdf::Dictionary entries;
        for (const auto& [name, object] : *pairs) {
            entries.set(name, object);
        }
        resources.set(key, std::move(entries));
    }
    dict.set("Resources", std::move(resources));
    return document.add_object(pdf::Stream::with_content(std::move(dict), std::move(content)))
        .number;
}

const pdf::Dictionary*
widget_characteristics_dict(const pdf::Document& document, const pdf::Dictionary& widget) {
    const pdf::Object* mk = widget.get("MK");
    if (mk == nullptr) {
        return nullptr;
    }
    auto resolved = document.dereference(*mk);
    if (!resolved) {
        return nullptr;
    }
    auto dict = resolved->object->as_dict();
    return dict ? *dict : nullptr;
}

std::optional<std::vector<float>>
mk_colour_array(const pdf::Document& document, const pdf::Dictionary* mk, std::string_view key) {
    if (mk == nullptr) {
        return std::nullopt;
    }
    const pdf::Object* entry = mk->get(key);
    if (entry == nullptr) {
        return std::nullopt;
    }
    auto resolved = document.dereference(*entry);
    if (!resolved) {
        return std::nullopt;
    }
    auto array = resolved->object->as_array();
    if (!array) {
        return std::nullopt;
    }
    std::vector<float> components;
    for (const pdf::Object& item : (*array)->items) {
        if (auto number = number_of(document, &item)) {
            components.push_back(*number);
        }
    }
    return components;
}

std::optional<float>
widget_border_width(const pdf::Document& document, const pdf::Dictionary& widget) {
    if (const pdf::Object* bs = widget.get("BS")) {
        auto resolved = document.dereference(*bs);
        if (resolved) {
            if (auto dict = resolved->object->as_dict()) {
                if (auto width = number_of(document, (*dict)->get("W"))) {
                    return width;
                }
            }
        }
    }
    if (const pdf::Object* border = widget.get("Border")) {
        auto resolved = document.dereference(*border);
        if (resolved) {
            if (auto array = resolved->object->as_array(); array && (*array)->items.size() > 2) {
                return number_of(document, &(*array)->items[2]);
            }
        }
    }
    return std::nullopt;
}

std::string widget_default_appearance(
    const pdf::Document& document, const pdf::Dictionary& widget, const forms::AcroField& field) {
    if (const pdf::Object* da = widget.get("DA")) {
        if (auto text = forms::resolve_pdf_text_string(document, *da)) {
            return *text;
        }
    }
    if (field.default_appearance) {
        return *field.default_appearance;
    }
    return "/Helv 0 Tf 0 g";
}

} // namespace quorvane::core::form_write
