#include "core/src/document/form_field_write.hpp"

#include "core/src/document/field_values.hpp"
#include "core/src/document/form_fields.hpp"
#include "core/src/document/signatures/reload.hpp"
#include "core/src/form_write/button_state.hpp"
#include "core/src/form_write/field_appearances.hpp"
#include "core/src/forms/field_info.hpp"
#include "core/src/object_io/cached_view.hpp"
#include "core/src/pdf/text_string.hpp"
#include "core/src/support/logging.hpp"
#include "core/src/support/utf8.hpp"
#include "core/src/text_edit/writer/serialize.hpp"

#include <algorithm>
#include <functional>
#include <utility>

namespace quorvane::core::document {

namespace {

error::CoreError refused(const forms::AcroField& field, std::string text) {
    return error::CoreError{error::FieldValueInvalid{field.full_name, std::move(text)}};
}

error::CoreError kind_mismatch(const forms::AcroField& field) {
    return refused(field, std::string(value_kind_mismatch_text));
}

pdf::String text_string(std::string_view text) {
    return pdf::String{pdf::encode_text_string(text)};
}

// The form asks the renderer to draw the text kinds from their values; the
// appearances of the old value go, so no reader shows it again.
std::expected<void, error::CoreError> drop_text_appearances(
    pdf::Document& document, const forms::AcroFieldTree& tree, const forms::AcroField& field) {
    for (const forms::AcroWidget& widget : field.widgets) {
        if (auto dict = document.get_dictionary_mut(widget.id)) {
            (*dict)->remove("AP");
        }
    }
    auto acroform = acroform_dictionary_mut(document, tree.acroform_ref);
    if (!acroform) {
        return std::unexpected(std::move(acroform.error()));
    }
    (*acroform)->set("NeedAppearances", true);
    return {};
}

std::expected<pdf::Dictionary*, error::CoreError>
field_dictionary(pdf::Document& document, const forms::AcroField& field) {
    if (!field.own_id) {
        return std::unexpected(error::CoreError{
            error::DamagedStructure{"champ « " + field.full_name + " » sans objet propre"}});
    }
    auto dict = document.get_dictionary_mut(*field.own_id);
    if (!dict) {
        return std::unexpected(error::CoreError{
            error::DamagedStructure{"champ « " + field.full_name + " » illisible"}});
    }
    return *dict;
}

std::expected<bool, error::CoreError> write_text(
    pdf::Document& document,
    const forms::AcroFieldTree& tree,
    const forms::AcroField& field,
    const forms::FormFieldValue& value) {
    const auto* text = std::get_if<forms::FieldText>(&value);
    if (text == nullptr) {
        return std::unexpected(kind_mismatch(field));
    }
    if (field.max_length && support::decode_utf8(text->text).size() > *field.max_length) {
        return std::unexpected(error::CoreError{error::FieldTooLong{field.full_name, *field.max_length}});
    }
    auto dict = field_dictionary(document, field);
    if (!dict) {
        return std::unexpected(std::move(dict.error()));
    }
    (*dict)->set("V", text_string(text->text));
    if (auto dropped = drop_text_appearances(document, tree, field); !dropped) {
        return std::unexpected(std::move(dropped.error()));
    }
    return true;
}

// The state of each widget, in widget order.
std::vector<std::string> widget_on_states(const pdf::Document& document, const forms::AcroField& field) {
    std::vector<std::string> states;
    states.reserve(field.widgets.size());
    for (const forms::AcroWidget& widget : field.widgets) {
        states.push_back(form_write::button_on_state_name(document, widget.id));
    }
    return states;
}

// /V and each widget's /AS (`shown`, in widget order); widgets without a
// normal appearance get one.
std::expected<bool, error::CoreError> write_button_states(
    pdf::Document& document,
    const forms::AcroFieldTree& tree,
    const forms::AcroField& field,
    const std::string& value,
    const std::vector<std::string>& shown) {
    auto dict = field_dictionary(document, field);
    if (!dict) {
        return std::unexpected(std::move(dict.error()));
    }
    (*dict)->set("V", pdf::Name{value});
    bool lacking = false;
    for (std::size_t i = 0; i < field.widgets.size() && i < shown.size(); ++i) {
        const pdf::ObjectId id = field.widgets[i].id;
        if (auto widget = document.get_dictionary_mut(id)) {
            (*widget)->set("AS", pdf::Name{shown[i]});
        }
        lacking = lacking || widget_lacks_normal_appearance(document, id);
    }
    if (lacking) {
        form_write::AppearanceWriterContext context{.read_field_value = &read_field_value};
        auto drawn = form_write::write_field_values_with_appearances(document, tree, field, "", 0, context);
        if (!drawn) {
            return std::unexpected(std::move(drawn.error()));
        }
    }
    return true;
}

std::expected<bool, error::CoreError> write_check(
    pdf::Document& document,
    const forms::AcroFieldTree& tree,
    const forms::AcroField& field,
    const forms::FormFieldValue& value) {
    const auto* check = std::get_if<forms::FieldCheck>(&value);
    if (check == nullptr) {
        return std::unexpected(kind_mismatch(field));
    }
    const std::vector<std::string> states = widget_on_states(document, field);
    if (check->on == 0) {
        return write_button_states(document, tree, field, "Off", std::vector<std::string>(states.size(), "Off"));
    }
    // Every widget of a check box shows it checked, each with its own state.
    return write_button_states(document, tree, field, states.empty() ? std::string("Yes") : states.front(), states);
}

std::expected<bool, error::CoreError> write_radio(
    pdf::Document& document,
    const forms::AcroFieldTree& tree,
    const forms::AcroField& field,
    const forms::FormFieldValue& value) {
    const auto* choice = std::get_if<forms::FieldChoice>(&value);
    if (choice == nullptr) {
        return std::unexpected(kind_mismatch(field));
    }
    const std::vector<std::string> states = widget_on_states(document, field);
    std::optional<std::string> selected;
    if (choice->state) {
        if (std::ranges::find(states, *choice->state) != states.end()) {
            selected = *choice->state;
        } else {
            // An export value of the options names the widget of the same rank.
            for (std::size_t i = 0; i < field.options.size() && i < states.size(); ++i) {
                if (field.options[i].export_value == *choice->state) {
                    selected = states[i];
                    break;
                }
            }
        }
        if (!selected) {
            return std::unexpected(refused(field, "option « " + *choice->state + " » absente"));
        }
    }
    std::vector<std::string> shown;
    shown.reserve(states.size());
    for (const std::string& state : states) {
        shown.push_back(selected && state == *selected ? state : std::string("Off"));
    }
    return write_button_states(document, tree, field, selected.value_or("Off"), shown);
}

std::expected<bool, error::CoreError> write_choice(
    pdf::Document& document,
    const forms::AcroFieldTree& tree,
    const forms::AcroField& field,
    const forms::FormFieldValue& value) {
    const auto* chosen = std::get_if<forms::FieldTexts>(&value);
    if (chosen == nullptr) {
        return std::unexpected(kind_mismatch(field));
    }
    if (chosen->texts.size() > 1 && (field.flags & forms::field_flag_multi_select) == 0) {
        return std::unexpected(refused(field, "un seul choix possible"));
    }
    const bool typed_text_allowed =
        (field.flags & forms::field_flag_combo) != 0 && (field.flags & forms::field_flag_edit) != 0;
    pdf::Array values;
    for (const std::string& text : chosen->texts) {
        std::optional<std::string> export_value;
        for (const forms::FieldOption& option : field.options) {
            if (option.export_value == text || option.label == text) {
                export_value = option.export_value;
                break;
            }
        }
        if (!export_value && !typed_text_allowed) {
            return std::unexpected(refused(field, "option « " + text + " » absente"));
        }
        values.items.emplace_back(text_string(export_value.value_or(text)));
    }
    auto dict = field_dictionary(document, field);
    if (!dict) {
        return std::unexpected(std::move(dict.error()));
    }
    // The selected indices would contradict the new value.
    (*dict)->remove("I");
    if (values.items.empty()) {
        (*dict)->remove("V");
    } else if (values.items.size() == 1) {
        (*dict)->set("V", values.items.front());
    } else {
        (*dict)->set("V", std::move(values));
    }
    if (auto dropped = drop_text_appearances(document, tree, field); !dropped) {
        return std::unexpected(std::move(dropped.error()));
    }
    return true;
}

// The objects of `edited` that are new or differ from `original`.
std::vector<pdf::ChangedObject> changed_objects(const pdf::Document& original, const pdf::Document& edited) {
    std::vector<pdf::ChangedObject> objects;
    for (const auto& [id, object] : edited.objects) {
        const pdf::Object* before = original.find(id);
        if (before == nullptr || !(*before == object)) {
            objects.push_back(pdf::ChangedObject{id.number, id.generation, object});
        }
    }
    return objects;
}

struct PreparedRevision {
    std::vector<std::uint8_t> bytes{};
    std::uint64_t pages = 0;
};

} // namespace

std::expected<bool, error::CoreError> write_form_field_value(
    pdf::Document& document,
    const forms::AcroFieldTree& tree,
    const forms::AcroField& field,
    const forms::FormFieldValue& value) {
    const std::optional<std::uint8_t> kind = form_field_kind(field);
    if (!kind || *kind > forms::last_value_field_kind) {
        return std::unexpected(kind_mismatch(field));
    }
    if ((field.flags & forms::field_flag_read_only) != 0) {
        return std::unexpected(error::CoreError{error::FieldReadOnly{field.full_name}});
    }
    if (read_field_value(document, field) == value) {
        return false;
    }
    switch (*kind) {
    case forms::checkbox_field_kind:
        return write_check(document, tree, field, value);
    case forms::radio_field_kind:
        return write_radio(document, tree, field, value);
    case forms::dropdown_field_kind:
    case forms::listbox_field_kind:
        return write_choice(document, tree, field, value);
    default:
        return write_text(document, tree, field, value);
    }
}

namespace {

using FieldEdit = std::function<std::expected<void, error::CoreError>(pdf::Document&, const forms::AcroFieldTree&)>;

// Runs `edit` on a copy of the document's object-level view and installs
// what it changed as one incremental update; nothing changed, nothing is
// installed.
std::expected<void, error::CoreError> edit_form(OpenDocument& document, const FieldEdit& edit) {
    using Prepared = std::expected<std::optional<PreparedRevision>, error::CoreError>;
    auto prepared = object_io::with_object_level_view(document, [&](object_io::ObjectLevelView& view) -> Prepared {
        if (auto sound = object_io::require_sound_view(view); !sound) {
            return std::unexpected(std::move(sound.error()));
        }
        if (!view.source) {
            return std::unexpected(error::CoreError{error::DamagedStructure{"octets du document absents"}});
        }
        pdf::Document edited = view.document;
        const forms::AcroFieldTree tree = forms::load_form_field_tree(edited);
        if (auto done = edit(edited, tree); !done) {
            return std::unexpected(std::move(done.error()));
        }
        const std::vector<pdf::ChangedObject> objects = changed_objects(view.document, edited);
        if (objects.empty()) {
            return std::optional<PreparedRevision>{};
        }
        const pdf::IncrementalUpdateContext context{
            .trailer = &view.document.trailer,
            .encryption = view.encryption ? &*view.encryption : nullptr,
            .max_object_number = std::max(edited.max_id, view.document.max_id)};
        auto bytes = text_edit::writer::append_incremental_update(*view.source, objects, context);
        if (!bytes) {
            return std::unexpected(std::move(bytes.error()));
        }
        return PreparedRevision{std::move(*bytes), view.page_ids.size()};
    });
    if (!prepared) {
        return std::unexpected(std::move(prepared.error()));
    }
    if (!*prepared) {
        return std::unexpected(std::move(prepared->error()));
    }
    if (!**prepared) {
        return {};
    }
    PreparedRevision& revision = ***prepared;
    return signatures::reload_engine_document_checked(document, std::move(revision.bytes), revision.pages, true);
}

const forms::AcroField* find_field(const forms::AcroFieldTree& tree, std::string_view full_name) {
    const auto field = std::ranges::find(tree.fields, full_name, &forms::AcroField::full_name);
    return field == tree.fields.end() || !form_field_kind(*field) ? nullptr : &*field;
}

} // namespace

std::expected<void, error::CoreError>
set_form_field_value(OpenDocument& document, std::string_view full_name, const forms::FormFieldValue& value) {
    return edit_form(
        document,
        [&](pdf::Document& edited, const forms::AcroFieldTree& tree) -> std::expected<void, error::CoreError> {
            const forms::AcroField* field = find_field(tree, full_name);
            if (field == nullptr) {
                return std::unexpected(error::CoreError{error::FieldNotFound{std::string(full_name)}});
            }
            auto written = write_form_field_value(edited, tree, *field, value);
            if (!written) {
                return std::unexpected(std::move(written.error()));
            }
            return {};
        });
}

forms::FormFieldValue field_value_from_text(std::uint8_t kind, std::string_view text) {
    switch (kind) {
    case forms::checkbox_field_kind:
        return forms::FieldCheck{static_cast<std::uint8_t>(text.empty() || text == "Off" ? 0 : 1)};
    case forms::radio_field_kind:
        if (text.empty() || text == "Off") {
            return forms::FieldChoice{};
        }
        return forms::FieldChoice{std::string(text)};
    case forms::dropdown_field_kind:
    case forms::listbox_field_kind:
        if (text.empty()) {
            return forms::FieldTexts{};
        }
        return forms::FieldTexts{{std::string(text)}};
    default:
        return forms::FieldText{std::string(text)};
    }
}

std::expected<void, error::CoreError> apply_field_value_writes(
    OpenDocument& document, std::span<const FieldValueWrite> writes, std::string_view button) {
    return edit_form(
        document,
        [&](pdf::Document& edited, const forms::AcroFieldTree& tree) -> std::expected<void, error::CoreError> {
            for (const FieldValueWrite& write : writes) {
                const forms::AcroField* field = find_field(tree, write.full_name);
                std::expected<bool, error::CoreError> written =
                    field == nullptr
                        ? std::expected<bool, error::CoreError>(std::unexpected(
                              error::CoreError{error::FieldNotFound{write.full_name}}))
                        : write_form_field_value(
                              edited, tree, *field, field_value_from_text(*form_field_kind(*field), write.value));
                if (!written) {
                    support::logger("quorvane_core::form_script::document")
                        ->warn("champ « {} » non écrit par le bouton « {} »", write.full_name, button);
                }
            }
            return {};
        });
}

std::expected<TextFieldOutcome, error::CoreError> set_text_field_value(
    OpenDocument& document,
    std::string_view full_name,
    std::string_view text,
    std::uint64_t /*current_page*/,
    const form_script::ScriptAnswers& /*answers*/) {
    auto set = set_form_field_value(document, full_name, forms::FieldText{std::string(text)});
    if (!set) {
        return std::unexpected(std::move(set.error()));
    }
    return TextFieldOutcome{};
}

std::expected<void, error::CoreError>
set_checkbox_field_value(OpenDocument& document, std::string_view full_name, bool checked) {
    return set_form_field_value(document, full_name, forms::FieldCheck{static_cast<std::uint8_t>(checked ? 1 : 0)});
}

std::expected<void, error::CoreError> set_radio_group_value(
    OpenDocument& document, std::string_view full_name, const std::optional<std::string>& state) {
    return set_form_field_value(document, full_name, forms::FieldChoice{state});
}

std::expected<void, error::CoreError> set_choice_field_value(
    OpenDocument& document, std::string_view full_name, const std::vector<std::string>& chosen) {
    return set_form_field_value(document, full_name, forms::FieldTexts{chosen});
}

} // namespace quorvane::core::document
