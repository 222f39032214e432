// The accessibility tree as data. While an assistive client is connected the
// context builds, with every pass, one node per widget (node id = widget id)
// under a node per layer, under one root; plug-ins may rewrite the update in
// their output hooks before it goes to the bridge.
#pragma once

#include "app/src/ui/id.hpp"
#include "app/src/ui/types.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvane::app::ui {

enum class Role : std::uint16_t {
    Unknown,
    Window,
    Dialog,
    AlertDialog,
    Group,
    Label,
    Button,
    DefaultButton,
    CheckBox,
    RadioButton,
    Switch,
    TextInput,
    MultilineTextInput,
    SearchInput,
    PasswordInput,
    NumberInput,
    DateInput,
    ComboBox,
    EditableComboBox,
    ListBox,
    ListBoxOption,
    MenuBar,
    Menu,
    MenuItem,
    MenuItemCheckBox,
    MenuItemRadio,
    Slider,
    SpinButton,
    ProgressIndicator,
    Tab,
    TabList,
    Tree,
    TreeItem,
    Link,
    ColorWell,
    Image,
    Heading,
    Page,
    Document,
    TextRun,
    Status,
    Region,
    Splitter,
    ScrollView,
    Tooltip,
    Alert,
};

enum class Live : std::uint8_t { Off, Polite, Assertive };

struct A11yNode {
    Role role = Role::Unknown;
    std::string label{};
    std::string value{};
    std::string description{};
    std::string placeholder{};
    std::string author_id{};
    std::string keyboard_shortcut{};
    std::vector<Id> children{};
    std::vector<Id> labelled_by{};
    std::optional<Rect> bounds{};
    std::optional<bool> selected{};
    std::optional<bool> toggled{}; // checked
    std::optional<bool> expanded{};
    bool has_popup = false;
    bool disabled = false;
    bool hidden = false;
    bool modal = false; // a dialog that blocks the rest of the window
    bool focusable = false;
    bool text_direction_vertical = false;
    Live live = Live::Off;
    std::optional<double> numeric_value{};
    std::vector<std::uint8_t> character_lengths{}; // text runs: UTF-8 bytes per character
    std::vector<std::uint8_t> word_starts{};       // text runs: character index of each word
};

// The nodes of one pass. `root` is present when the update describes the
// whole tree (always, in this toolkit); `focus` names the focused node, the
// root when no widget has focus.
struct TreeUpdate {
    std::vector<std::pair<Id, A11yNode>> nodes{};
    std::optional<Id> root{};
    Id focus{};

    [[nodiscard]] const A11yNode* find(Id id) const;
    [[nodiscard]] A11yNode* find_mut(Id id);
};

[[nodiscard]] bool is_dialog_role(Role role);
// The 23 roles of controls that carry automation ids.
[[nodiscard]] bool is_control_role(Role role);

} // namespace quorvane::app::ui
