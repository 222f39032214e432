#include "core/src/document/field_objects.hpp"

#include "core/src/document/field_values.hpp"
#include "core/src/document/signatures/reload.hpp"
#include "core/src/form_write/appearance_objects.hpp"
#include "core/src/form_write/content_operators.hpp"
#include "core/src/form_write/widget_content.hpp"
#include "core/src/object_io/object_error.hpp"
#include "core/src/reduce/page_attributes.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace quorvane::core::document {

namespace {

std::optional<page_caches::PageBox> box_of(const pdf::Document& document, const pdf::Object* object) {
    if (object == nullptr) {
        return std::nullopt;
    }
    auto resolved = document.dereference(*object);
    if (!resolved) {
        return std::nullopt;
    }
    auto array = resolved->object->as_array();
    if (!array || (*array)->items.size() != 4) {
        return std::nullopt;
    }
    std::array<float, 4> v{};
    for (std::size_t i = 0; i < 4; ++i) {
        auto number = form_write::number_of(document, &(*array)->items[i]);
        if (!number || !std::isfinite(*number)) {
            return std::nullopt;
        }
        v[i] = *number;
    }
    return page_caches::PageBox{
        std::min(v[0], v[2]), std::min(v[1], v[3]), std::max(v[0], v[2]), std::max(v[1], v[3])};
}

pdf::Dictionary helvetica_font() {
    pdf::Dictionary font;
    font.set("Type", pdf::Name{"Font"});
    font.set("Subtype", pdf::Name{"Type1"});
    font.set("BaseFont", pdf::Name{"Helvetica"});
    font.set("Encoding", pdf::Name{"WinAnsiEncoding"});
    return font;
}

// The dictionary under `key` of `dict` for writing (a reference followed),
// created directly when absent; null when it is something else.
pdf::Dictionary* writable_sub_dictionary(pdf::Document& document, pdf::Dictionary& dict, std::string_view key) {
    pdf::Object* entry = dict.get_mut(key);
    if (entry == nullptr) {
        dict.set(std::string(key), pdf::Dictionary{});
        return *dict.get_mut(key)->as_dict_mut();
    }
    if (auto id = entry->as_reference()) {
        pdf::Object* target = document.find_mut(*id);
        if (target == nullptr) {
            return nullptr;
        }
        auto sub = target->as_dict_mut();
        return sub ? *sub : nullptr;
    }
    auto sub = entry->as_dict_mut();
    return sub ? *sub : nullptr;
}

pdf::Array colour(std::initializer_list<float> components) {
    pdf::Array array;
    for (const float c : components) {
        array.items.emplace_back(c);
    }
    return array;
}

} // namespace

FieldPageFrame read_page_frame(const pdf::Document& document, pdf::ObjectId page) {
    FieldPageFrame frame;
    auto dict = document.get_dictionary(page);
    if (!dict) {
        return frame;
    }
    if (auto media = box_of(document, reduce::get_inherited_page_attribute(document, **dict, "MediaBox"));
        media && media->width() > 0 && media->height() > 0) {
        frame.media = *media;
    }
    if (auto rotate = form_write::number_of(
            document, reduce::get_inherited_page_attribute(document, **dict, "Rotate"))) {
        const auto degrees = static_cast<std::int64_t>(std::lround(*rotate));
        frame.quarter_turns = static_cast<std::uint8_t>((((degrees / 90) % 4) + 4) % 4);
    }
    if (auto unit = form_write::number_of(document, (*dict)->get("UserUnit")); unit && *unit > 0) {
        frame.user_unit = *unit;
    }
    return frame;
}

page_caches::PageBox page_rect_to_own(const FieldPageFrame& frame, const std::array<float, 4>& rect) {
    const page_caches::PageBox shown{
        std::min(rect[0], rect[2]), std::min(rect[1], rect[3]), std::max(rect[0], rect[2]), std::max(rect[1], rect[3])};
    return page_caches::displayed_to_own(shown, frame.media, frame.quarter_turns, frame.user_unit);
}

std::array<float, 4> own_rect_to_page(const FieldPageFrame& frame, const page_caches::PageBox& own) {
    const page_caches::PageBox shown =
        page_caches::own_to_displayed(own, frame.media, frame.quarter_turns, frame.user_unit);
    return {shown.x0, shown.y0, shown.x1, shown.y1};
}

std::optional<page_caches::PageBox> widget_own_rect(const pdf::Document& document, const pdf::Dictionary& widget) {
    return box_of(document, widget.get("Rect"));
}

pdf::Object rect_array(const page_caches::PageBox& box) {
    return colour({box.x0, box.y0, box.x1, box.y1});
}

const forms::AcroField* find_tree_field(const forms::AcroFieldTree& tree, std::string_view name) {
    const auto it = std::find_if(tree.fields.begin(), tree.fields.end(), [&](const forms::AcroField& field) {
        return field.full_name == name;
    });
    return it == tree.fields.end() ? nullptr : &*it;
}

std::expected<pdf::Array*, error::CoreError>
writable_form_fields(pdf::Document& document, const forms::AcroFieldTree& tree) {
    pdf::Dictionary* form = nullptr;
    if (tree.acroform_ref) {
        auto dict = acroform_dictionary_mut(document, tree.acroform_ref);
        if (!dict) {
            return std::unexpected(std::move(dict.error()));
        }
        form = *dict;
    } else {
        auto dict = signatures::resolve_catalog_entry(document, "AcroForm");
        if (!dict) {
            return std::unexpected(std::move(dict.error()));
        }
        form = *dict;
    }
    if (!form->has("DA")) {
        form->set("DA", pdf::String{"/Helv 0 Tf 0 g"});
    }
    pdf::Dictionary* resources = writable_sub_dictionary(document, *form, "DR");
    if (resources != nullptr) {
        pdf::Dictionary* fonts = writable_sub_dictionary(document, *resources, "Font");
        if (fonts != nullptr && !fonts->has("Helv")) {
            fonts->set("Helv", document.add_object(helvetica_font()));
        }
    }
    pdf::Object* fields = form->get_mut("Fields");
    if (fields == nullptr) {
        form->set("Fields", pdf::Array{});
        return *form->get_mut("Fields")->as_array_mut();
    }
    pdf::Object* target = fields;
    if (auto id = fields->as_reference()) {
        target = document.find_mut(*id);
    }
    if (target != nullptr) {
        if (auto array = target->as_array_mut()) {
            return *array;
        }
    }
    return std::unexpected(error::core_error_damaged_structure("/Fields illisible"));
}

std::expected<pdf::Array*, error::CoreError>
writable_array_entry(pdf::Document& document, pdf::ObjectId owner, std::string_view key, bool create) {
    auto dict = document.get_dictionary_mut(owner);
    if (!dict) {
        return std::unexpected(object_io::core_error_from_object_error(dict.error()));
    }
    pdf::Object* entry = (*dict)->get_mut(key);
    if (entry == nullptr) {
        if (!create) {
            return nullptr;
        }
        (*dict)->set(std::string(key), pdf::Array{});
        return *(*dict)->get_mut(key)->as_array_mut();
    }
    pdf::Object* target = entry;
    if (auto id = entry->as_reference()) {
        target = document.find_mut(*id);
    }
    if (target != nullptr) {
        if (auto array = target->as_array_mut()) {
            return *array;
        }
    }
    return std::unexpected(error::core_error_damaged_structure("/" + std::string(key) + " illisible"));
}

bool remove_reference(pdf::Array& array, pdf::ObjectId target) {
    const auto before = array.items.size();
    std::erase_if(array.items, [&](const pdf::Object& item) {
        auto id = item.as_reference();
        return id && *id == target;
    });
    return array.items.size() != before;
}

void write_created_widget_appearance(
    pdf::Document& document,
    pdf::Dictionary& widget,
    WidgetLook look,
    std::uint8_t quarter_turns,
    std::string_view on_state) {
    const page_caches::PageBox own = widget_own_rect(document, widget).value_or(page_caches::PageBox{});
    form_write::WidgetBox box{
        .rotation = static_cast<std::uint32_t>(quarter_turns % 4) * 90, .width = own.width(), .height = own.height()};
    if (quarter_turns % 2 == 1) {
        std::swap(box.width, box.height);
    }
    form_write::WidgetAppearanceTraits traits{
        .border_colour = std::vector<float>{0.0F},
        .background_colour = std::vector<float>{1.0F},
        .width = box.width,
        .height = box.height,
        .border_width = 1.0F,
        .border_style = form_write::BorderStyleKind::Solid,
    };
    if (look == WidgetLook::Button) {
        traits.background_colour = std::vector<float>{0.75F};
        traits.border_style = form_write::BorderStyleKind::Beveled;
    }
    pdf::Dictionary characteristics;
    characteristics.set("BC", colour({0.0F}));
    characteristics.set("BG", colour({traits.background_colour->front()}));
    if (box.rotation != 0) {
        characteristics.set("R", static_cast<std::int64_t>(box.rotation));
    }
    if (look == WidgetLook::CheckBox) {
        characteristics.set("CA", pdf::String{"4"});
    } else if (look == WidgetLook::Radio) {
        characteristics.set("CA", pdf::String{"l"});
    }
    widget.set("MK", std::move(characteristics));
    pdf::Dictionary border;
    border.set("W", static_cast<std::int64_t>(1));
    border.set("S", pdf::Name{look == WidgetLook::Button ? "B" : "S"});
    widget.set("BS", std::move(border));

    const auto stream = [&](std::string content) {
        return pdf::ObjectId{form_write::write_appearance_xobject(document, box, std::move(content), {}, {}), 0};
    };
    pdf::Dictionary normal_set;
    if (look == WidgetLook::CheckBox || look == WidgetLook::Radio) {
        const bool round = look == WidgetLook::Radio;
        const auto style = round ? form_write::CheckMarkStyle::Circle : form_write::CheckMarkStyle::Check;
        const std::vector<float> ink{0.0F};
        pdf::Dictionary states;
        states.set(std::string(on_state), stream(form_write::build_check_mark_content(traits, style, ink, true, round)));
        states.set("Off", stream(form_write::build_check_mark_content(traits, style, ink, false, round)));
        normal_set.set("N", std::move(states));
        widget.set("AS", pdf::Name{"Off"});
    } else {
        std::string content = "q\n";
        form_write::push_background_and_border(traits, content);
        // The empty marked span is where a text field's value will be drawn.
        content += look == WidgetLook::Box ? "Q\n/Tx BMC\nEMC\n" : "Q\n";
        normal_set.set("N", stream(std::move(content)));
    }
    widget.set("AP", std::move(normal_set));
}

} // namespace quorvane::core::document
