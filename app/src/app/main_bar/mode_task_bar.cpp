#include "app/src/app/main_bar/mode_task_bar.hpp"

#include "app/src/annotate/slug.hpp"
#include "app/src/app/app_state.hpp"
#include "app/src/app/main_bar/main_bar.hpp"
#include "app/src/app/main_bar/strip_fit.hpp"
#include "app/src/app/modes/work_modes.hpp"
#include "app/src/app/strip_commands.hpp"
#include "app/src/app/tool_commands/apply_tool_spec.hpp"
#include "app/src/app/tool_commands/command_checked_state.hpp"
#include "app/src/catalogue/command_shortcut.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/motion/motion.hpp"
#include "app/src/ui/context.hpp"
#include "app/src/ui/memory.hpp"
#include "app/src/ui/popup.hpp"
#include "app/src/ui/style.hpp"
#include "app/src/ui/ui_builder.hpp"
#include "app/src/widgets/automation_ids.hpp"
#include "app/src/widgets/icon_button.hpp"
#include "app/src/widgets/icon_glyph.hpp"
#include "app/src/widgets/menu_entry.hpp"
#include "app/src/widgets/theme_colors.hpp"
#include "core/src/support/utf8.hpp"

#include <algorithm>
#include <cmath>

namespace quorvane::app::app::main_bar {

namespace {

using catalogue::CatalogCommand;
using catalogue::CatalogKind;
using tool_spec::StripEntry;
using tool_spec::StripGroup;
using tool_spec::StripItem;

constexpr float arrow_height = 32.0f;
constexpr std::string_view caret_glyph = "\uE136";
constexpr std::string_view insert_glyph = "\uE236";

std::string glyph_text(char32_t c) {
    std::string out;
    core::support::append_utf8(out, c);
    return out;
}

// Commands whose shortcut is a single letter, shown only when single-letter
// shortcuts are on (they are not offered in this version).
bool single_letter_command(CatalogCommand command) {
    const CatalogKind kind = catalogue::kind_of(command);
    return kind == CatalogKind::AddText || kind == CatalogKind::InsertImage || kind == CatalogKind::Annotate ||
           command == catalogue::command(CatalogKind::File, catalogue::FileToolKind::Links);
}

std::optional<ui::KeyboardShortcut> strip_shortcut(CatalogCommand command) {
    if (command == catalogue::command(CatalogKind::Pointer, catalogue::PointerKind::Hand)) {
        return ui::KeyboardShortcut{ui::Modifiers::none(), ui::Key::Space};
    }
    if (single_letter_command(command)) {
        return std::nullopt;
    }
    return catalogue::command_shortcut(command);
}

ui::Id strip_popup_id(std::uint8_t mode, std::size_t index) {
    return ui::Id::of("mode-strip-menu").with(mode).with(static_cast<std::uint64_t>(index));
}

ui::Id strip_more_popup_id() {
    return ui::Id::of("mode-strip-more");
}

void member_rows(App& app, ui::Ui& menu, const std::vector<StripEntry>& members) {
    for (const StripEntry& member : members) {
        const std::string id =
            widgets::qualify_message_id(catalogue::command_automation_id(member.command), widgets::tool_area);
        if (widgets::add_menu_item_with_shortcut(
                menu, id, i18n::tr(member.label), command_checked_state(app, member.command),
                strip_shortcut(member.command))) {
            queue_strip_command(app, member.command);
            menu.ctx().memory().close_popup();
        }
    }
}

// The drop-down arrow after a button; `popup` none draws it without click
// sensing (its list is not offered here).
void strip_arrow(
    App& app,
    ui::Ui& ui,
    std::string_view tooltip,
    std::optional<std::string> automation_id,
    bool on,
    std::optional<ui::Id> popup,
    const std::vector<StripEntry>& members) {
    const ui::Sense sense = popup ? ui::Sense::click() : ui::Sense::hover();
    auto [rect, r] = ui.allocate_exact_size({strip_arrow_width, arrow_height}, sense);
    r.widget_info(ui::WidgetInfo{.type = ui::WidgetType::Button, .enabled = popup.has_value(), .label = std::string(tooltip)});
    if (automation_id) {
        widgets::set_accessibility_author_id(ui.ctx(), r.id.value(), *automation_id);
    }
    r.on_hover_text(tooltip);
    const bool dark = widgets::dark_theme(ui.ctx());
    ui::Painter& painter = ui.painter();
    if (r.is_pointer_button_down_on()) {
        painter.rect_filled(rect, ui::CornerRadius::same(6.0f), widgets::pick(dark, widgets::colors::pressed_overlay));
    } else if (r.hovered()) {
        painter.rect_filled(
            rect, ui::CornerRadius::same(6.0f),
            widgets::pick(dark, on ? widgets::colors::accent_tint : widgets::colors::hover_overlay));
    }
    widgets::paint_icon_glyph(
        painter, caret_glyph, false, widgets::pick(dark, widgets::colors::secondary_text), rect.center(), 10.0f);
    if (popup) {
        if (r.clicked()) {
            ui.ctx().memory().toggle_popup(*popup);
        }
        ui::popup_below(ui, *popup, r, [&](ui::Ui& menu) { member_rows(app, menu, members); },
                        ui::PopupOptions{.min_width = 200.0f});
    }
}

std::string group_automation_id(std::string_view group) {
    constexpr std::string_view prefix = "tool-group-";
    std::string_view slug = group;
    if (slug.starts_with(prefix)) {
        slug.remove_prefix(prefix.size());
    }
    return "tool.group." + annotate::kebab_case_slug(slug);
}

bool any_member_on(const App& app, const StripGroup& group) {
    return std::ranges::any_of(group.members, [&](const StripEntry& m) { return command_checked_state(app, m.command); });
}

// The member a menu group shows: the first one that is on, remembered; else
// the one remembered last.
std::size_t menu_group_member(App& app, std::uint8_t mode, std::size_t index, const StripGroup& group) {
    for (std::size_t i = 0; i < group.members.size(); ++i) {
        if (command_checked_state(app, group.members[i].command)) {
            app.strip_group_choice[{mode, index}] = i;
            return i;
        }
    }
    const auto it = app.strip_group_choice.find({mode, index});
    const std::size_t stored = it == app.strip_group_choice.end() ? 0 : it->second;
    return std::min(stored, group.members.empty() ? std::size_t{0} : group.members.size() - 1);
}

bool spotlit(std::optional<CatalogCommand> spotlight, const StripItem& item) {
    if (!spotlight) {
        return false;
    }
    if (const auto* entry = std::get_if<StripEntry>(&item)) {
        return same_tool_kind(entry->command, *spotlight);
    }
    const auto& group = std::get<StripGroup>(item);
    return std::ranges::any_of(group.members, [&](const StripEntry& m) { return same_tool_kind(m.command, *spotlight); });
}

float widest_member_label(ui::Ui& ui, const StripGroup& group) {
    float widest = 0.0f;
    for (const StripEntry& m : group.members) {
        widest = std::max(widest, measure_strip_label_width(ui, i18n::tr(m.label)) - 42.0f);
    }
    return widest;
}

void show_insert_group(App& app, ui::Ui& ui, std::uint8_t mode, std::size_t index, const StripGroup& group, bool label) {
    const CatalogCommand insert_blank = catalogue::command(CatalogKind::InsertBlank);
    const auto reason = document_actions::check_command_available(app, insert_blank, document_actions::CommandOrigin::Display);
    const std::string_view tip = i18n::tr("tool-insert-tip");
    ui::Response r;
    if (label) {
        r = widgets::add_labeled_icon_button_maybe_disabled(
            ui, {.hover = tip, .glyph = insert_glyph, .label = i18n::tr("tool-insert")}, !reason);
    } else {
        r = widgets::add_icon_button_maybe_disabled(
            widgets::IconButtonSpec{
                .tooltip = tip, .glyph = insert_glyph, .label = i18n::tr("tool-insert"), .size = 32.0f, .glyph_size = 16.0f},
            !reason, ui);
    }
    widgets::set_accessibility_author_id(ui.ctx(), r.id.value(), "tool.group.insert");
    if (reason) {
        widgets::attach_disabled_reason(r, i18n::tr(document_actions::unavailable_reason_id(*reason)));
    }
    const ui::Id popup = strip_popup_id(mode, index);
    if (r.clicked() && !reason) {
        ui.ctx().memory().toggle_popup(popup);
    }
    ui::popup_below(ui, popup, r, [&](ui::Ui& menu) { member_rows(app, menu, group.members); },
                    ui::PopupOptions{.min_width = 200.0f});
    // The arrow's place after the button only decorates: the button opens the list.
    auto [arrow_rect, arrow] = ui.allocate_exact_size({strip_arrow_width, arrow_height}, ui::Sense::hover());
    widgets::paint_icon_glyph(
        ui.painter(), caret_glyph, false, widgets::pick(ui.ctx(), widgets::colors::secondary_text),
        arrow_rect.center(), 10.0f);
}

void show_item(App& app, ui::Ui& ui, std::uint8_t mode, std::size_t index, const StripItem& item, bool label) {
    if (const auto* entry = std::get_if<StripEntry>(&item)) {
        show_strip_command_button(app, ui, *entry, label, 0.0f);
        if (entry->command == catalogue::command(CatalogKind::Annotate, catalogue::AnnotateToolKind::Stamp)) {
            strip_arrow(app, ui, i18n::tr("toolbar-stamp-list"), std::nullopt, false, std::nullopt, {});
        } else if (mode == static_cast<std::uint8_t>(AppMode::Organize) &&
                   catalogue::kind_of(entry->command) == CatalogKind::RotateRight) {
            strip_arrow(app, ui, i18n::tr("tool-group-rotate"), std::string("tool.group.rotate"), false, std::nullopt, {});
        }
        return;
    }
    const auto& group = std::get<StripGroup>(item);
    if (group.group == tool_spec::insert_group_id) {
        show_insert_group(app, ui, mode, index, group, label);
        return;
    }
    if (group.members.empty()) {
        return;
    }
    if (group.split) {
        show_strip_command_button(app, ui, group.members.front(), label, 0.0f);
    } else {
        const std::size_t shown = menu_group_member(app, mode, index, group);
        show_strip_command_button(app, ui, group.members[shown], label, widest_member_label(ui, group) + 42.0f);
    }
    strip_arrow(
        app, ui, i18n::tr(group.group), group_automation_id(group.group), any_member_on(app, group),
        strip_popup_id(mode, index), group.members);
}

void add_strip_separator(ui::Ui& ui) {
    auto [rect, response] = ui.allocate_exact_size({8.0f, 20.0f}, ui::Sense::hover());
    const ui::Color32 color = widgets::dark_theme(ui.ctx()) ? ui::Color32::hex(0x353a41) : ui::Color32::hex(0xd9dde3);
    ui.painter().vline(std::round(rect.center().x) + 0.5f, rect.top(), rect.bottom(), ui::Stroke{1.0f, color});
}

// The items that did not fit, in order, in the strip's "more" menu.
void show_more_items(App& app, ui::Ui& ui, std::uint8_t mode, std::size_t from, std::size_t total) {
    if (from >= total) {
        return;
    }
    ui.add_space(16.0f);
    const ui::Response r = ui.button(i18n::tr("task-bar-more"));
    widgets::set_accessibility_author_id(ui.ctx(), r.id.value(), "toolbar.more@bar");
    if (r.clicked()) {
        ui.ctx().memory().toggle_popup(strip_more_popup_id());
    }
    ui::popup_below(ui, strip_more_popup_id(), r, [&](ui::Ui& menu) {
        for (std::size_t i = from; i < total; ++i) {
            const StripItem& item = tool_spec::strip_item_at(mode, i);
            if (const auto* entry = std::get_if<StripEntry>(&item)) {
                member_rows(app, menu, {*entry});
            } else {
                member_rows(app, menu, std::get<StripGroup>(item).members);
            }
        }
    }, ui::PopupOptions{.min_width = 220.0f});
}

} // namespace

float measure_strip_label_width(ui::Ui& ui, std::string_view text) {
    return measure_label_width(ui, text, ui::FontFamily::named("medium"), 13.0f) + 42.0f;
}

std::string strip_button_tooltip(const StripEntry& entry) {
    std::string text(i18n::tr(entry.tip));
    if (const auto shortcut = strip_shortcut(entry.command)) {
        text += " (" + widgets::format_shortcut_label(ui::format_shortcut(*shortcut)) + ")";
    }
    return text;
}

ui::Response show_strip_command_button(
    App& app, ui::Ui& ui, const StripEntry& entry, bool show_labels, float min_width) {
    const auto reason = document_actions::check_command_available(app, entry.command, document_actions::CommandOrigin::Display);
    const bool checked = command_checked_state(app, entry.command);
    const bool label = show_labels && !icon_only_strip_command(entry.command);
    const std::string glyph = glyph_text(entry.icon);
    ui::Response r;
    if (label) {
        const std::string hover = strip_button_tooltip(entry);
        r = widgets::add_labeled_icon_button_maybe_disabled(
            ui,
            {.hover = hover, .glyph = glyph, .label = i18n::tr(entry.label), .min_width = min_width, .selected = checked},
            !reason);
    } else {
        const auto shortcut = strip_shortcut(entry.command);
        const std::string shortcut_text =
            shortcut ? widgets::format_shortcut_label(ui::format_shortcut(*shortcut)) : std::string{};
        r = widgets::add_icon_button_maybe_disabled(
            widgets::IconButtonSpec{
                .tooltip = i18n::tr(entry.tip),
                .shortcut = shortcut ? std::optional<std::string_view>(shortcut_text) : std::nullopt,
                .glyph = glyph,
                .label = i18n::tr(entry.label),
                .size = 32.0f,
                .glyph_size = 16.0f,
                .selected = checked},
            !reason,
            ui);
    }
    widgets::set_accessibility_author_id(
        ui.ctx(), r.id.value(),
        widgets::qualify_message_id(catalogue::command_automation_id(entry.command), widgets::tool_area));
    if (reason) {
        widgets::attach_disabled_reason(r, i18n::tr(document_actions::unavailable_reason_id(*reason)));
    }
    if (r.clicked() && !reason) {
        queue_strip_command(app, entry.command);
    }
    return r;
}

void show_mode_task_bar(App& app, ui::Ui& ui, std::optional<CatalogCommand> spotlight) {
    const auto mode = static_cast<std::uint8_t>(app.mode);
    const tool_spec::ModeStrip& strip = tool_spec::mode_strip(mode);
    if (strip.main.empty()) {
        return;
    }
    const MeasureText measure = [&](std::string_view id) {
        return measure_strip_label_width(ui, i18n::tr(id)) - 42.0f;
    };
    const bool organize = mode == static_cast<std::uint8_t>(AppMode::Organize);
    std::vector<StripItemWidths> main;
    std::vector<StripItemWidths> extras;
    for (std::size_t i = 0; i < strip.main.size(); ++i) {
        main.push_back(strip_item_widths(strip.main[i], mode, strip_separator_before(mode, i), measure));
    }
    if (organize) {
        for (std::size_t i = 0; i < strip.extras.size(); ++i) {
            const std::size_t index = strip.main.size() + i;
            extras.push_back(strip_item_widths(strip.extras[i], mode, strip_separator_before(mode, index), measure));
        }
    }
    // The task area's primary action is not offered yet: no width for it.
    const StripReserve reserve = strip_reserve(
        mode, measure_strip_label_width(ui, i18n::tr("task-bar-more")), ui.spacing().interact_size.x, std::nullopt);
    const StripFit fit = fit_strip(main, extras, strip_label_priority(mode), ui.available_width() - 4.0f, reserve);
    const std::size_t total = main.size() + extras.size();
    const std::size_t drawn = std::min(fit.visible, total);

    ui.style_mut().spacing.item_spacing.x = 2.0f;
    // The strip fades in after a change of mode (at once with reduced motion).
    const float fade = motion::motion_progress(ui.ctx(), ui::Id::of("mode-tools"), mode);
    if (std::isfinite(fade)) {
        ui.multiply_opacity(std::clamp(fade, 0.0f, 1.0f));
    }
    for (std::size_t i = 0; i < drawn; ++i) {
        const StripItem& item = tool_spec::strip_item_at(mode, i);
        if (strip_separator_before(mode, i)) {
            add_strip_separator(ui);
        }
        const bool label = fit.all_labels || (i < fit.labelled.size() && fit.labelled[i]);
        const float left = ui.cursor().x;
        show_item(app, ui, mode, i, item, label);
        if (spotlit(spotlight, item)) {
            const float y = ui.min_rect().center().y;
            app.tool_spotlight_rect = ui::Rect{{left, y - 16.0f}, {ui.max_rect().right(), y + 16.0f}};
        }
    }
    show_more_items(app, ui, mode, drawn, total);
}

} // namespace quorvane::app::app::main_bar
