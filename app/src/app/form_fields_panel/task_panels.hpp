// The edit mode's task panel on the left of the window: the edit task panel
// (the Select and Image tools, Add Text, links, find and replace) or, while
// the form design is open, the form-fields task panel. The host prepares
// what the panel shows, draws it and carries out what it asks for.
//
// Reduced for now (the services they need come with their own tools): the
// panels offer no request for font embedding, automatic tagging, removing
// the recognised-text layer, replacing matches, the form data
// import, alignment, arrangement, duplication, deletion and the tab and
// calculation orders; tool commands are collected but there is no command
// run to hand them to yet, so the panels issue none.
#pragma once

#include "app/src/app/form_fields_panel/edit_host.hpp"
#include "app/src/app/form_fields_panel/panel_actions.hpp"

#include <optional>
#include <string>
#include <vector>

namespace quorvane::app::ui {
class Context;
class Ui;
} // namespace quorvane::app::ui

namespace quorvane::app::app::form_fields_panel {

// What the edit task panel shows.
struct EditPanelView {
    EditPanelPage page = EditPanelPage::Objects;
    std::string hint{};
    std::optional<ReplaceOneState> replace_one{};
    std::uint64_t match_count = 0;
    std::optional<std::uint64_t> current_match{};
};

// The page, the hint and the replace-one state for the active tab.
[[nodiscard]] EditPanelView prepare_edit_panel(const App& app);

// The edit panel's contents: fills the two request lists.
void edit_panel_contents(ui::Ui& ui, const EditPanelView& view, std::vector<EditPanelAction>& first,
                         std::vector<EditPanelAction>& second);

// The form-fields panel's contents: fills the two request lists and the hide flag.
void form_fields_panel_contents(ui::Ui& ui, const FormDesignState& design, const std::string& hint,
                                std::vector<FormFieldsAction>& first, std::vector<FormFieldsAction>& second,
                                bool& hide);

// Brings the design's field list and the field-properties record in step
// with the active tab's document and selection.
void refresh_form_design(App& app);

// One frame of the host.
void show_edit_and_form_panels(App& app, ui::Context& ctx);

} // namespace quorvane::app::app::form_fields_panel
