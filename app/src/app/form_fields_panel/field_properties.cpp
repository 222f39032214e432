#include "app/src/app/form_fields_panel/field_properties.hpp"

#include "core/src/annotations/read.hpp"
#include "core/src/forms/field_tree.hpp"
#include "core/src/object_io/cached_view.hpp"
#include "core/src/support/logging.hpp"

#include <algorithm>

namespace quorvane::app::app::form_fields_panel {

namespace {

auto properties_log() {
    return core::support::logger("quorvane_app::app::form_fields_panel");
}

std::optional<FieldRef> single_selection(const FormDesignState& design) {
    if (design.selection.size() != 1) {
        return std::nullopt;
    }
    return design.selection.front();
}

void read_into(FieldPropertiesRecord& record, const FieldKey& key, const FieldReader& read, bool keep_typed) {
    auto properties = read(key.field);
    if (!properties) {
        properties_log()->warn("propriétés du champ « {} » illisibles : {}", key.field.name, properties.error());
        clear_field_record(record);
        return;
    }
    record.options_text = field_options_text(properties->options);
    record.read = *properties;
    record.editable = std::move(*properties);
    record.key = key;
    if (!keep_typed) {
        record.typed = {};
    }
}

std::array<float, 4> widget_rect(const core::pdf::Document& document, core::pdf::ObjectId id) {
    const auto dictionary = document.get_dictionary(id);
    if (!dictionary) {
        return {0, 0, 0, 0};
    }
    return core::annotations::annotation_rect(document, **dictionary).value_or(std::array<float, 4>{0, 0, 0, 0});
}

std::vector<FieldOptionText> option_texts(const std::vector<core::forms::FieldOption>& options) {
    std::vector<FieldOptionText> texts;
    texts.reserve(options.size());
    for (const core::forms::FieldOption& option : options) {
        texts.push_back({.label = option.label, .export_value = option.export_value});
    }
    return texts;
}

} // namespace

std::string field_options_text(const std::vector<FieldOptionText>& options) {
    std::string text;
    for (std::size_t i = 0; i < options.size(); ++i) {
        if (i > 0) {
            text += '\n';
        }
        const FieldOptionText& option = options[i];
        if (option.label == option.export_value) {
            text += option.label;
        } else {
            text += option.label + " | " + option.export_value;
        }
    }
    return text;
}

void clear_field_record(FieldPropertiesRecord& record) {
    record = FieldPropertiesRecord{};
}

void sync_field_properties(FormDesignState& design, std::uint64_t document_serial, const FieldReader& read,
                           const FieldCommitter& commit) {
    FieldPropertiesRecord& record = design.record;
    const std::optional<FieldRef> selected = single_selection(design);
    if (!selected) {
        if (record.editable) {
            commit(record);
            const std::uint8_t first = record.first_flag;
            const std::uint8_t reveal = record.reveal;
            clear_field_record(record);
            record.first_flag = first;
            record.reveal = reveal;
        }
        return;
    }
    const FieldKey key{.field = *selected, .document_serial = document_serial};
    if (!record.editable) {
        read_into(record, key, read, false);
    } else if (record.key == key) {
        return;
    } else if (record.key && record.key->field == key.field) {
        read_into(record, key, read, true);
    } else {
        commit(record);
        read_into(record, key, read, false);
    }
}

void click_field(std::vector<FieldRef>& selection, const FieldRef& field, bool add) {
    if (!add) {
        selection = {field};
        return;
    }
    const auto found = std::ranges::find(selection, field);
    if (found != selection.end()) {
        selection.erase(found);
    } else {
        selection.push_back(field);
    }
}

std::string_view form_fields_hint_id(const FormDesignState& design) {
    if (design.tool != 255 || design.drawing_started.value_or(false)) {
        return "form-fields-hint-drawing";
    }
    if (design.selection.empty()) {
        return "form-fields-hint";
    }
    return "form-fields-hint-selection";
}

std::expected<FieldDesignProperties, core::error::CoreError>
update_field_widget_dictionaries(const core::engine::OpenDocumentCore& document, const FieldRef& field) {
    auto found = core::object_io::with_object_level_view(
        document, [&](core::object_io::ObjectLevelView& view) -> std::optional<FieldDesignProperties> {
            const core::forms::AcroFieldTree tree = core::forms::load_form_field_tree(view.document);
            const auto named = std::ranges::find(tree.fields, field.name, &core::forms::AcroField::full_name);
            if (named == tree.fields.end() || field.widget >= named->widgets.size()) {
                return std::nullopt;
            }
            return FieldDesignProperties{
                .name = named->full_name,
                .field_type = named->field_type,
                .flags = named->flags,
                .max_length = named->max_length,
                .options = option_texts(named->options),
                .default_appearance = named->default_appearance.value_or(""),
                .page = named->widgets[field.widget].page};
        });
    if (!found) {
        return std::unexpected(std::move(found.error()));
    }
    if (!*found) {
        return std::unexpected(core::error::CoreError{core::error::FieldNotFound{.field = field.name}});
    }
    return std::move(**found);
}

std::expected<std::vector<FormFieldInfo>, core::error::CoreError>
read_form_fields(const core::engine::OpenDocumentCore& document) {
    return core::object_io::with_object_level_view(document, [](core::object_io::ObjectLevelView& view) {
        const core::forms::AcroFieldTree tree = core::forms::load_form_field_tree(view.document);
        std::vector<FormFieldInfo> fields;
        fields.reserve(tree.fields.size());
        for (const core::forms::AcroField& field : tree.fields) {
            FormFieldInfo info{.name = field.full_name, .field_type = field.field_type};
            for (const core::forms::AcroWidget& widget : field.widgets) {
                info.widgets.push_back({.page = widget.page, .rect = widget_rect(view.document, widget.id)});
            }
            fields.push_back(std::move(info));
        }
        return fields;
    });
}

std::expected<void, core::error::CoreError> commit_field_properties(FieldPropertiesRecord& record) {
    if (!record.editable || record.editable == record.read) {
        return {};
    }
    return std::unexpected(core::error::CoreError{core::error::InvalidParameter{
        .text = "propriétés du champ « " + record.editable->name + " » : modification non prise en charge"}});
}

} // namespace quorvane::app::app::form_fields_panel
