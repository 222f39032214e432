#include "app/src/ui/a11y.hpp"

#include <algorithm>

namespace quorvane::app::ui {

const A11yNode* TreeUpdate::find(Id id) const {
    const auto it = std::ranges::find_if(nodes, [id](const auto& n) { return n.first == id; });
    return it == nodes.end() ? nullptr : &it->second;
}

A11yNode* TreeUpdate::find_mut(Id id) {
    const auto it = std::ranges::find_if(nodes, [id](const auto& n) { return n.first == id; });
    return it == nodes.end() ? nullptr : &it->second;
}

bool is_dialog_role(Role role) {
    return role == Role::Dialog || role == Role::AlertDialog;
}

bool is_control_role(Role role) {
    switch (role) {
    case Role::Link:
    case Role::TreeItem:
    case Role::ListBoxOption:
    case Role::MenuItem:
    case Role::CheckBox:
    case Role::RadioButton:
    case Role::TextInput:
    case Role::Button:
    case Role::DefaultButton:
    case Role::Switch:
    case Role::MultilineTextInput:
    case Role::SearchInput:
    case Role::DateInput:
    case Role::NumberInput:
    case Role::PasswordInput:
    case Role::ColorWell:
    case Role::ComboBox:
    case Role::EditableComboBox:
    case Role::MenuItemCheckBox:
    case Role::MenuItemRadio:
    case Role::Slider:
    case Role::SpinButton:
    case Role::Tab:
        return true;
    default:
        return false;
    }
}

} // namespace quorvane::app::ui
