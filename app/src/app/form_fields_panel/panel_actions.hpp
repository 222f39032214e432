// The requests the edit task panel and the form-fields task panel hand back
// to their host each frame, and the host's handling of them.
#pragma once

#include "app/src/app/form_fields_panel/field_properties.hpp"

#include <array>
#include <cstdint>
#include <vector>

namespace quorvane::app::app {
struct App;
}

namespace quorvane::app::app::form_fields_panel {

// A record of the edit task panel: a tag below 37 is a tool command passed
// on unchanged; the others are the panel's own requests.
struct EditPanelAction {
    enum Tag : std::uint8_t {
        TextRecognition = 37, // flag: remove the recognised-text layer
        EmbedFonts = 38,
        AutoTag = 39,
        ShowDetails = 40,
        PreviousMatch = 41,
        NextMatch = 42,
        ShowArea = 43, // rect and page
        ReplaceAll = 44,
        ReplaceCurrent = 45,
        LeaveFindReplace = 46,
        SaveAs = 47,
        Close = 48,
        Hide = 49,
    };
    std::uint8_t tag = Hide;
    bool flag = false;
    std::array<float, 4> rect{0, 0, 0, 0};
    std::uint64_t page = 0;
};

// A record of the form-fields task panel.
struct FormFieldsAction {
    enum Variant : std::uint8_t {
        Done = 0,
        FinishDesign = 1,
        ImportData = 2,
        ChooseTool = 3,
        FieldClicked = 4,
        Align = 5,
        Arrange = 6,
        Duplicate = 7,
        Delete = 8,
        TabOrder = 9,
        CalculationOrder = 10,
        StopDataJob = 11,
        DataImportOption = 12,
    };
    std::uint8_t variant = Done;
    std::uint8_t byte = 0;
    FieldRef field{};
    bool add_to_selection = false;
};

// Carries out the edit panel's requests in list order; the tool commands
// among them (and the one replace-all asks for) are returned, in order, for
// the frame's command run.
[[nodiscard]] std::vector<EditPanelAction> run_edit_panel_actions(App& app, const std::vector<EditPanelAction>& actions);

// Carries out the form-fields panel's requests in list order.
void run_form_fields_actions(App& app, const std::vector<FormFieldsAction>& actions);

} // namespace quorvane::app::app::form_fields_panel
