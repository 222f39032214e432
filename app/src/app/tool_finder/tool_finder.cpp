#include "app/src/app/tool_finder/tool_finder.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/commands.hpp"
#include "app/src/app/keys.hpp"
#include "app/src/app/toast_actions.hpp"
#include "app/src/app/tool_commands/apply_tool_spec.hpp"
#include "app/src/catalogue/catalogue_search.hpp"
#include "app/src/document_actions/app_commands.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/ui/context.hpp"
#include "app/src/ui/frame.hpp"
#include "app/src/ui/panels.hpp"
#include "app/src/ui/ui.hpp"
#include "app/src/widgets/text_field.hpp"

#include <algorithm>

namespace quorvane::app::app::tool_finder {

namespace {

ui::Id finder_field_id() {
    return ui::Id::of("tool-finder-search");
}

ui::Id finder_panel_id() {
    return ui::Id::of("tool-finder-panel");
}

// The entry of the tools gallery itself: choosing it shows every tool again
// rather than running anything.
bool is_gallery_entry(const catalogue::CatalogEntry& entry) {
    return !entry.menu_action && catalogue::kind_of(entry.command) == catalogue::CatalogKind::AllTools;
}

void empty_search(ToolFinderState& state) {
    // clear() keeps the buffer; the cache no longer matches.
    state.query.clear();
    state.selected = 0;
}

std::size_t enter_presses(const ui::InputState& input) {
    return static_cast<std::size_t>(std::ranges::count_if(input.events, [](const ui::Event& e) {
        return e.kind == ui::Event::Kind::Key && e.key == ui::Key::Enter && e.pressed;
    }));
}

// The window background of the current theme.
ui::Color32 finder_fill(const ui::Context& ctx) {
    return ctx.style().visuals.dark_mode ? ui::Color32::rgb(0x1b, 0x1d, 0x21) : ui::Color32::rgb(0xf5, 0xf6, 0xf8);
}

// The search field, then the ranked rows (the highlighted one selected) or
// the reason there are none, and the close button.
void finder_contents(
    ui::Ui& ui,
    ToolFinderState& state,
    bool blank,
    const std::vector<const catalogue::CatalogEntry*>& entries,
    std::vector<FinderAction>& actions) {
    ui.horizontal([&](ui::Ui& row) {
        const std::string hint(i18n::tr("finder-placeholder"));
        widgets::add_text_field(
            row, {.hint = hint, .label = hint, .id = finder_field_id().value(), .text = &state.query, .width = 220.0f});
        if (std::exchange(state.focus_request, false)) {
            row.ctx().focus().request(finder_field_id());
        }
        if (row.button(i18n::tr("finder-close")).clicked()) {
            actions.push_back(FinderAction{.kind = FinderAction::Kind::Close});
        }
    });
    if (blank) {
        ui.label(i18n::tr("finder-blank"));
        return;
    }
    if (entries.empty()) {
        ui.label(i18n::tr("finder-none"));
        return;
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const catalogue::CatalogEntry& entry = *entries[i];
        const std::string label(catalogue::strip_trailing_ellipsis(i18n::tr(entry.label_id)));
        if (ui.selectable(i == state.selected, label).clicked()) {
            actions.push_back(FinderAction{.kind = FinderAction::Kind::Run, .entry = &entry});
        }
    }
}

} // namespace

const std::vector<const catalogue::CatalogEntry*>& finder_entries(ToolFinderState& state, i18n::UiLanguage language) {
    if (state.cache && state.cache->query == state.query && state.cache->language == language) {
        return state.cache->entries;
    }
    FinderCache cache{.query = state.query, .language = language};
    for (const catalogue::FinderResult& result : catalogue::search_finder_catalogues(state.query, language)) {
        cache.entries.push_back(result.entry);
    }
    state.cache = std::move(cache);
    return state.cache->entries;
}

bool finder_query_blank(std::string_view query) {
    return catalogue::normalize_search_text(query).empty();
}

void step_finder_selection(std::uint64_t& selected, std::size_t count, bool down, bool up) {
    if (count > 0) {
        if (down) {
            selected = (selected + 1) % count;
        }
        if (up) {
            selected = (selected + count - 1) % count;
        }
    }
    if (selected >= count) {
        selected = 0;
    }
}

float finder_panel_width(float available) {
    return std::min(available, std::clamp(0.66f * available, 280.0f, 400.0f));
}

void apply_finder_actions(App& app, const std::vector<FinderAction>& actions) {
    ToolFinderState& state = app.tool_finder;
    for (const FinderAction& action : actions) {
        const bool run = action.kind == FinderAction::Kind::Run && action.entry != nullptr;
        if (action.kind == FinderAction::Kind::Clear || (run && is_gallery_entry(*action.entry))) {
            state.query.clear();
            state.focus_request = true;
        } else if (run) {
            close_tool_finder(app);
            state.pending_entry = action.entry;
        } else if (action.kind == FinderAction::Kind::Close) {
            close_tool_finder(app);
        }
    }
}

void open_tool_finder(App& app) {
    app.tool_finder_open = true;
    app.tool_finder.focus_request = true;
    app.tool_finder.gallery_tool.reset();
    empty_search(app.tool_finder);
}

void close_tool_finder(App& app) {
    app.tool_finder_open = false;
    empty_search(app.tool_finder);
}

void tool_finder_hook(App& app, ui::Context& ctx) {
    ToolFinderState& state = app.tool_finder;
    const std::vector<const catalogue::CatalogEntry*> entries = finder_entries(state, i18n::thread_language());
    const bool blank = finder_query_blank(state.query);

    std::size_t enters = 0;
    if (ctx.focus().focused() == finder_field_id()) {
        ui::InputState& input = ctx.input_mut();
        const bool down = input.consume_key(ui::Modifiers::none(), ui::Key::ArrowDown) > 0;
        const bool up = input.consume_key(ui::Modifiers::none(), ui::Key::ArrowUp) > 0;
        enters = enter_presses(input);
        step_finder_selection(state.selected, entries.size(), down, up);
    } else {
        step_finder_selection(state.selected, entries.size(), false, false);
    }

    std::vector<FinderAction> actions;
    const float width = finder_panel_width(ctx.available_rect().width());
    ui::Frame frame = ui::Frame::side_top_panel(ctx.style());
    frame.fill = finder_fill(ctx);
    ui::SidePanel{
        .id = finder_panel_id(), .left = true, .exact_width = width, .resizable = false, .frame = frame}
        .show(ctx, [&](ui::Ui& ui) { finder_contents(ui, state, blank, entries, actions); });

    const bool runs = std::ranges::any_of(actions, [](const FinderAction& a) { return a.kind == FinderAction::Kind::Run; });
    if (enters > 0 && !blank && !runs && state.selected < entries.size()) {
        actions.push_back(FinderAction{.kind = FinderAction::Kind::Run, .entry = entries[state.selected]});
    }
    const bool had_pick = state.pending_entry != nullptr;
    apply_finder_actions(app, actions);
    if (!had_pick && state.pending_entry != nullptr) {
        ctx.request_repaint();
    }
}

void run_catalogue_entry(App& app, const catalogue::CatalogEntry& entry, ui::Context& ctx) {
    if (entry.menu_action) {
        const document_actions::AppCommand& command = *entry.menu_action;
        if (!document_actions::app_command_implemented(command)) {
            toast_unavailable_reason(app, document_actions::command_not_ready_id);
        } else if (auto reason = document_actions::app_command_unavailable_reason(app, command)) {
            toast_unavailable_reason(app, *reason);
        } else {
            (void)document_actions::execute_app_command(app, command, ctx);
        }
        return;
    }
    run_catalog_command(app, entry.command, document_actions::CommandOrigin::Finder, ctx);
}

void run_tool_finder_step(App& app, ui::Context& ctx) {
    ToolFinderState& state = app.tool_finder;
    if (const catalogue::CatalogEntry* entry = std::exchange(state.pending_entry, nullptr)) {
        run_catalogue_entry(app, *entry, ctx);
        state.gallery_tool = entry->command;
    }
    // The finder's own field does not hold the keyboard against it.
    const KeyGates gates = read_key_gates(app, ctx);
    const bool own_field = ctx.focus().focused() == finder_field_id();
    if (gates.dialog_open || gates.window_blocked || gates.menu_navigation || gates.popup_open ||
        (gates.text_field_focused && !own_field)) {
        return;
    }
    ui::InputState& input = ctx.input_mut();
    if (app.tool_finder_open && consume_chord(input, chord(ui::Key::Escape)) > 0) {
        close_tool_finder(app);
    }
    if (consume_chord(input, ctrl_chord(ui::Key::K)) > 0) {
        if (app.tool_finder_open) {
            state.focus_request = true;
        } else {
            open_tool_finder(app);
        }
    }
}

} // namespace quorvane::app::app::tool_finder
