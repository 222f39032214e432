#include "core/src/document/form_fields.hpp"

#include "core/src/annotations/read.hpp"
#include "core/src/document/field_values.hpp"
#include "core/src/document/page_caches/page_boxes.hpp"
#include "core/src/engine/page_queries.hpp"
#include "core/src/form_write/button_state.hpp"
#include "core/src/object_io/cached_view.hpp"
#include "core/src/reduce/page_attributes.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quorvane::core::document {

namespace {

constexpr std::int64_t annotation_flag_hidden = 0x2;
constexpr std::int64_t annotation_flag_print = 0x4;
constexpr std::int64_t annotation_flag_no_view = 0x20;

// What a page contributes to the placement of its widgets.
struct PageFrame {
    page_caches::PageBox media{0, 0, 612, 792}; // a page without a usable box is US Letter
    std::uint8_t quarter_turns = 0;
    float unit = 1.0F;
};

std::optional<float> number(const pdf::Document& document, const pdf::Object* object) {
    if (object == nullptr) {
        return std::nullopt;
    }
    auto resolved = document.dereference(*object);
    if (!resolved) {
        return std::nullopt;
    }
    if (auto integer = resolved->object->as_integer()) {
        return static_cast<float>(*integer);
    }
    if (auto real = resolved->object->as_number()) {
        return static_cast<float>(*real);
    }
    return std::nullopt;
}

PageFrame page_frame(
    const pdf::Document& document, const forms::AcroFieldTree& tree, std::uint64_t page, std::span<const float> units) {
    PageFrame frame;
    if (page < units.size() && std::isfinite(units[page]) && units[page] > 0) {
        frame.unit = units[page];
    }
    if (page >= tree.page_ids.size()) {
        return frame;
    }
    auto dict = document.get_dictionary(tree.page_ids[page]);
    if (!dict) {
        return frame;
    }
    if (const pdf::Object* box = reduce::get_inherited_page_attribute(document, **dict, "MediaBox")) {
        auto resolved = document.dereference(*box);
        if (resolved) {
            if (auto array = resolved->object->as_array(); array && (*array)->items.size() == 4) {
                std::array<float, 4> v{};
                bool complete = true;
                for (std::size_t i = 0; i < 4; ++i) {
                    const auto n = number(document, &(*array)->items[i]);
                    complete = complete && n && std::isfinite(*n);
                    v[i] = n.value_or(0);
                }
                const page_caches::PageBox read{
                    std::min(v[0], v[2]), std::min(v[1], v[3]), std::max(v[0], v[2]), std::max(v[1], v[3])};
                if (complete && read.width() > 0 && read.height() > 0) {
                    frame.media = read;
                }
            }
        }
    }
    if (const auto degrees = number(document, reduce::get_inherited_page_attribute(document, **dict, "Rotate"))) {
        const auto turns = static_cast<std::int64_t>(std::lround(*degrees / 90.0F));
        frame.quarter_turns = static_cast<std::uint8_t>(((turns % 4) + 4) % 4);
    }
    return frame;
}

std::int64_t annotation_flags(const pdf::Dictionary& widget) {
    const pdf::Object* flags = widget.get("F");
    if (flags == nullptr) {
        return 0;
    }
    return flags->as_integer().value_or(0);
}

// The /TU of the field's own dictionary, else of its first widget.
std::string tooltip_of(const pdf::Document& document, const forms::AcroField& field) {
    std::vector<pdf::ObjectId> holders;
    if (field.own_id) {
        holders.push_back(*field.own_id);
    }
    if (!field.widgets.empty()) {
        holders.push_back(field.widgets.front().id);
    }
    for (const pdf::ObjectId id : holders) {
        auto dict = document.get_dictionary(id);
        if (!dict) {
            continue;
        }
        if (const pdf::Object* tu = (*dict)->get("TU")) {
            if (auto text = forms::resolve_pdf_text_string(document, *tu)) {
                return *text;
            }
        }
    }
    return {};
}

forms::FormFieldValue default_value_of(const pdf::Document& document, const forms::AcroField& field) {
    forms::AcroField defaults = field;
    defaults.own_id.reset();
    defaults.value = field.default_value;
    return read_field_value(document, defaults);
}

} // namespace

std::optional<std::uint8_t> form_field_kind(const forms::AcroField& field) {
    if (field.field_type == "Tx") {
        if ((field.flags & forms::field_flag_password) != 0) {
            return forms::password_field_kind;
        }
        return (field.flags & forms::field_flag_multiline) != 0 ? forms::multiline_field_kind
                                                                : forms::text_field_kind;
    }
    if (field.field_type == "Btn") {
        if ((field.flags & forms::field_flag_push_button) != 0) {
            return forms::push_button_field_kind;
        }
        return (field.flags & forms::field_flag_radio) != 0 ? forms::radio_field_kind
                                                            : forms::checkbox_field_kind;
    }
    if (field.field_type == "Ch") {
        return (field.flags & forms::field_flag_combo) != 0 ? forms::dropdown_field_kind
                                                            : forms::listbox_field_kind;
    }
    if (field.field_type == "Sig") {
        return forms::signature_field_kind;
    }
    return std::nullopt;
}

std::optional<forms::FormFieldInfo> form_field_info(
    const pdf::Document& document,
    const forms::AcroFieldTree& tree,
    const forms::AcroField& field,
    std::span<const float> user_units) {
    const std::optional<std::uint8_t> kind = form_field_kind(field);
    if (!kind) {
        return std::nullopt;
    }
    forms::FormFieldInfo info;
    info.full_name = field.full_name;
    info.kind = *kind;
    info.read_only = (field.flags & forms::field_flag_read_only) != 0;
    info.required = (field.flags & forms::field_flag_required) != 0;
    info.value = read_field_value(document, field);
    info.tooltip = tooltip_of(document, field);
    info.default_value = default_value_of(document, field);
    const bool button = *kind == forms::checkbox_field_kind || *kind == forms::radio_field_kind;
    for (const forms::AcroWidget& widget : field.widgets) {
        if (!widget.page) {
            continue;
        }
        auto dict = document.get_dictionary(widget.id);
        if (!dict) {
            continue;
        }
        forms::FieldWidgetInfo placed;
        placed.page = *widget.page;
        if (const auto rect = annotations::annotation_rect(document, **dict)) {
            const PageFrame frame = page_frame(document, tree, *widget.page, user_units);
            const page_caches::PageBox shown = page_caches::own_to_displayed(
                {(*rect)[0], (*rect)[1], (*rect)[2], (*rect)[3]}, frame.media, frame.quarter_turns, frame.unit);
            placed.rect = {shown.x0, shown.y0, shown.x1, shown.y1};
        }
        const std::int64_t flags = annotation_flags(**dict);
        placed.hidden = (flags & (annotation_flag_hidden | annotation_flag_no_view)) != 0;
        placed.no_print = (flags & annotation_flag_print) == 0;
        if (button) {
            placed.on_state = form_write::button_on_state_name(document, widget.id);
        }
        info.widgets.push_back(std::move(placed));
    }
    return info;
}

std::vector<forms::FormFieldInfo>
form_field_infos(const pdf::Document& document, std::span<const float> user_units) {
    const forms::AcroFieldTree tree = forms::load_form_field_tree(document);
    std::vector<forms::FormFieldInfo> fields;
    fields.reserve(tree.fields.size());
    for (const forms::AcroField& field : tree.fields) {
        if (auto info = form_field_info(document, tree, field, user_units)) {
            fields.push_back(std::move(*info));
        }
    }
    return fields;
}

std::expected<forms::FormFieldInfo, error::CoreError> form_field_by_name(
    const pdf::Document& document, std::string_view full_name, std::span<const float> user_units) {
    const forms::AcroFieldTree tree = forms::load_form_field_tree(document);
    for (const forms::AcroField& field : tree.fields) {
        if (field.full_name != full_name) {
            continue;
        }
        if (auto info = form_field_info(document, tree, field, user_units)) {
            return std::move(*info);
        }
    }
    return std::unexpected(error::CoreError{error::FieldNotFound{std::string(full_name)}});
}

namespace {

std::vector<float> user_units_of(const OpenDocument& document, std::size_t pages) {
    std::vector<float> units(pages, 1.0F);
    for (std::size_t i = 0; i < pages; ++i) {
        units[i] = engine::page_user_unit(document, i);
    }
    return units;
}

} // namespace

std::expected<std::vector<forms::FormFieldInfo>, error::CoreError>
list_form_fields(const OpenDocument& document) {
    // The page units take the engine lock, which comes after the view's
    // mutex in the lock order.
    using Fields = std::expected<std::vector<forms::FormFieldInfo>, error::CoreError>;
    auto read = object_io::with_object_level_view(document, [&](object_io::ObjectLevelView& view) -> Fields {
        if (auto sound = object_io::require_sound_view(view); !sound) {
            return std::unexpected(std::move(sound.error()));
        }
        return form_field_infos(view.document, user_units_of(document, view.page_ids.size()));
    });
    if (!read) {
        return std::unexpected(std::move(read.error()));
    }
    return std::move(*read);
}

std::expected<forms::FormFieldInfo, error::CoreError>
read_form_field_info(const OpenDocument& document, std::string_view full_name) {
    auto fields = list_form_fields(document);
    if (!fields) {
        return std::unexpected(std::move(fields.error()));
    }
    const auto found = std::ranges::find(*fields, full_name, &forms::FormFieldInfo::full_name);
    if (found == fields->end()) {
        return std::unexpected(error::CoreError{error::FieldNotFound{std::string(full_name)}});
    }
    return std::move(*found);
}

} // namespace quorvane::core::document
