#include "app/src/app/field_design/field_design_command.hpp"

#include "app/src/i18n/translate.hpp"

#include <algorithm>

namespace quorvane::app::app::field_design {

std::optional<DesignFieldType> design_field_type(std::uint8_t value) {
    if (value > static_cast<std::uint8_t>(DesignFieldType::Signature)) {
        return std::nullopt;
    }
    return static_cast<DesignFieldType>(value);
}

std::vector<FieldWidgetRef> clone_field_widget_refs(std::span<const FieldWidgetRef> refs) {
    return {refs.begin(), refs.end()};
}

DesignCommandTexts design_command_texts(const FieldDesignCommand& command) {
    switch (command.index()) {
    case 0:
        return {"action-add-field", "error-add-field"};
    case 1:
        return {"action-move-field", "error-move-field"};
    case 2:
        return {"action-delete-field", "error-delete-field"};
    default:
        return {"action-duplicate-field", "error-duplicate-field"};
    }
}

std::string_view field_type_design_name_id(DesignFieldType type) {
    switch (type) {
    case DesignFieldType::Text:
    case DesignFieldType::MultilineText:
        return "design-name-text";
    case DesignFieldType::Password:
        return "design-name-password";
    case DesignFieldType::CheckBox:
        return "design-name-checkbox";
    case DesignFieldType::RadioButton:
        return "design-name-radio";
    case DesignFieldType::DropDown:
        return "design-name-dropdown";
    case DesignFieldType::ListBox:
        return "design-name-listbox";
    case DesignFieldType::PushButton:
        return "design-name-button";
    case DesignFieldType::Image:
        return "design-name-image";
    case DesignFieldType::Date:
        return "design-name-date";
    case DesignFieldType::Signature:
        return "design-name-signature";
    }
    return "design-name-text";
}

std::string field_type_design_name(DesignFieldType type) {
    return std::string(i18n::tr(field_type_design_name_id(type)));
}

core::document::NewFieldKind
new_field_kind_spec(DesignFieldType type, std::string group_name, std::string on_state) {
    using Kind = core::document::NewFieldKind;
    const auto plain = [](Kind::Kind kind) { return Kind{.kind = kind, .group_name = {}, .on_state = {}}; };
    switch (type) {
    case DesignFieldType::Text:
        return plain(Kind::Text);
    case DesignFieldType::MultilineText:
        return plain(Kind::MultilineText);
    case DesignFieldType::Password:
        return plain(Kind::Password);
    case DesignFieldType::CheckBox:
        return plain(Kind::CheckBox);
    case DesignFieldType::RadioButton:
        return Kind{.kind = Kind::RadioButton, .group_name = std::move(group_name), .on_state = std::move(on_state)};
    case DesignFieldType::DropDown:
        return plain(Kind::DropDown);
    case DesignFieldType::ListBox:
        return plain(Kind::ListBox);
    case DesignFieldType::PushButton:
        return plain(Kind::PushButton);
    case DesignFieldType::Image:
        return plain(Kind::Image);
    case DesignFieldType::Date:
        return plain(Kind::Date);
    case DesignFieldType::Signature:
        return plain(Kind::Signature);
    }
    return plain(Kind::Text);
}

const core::forms::FormFieldInfo*
find_field_info(std::span<const core::forms::FormFieldInfo> fields, std::string_view name) {
    const auto it = std::find_if(fields.begin(), fields.end(), [&](const core::forms::FormFieldInfo& field) {
        return field.full_name == name;
    });
    return it == fields.end() ? nullptr : &*it;
}

NewFieldNames new_field_names(
    std::string_view name,
    std::span<const FieldWidgetRef> selection,
    std::span<const core::forms::FormFieldInfo> fields) {
    NewFieldNames names{.group_name = std::string(name), .on_state = "1"};
    if (!selection.empty()) {
        const core::forms::FormFieldInfo* first = find_field_info(fields, selection.front().name);
        if (first != nullptr && first->kind == core::forms::radio_field_kind) {
            names.group_name = first->full_name;
        }
    }
    if (const core::forms::FormFieldInfo* group = find_field_info(fields, names.group_name)) {
        names.on_state = std::to_string(group->widgets.size() + 1);
    }
    return names;
}

std::vector<std::uint64_t>
referenced_widget_pages(std::span<const FieldWidgetRef> refs, std::span<const core::forms::FormFieldInfo> fields) {
    std::vector<std::uint64_t> pages;
    for (const FieldWidgetRef& ref : refs) {
        const core::forms::FormFieldInfo* field = find_field_info(fields, ref.name);
        if (field != nullptr && ref.widget < field->widgets.size()) {
            pages.push_back(field->widgets[static_cast<std::size_t>(ref.widget)].page);
        }
    }
    std::ranges::sort(pages);
    pages.erase(std::ranges::unique(pages).begin(), pages.end());
    return pages;
}

std::vector<FieldWidgetRef> deletion_order(std::vector<FieldWidgetRef> refs) {
    std::stable_sort(refs.begin(), refs.end(), [](const FieldWidgetRef& a, const FieldWidgetRef& b) {
        return a.widget > b.widget;
    });
    return refs;
}

} // namespace quorvane::app::app::field_design
