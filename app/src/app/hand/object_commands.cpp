#include "app/src/app/hand/object_commands.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/document_actions/app_commands.hpp"
#include "app/src/i18n/translate.hpp"

namespace quorvane::app::app::hand {

namespace {

using catalogue::ObjectAlignment;
using catalogue::ObjectCommand;
using catalogue::objects_command;
using ui::Key;

constexpr std::uint8_t reason_no_document = 9;
constexpr std::uint8_t reason_saving = 12;
constexpr std::uint8_t reason_writing = 14;
constexpr std::uint8_t reason_no_object_selected = 34;

ui::KeyboardShortcut ctrl(Key key) {
    return ui::KeyboardShortcut{ui::Modifiers::with_ctrl(), key};
}

} // namespace

std::array<ObjectCommandRow, object_command_entry_count> object_command_rows() {
    return {{
        {objects_command(ObjectCommand::Cut), ctrl(Key::X)},
        {objects_command(ObjectCommand::Copy), ctrl(Key::C)},
        {objects_command(ObjectCommand::Paste), ctrl(Key::V)},
        {objects_command(ObjectCommand::Duplicate), ctrl(Key::D)},
        {objects_command(ObjectCommand::Delete), ui::KeyboardShortcut{{}, Key::Delete}},
        {objects_command(ObjectCommand::SelectAll), ctrl(Key::A)},
        {objects_command(ObjectCommand::Front), std::nullopt},
        {objects_command(ObjectCommand::Back), std::nullopt},
        {objects_command(ObjectCommand::Split), std::nullopt},
        {objects_command(ObjectCommand::Merge), std::nullopt},
        {objects_command(ObjectCommand::Distribute, catalogue::DistributeAxis::Horizontal), std::nullopt},
        {objects_command(ObjectCommand::Distribute, catalogue::DistributeAxis::Vertical), std::nullopt},
        {objects_command(ObjectCommand::Align, ObjectAlignment::Left), std::nullopt},
        {objects_command(ObjectCommand::Align, ObjectAlignment::Center), std::nullopt},
        {objects_command(ObjectCommand::Align, ObjectAlignment::Right), std::nullopt},
        {objects_command(ObjectCommand::Align, ObjectAlignment::Top), std::nullopt},
        {objects_command(ObjectCommand::Align, ObjectAlignment::Middle), std::nullopt},
        {objects_command(ObjectCommand::Align, ObjectAlignment::Bottom), std::nullopt},
    }};
}

std::optional<std::uint8_t> alignment_reason(const AlignmentFacts& facts) {
    if (!facts.has_document) {
        return reason_no_document;
    }
    if (facts.saving) {
        return reason_saving;
    }
    if (facts.writing) {
        return reason_writing;
    }
    if (!facts.object_selected) {
        return reason_no_object_selected;
    }
    return std::nullopt;
}

std::vector<ObjectCommandEntry> object_command_entries(const App& app) {
    const tabs::Tab& tab = *app.active_tab;
    const AlignmentFacts facts{
        .has_document = tab.document != nullptr,
        .saving = tab.save_job.has_value(),
        .writing = !tab.document_jobs.empty(),
        .object_selected = tab.text_selection.selected_object.has_value(),
    };
    std::vector<ObjectCommandEntry> entries;
    const auto rows = object_command_rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::optional<std::uint8_t> reason;
        if (i < 12) {
            if (const auto r = document_actions::app_command_unavailable_reason(
                    app, document_actions::catalog_app_command(rows[i].command))) {
                reason = static_cast<std::uint8_t>(*r);
            }
        } else {
            reason = alignment_reason(facts);
        }
        ObjectCommandEntry entry{.command = rows[i].command, .shortcut = rows[i].shortcut};
        if (reason) {
            entry.reason = std::string(i18n::tr(document_actions::unavailable_reason_id(*reason)));
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

void refresh_object_command_entries(App& app) {
    if (app.mode != AppMode::Edit) {
        return;
    }
    tabs::Tab& tab = *app.active_tab;
    tab.object_menu_entries = object_command_entries(app);
    tab.object_bar_entries = tab.object_menu_entries;
}

} // namespace quorvane::app::app::hand
