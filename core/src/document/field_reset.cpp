#include "core/src/document/field_reset.hpp"

#include "core/src/document/field_values.hpp"
#include "core/src/document/object_edit.hpp"
#include "core/src/form_write/field_appearances.hpp"
#include "core/src/forms/field_tree.hpp"

#include <algorithm>
#include <utility>

namespace quorvane::core::document {

namespace {

bool holds_value(const forms::AcroField& field) {
    if (field.field_type == "Btn") {
        return (field.flags & forms::field_flag_push_button) == 0;
    }
    return field.field_type == "Tx" || field.field_type == "Ch";
}

// The value as compared: an absent one is the empty value of the kind.
pdf::Object effective_value(const forms::AcroField& field, const std::optional<pdf::Object>& value) {
    if (field.field_type == "Btn") {
        if (value && value->as_name()) {
            return *value;
        }
        return pdf::Name{"Off"};
    }
    if (!value) {
        return field.field_type == "Tx" ? pdf::Object{pdf::String{}} : pdf::Object{pdf::Array{}};
    }
    return *value;
}

bool same_value(const pdf::Object& a, const pdf::Object& b) {
    auto sa = a.as_string();
    auto sb = b.as_string();
    if (sa && sb) {
        return (*sa)->bytes == (*sb)->bytes;
    }
    return a == b;
}

// The dictionary under `key` of `dict` (a reference followed); null when
// absent or not a plain dictionary.
const pdf::Dictionary* dictionary_entry(const pdf::Document& document, const pdf::Dictionary* dict, std::string_view key) {
    const pdf::Object* entry = dict != nullptr ? dict->get(key) : nullptr;
    if (entry == nullptr) {
        return nullptr;
    }
    auto resolved = document.dereference(*entry);
    if (!resolved || resolved->object->kind() != pdf::Kind::Dictionary) {
        return nullptr;
    }
    return pdf::dictionary_of(*resolved->object);
}

// The on state `value` when the widget's normal appearances have it, else Off.
std::string shown_state(const pdf::Document& document, pdf::ObjectId widget, const pdf::Object& value) {
    auto name = value.as_name();
    auto dict = document.get_dictionary(widget);
    if (!name || *name == "Off" || !dict) {
        return "Off";
    }
    const pdf::Dictionary* names = dictionary_entry(document, dictionary_entry(document, *dict, "AP"), "N");
    if (names == nullptr || !names->has(*name)) {
        return "Off";
    }
    return std::string(*name);
}

// Writes the field's default value and what shows it; true when the
// program could not draw the text appearance.
std::expected<bool, error::CoreError> reset_field(
    pdf::Document& document,
    const forms::AcroFieldTree& tree,
    const forms::AcroField& field,
    form_write::AppearanceWriterContext& context) {
    auto own = document.get_dictionary_mut(*field.own_id);
    if (!own) {
        return false;
    }
    const bool button = field.field_type == "Btn";
    if (field.default_value) {
        (*own)->set("V", *field.default_value);
    } else if (button) {
        (*own)->set("V", pdf::Name{"Off"});
    } else {
        (*own)->remove("V");
    }
    if (field.field_type == "Ch") {
        (*own)->remove("I");
    }
    if (button) {
        const pdf::Object value = effective_value(field, field.default_value);
        for (const forms::AcroWidget& widget : field.widgets) {
            const std::string state = shown_state(document, widget.id, value);
            if (auto dict = document.get_dictionary_mut(widget.id)) {
                (*dict)->set("AS", pdf::Name{state});
            }
        }
        return false;
    }
    const std::string text = field_value_display_texts(field.options, read_field_value(document, field));
    auto written = form_write::write_field_values_with_appearances(document, tree, field, text, 0, context);
    if (!written) {
        if (written.error().is<error::FontUnavailable>()) {
            return true;
        }
        return std::unexpected(std::move(written.error()));
    }
    return false;
}

} // namespace

bool reset_covers(const std::optional<FormResetRequest>& request, const std::string& full_name) {
    if (!request || request->mode == FormResetRequest::Mode::AllFields) {
        return true;
    }
    const bool listed = std::any_of(request->names.begin(), request->names.end(), [&](const std::string& name) {
        return full_name == name ||
               (full_name.size() > name.size() && full_name.starts_with(name) && full_name[name.size()] == '.');
    });
    return request->mode == FormResetRequest::Mode::OnlyListed ? listed : !listed;
}

std::expected<std::uint64_t, error::CoreError>
reset_form_fields(OpenDocument& document, const std::optional<FormResetRequest>& request) {
    return edit_document_objects(document, [&](ObjectEdit& edit) -> std::expected<std::uint64_t, error::CoreError> {
        const forms::AcroFieldTree tree = forms::load_form_field_tree(edit.document);
        form_write::AppearanceWriterContext context{.fonts = {}, .read_field_value = &read_field_value};
        std::uint64_t written = 0;
        bool readers_draw = false;
        for (const forms::AcroField& field : tree.fields) {
            if (!field.own_id || !holds_value(field) || !reset_covers(request, field.full_name)) {
                continue;
            }
            if (same_value(effective_value(field, field.value), effective_value(field, field.default_value))) {
                continue;
            }
            auto reset = reset_field(edit.document, tree, field, context);
            if (!reset) {
                return std::unexpected(std::move(reset.error()));
            }
            readers_draw = readers_draw || *reset;
            ++written;
        }
        if (readers_draw) {
            auto form = acroform_dictionary_mut(edit.document, tree.acroform_ref);
            if (!form) {
                return std::unexpected(std::move(form.error()));
            }
            (*form)->set("NeedAppearances", true);
        }
        return written;
    });
}

} // namespace quorvane::core::document
