#include "app/src/app/edit_layer/edit_page_layer.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/page_changes.hpp"
#include "app/src/edit/block_editing.hpp"
#include "app/src/diagnostics/journal_action.hpp"
#include "app/src/edit/edit_session.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/ui/context.hpp"
#include "app/src/ui/input.hpp"
#include "app/src/ui/painter.hpp"
#include "app/src/ui/ui_builder.hpp"
#include "app/src/widgets/theme_colors.hpp"
#include "core/src/document/open_document.hpp"
#include "core/src/support/logging.hpp"

#include <algorithm>

namespace quorvane::app::app::edit_layer {

namespace {

constexpr double announcement_lifetime = 4.0;
constexpr ui::Color32 locked_fill = ui::Color32::premultiplied(40, 42, 46, 60);
constexpr ui::Color32 hatch_colour = ui::Color32::premultiplied(50, 52, 58, 150);
constexpr ui::Color32 editable_fill = ui::Color32::premultiplied(100, 84, 0, 100);
constexpr ui::Color32 locked_frame = ui::Color32::premultiplied(90, 94, 100, 160);

auto layer_log() {
    return core::support::logger("quorvane_app::app::edit_layer");
}

// The screen rectangle of a rectangle given in points of the page as shown.
ui::Rect to_screen(ui::Rect page_rect, std::array<float, 2> page_size, const std::array<float, 4>& r) {
    const float sx = page_size[0] > 0.0f ? page_rect.width() / page_size[0] : 0.0f;
    const float sy = page_size[1] > 0.0f ? page_rect.height() / page_size[1] : 0.0f;
    return ui::Rect{{page_rect.min.x + std::min(r[0], r[2]) * sx, page_rect.min.y + std::min(r[1], r[3]) * sy},
                    {page_rect.min.x + std::max(r[0], r[2]) * sx, page_rect.min.y + std::max(r[1], r[3]) * sy}};
}

bool primary_pressed_this_frame(const ui::InputState& input) {
    return std::ranges::any_of(input.events, [](const ui::Event& e) {
        return e.kind == ui::Event::Kind::PointerButton && e.button == ui::PointerButton::Primary && e.pressed;
    });
}

// The pointer's page point when it lies over this page and nothing covers it.
std::optional<std::array<float, 2>> pointer_on_page(const ui::Ui& ui, ui::Rect rect, std::array<float, 2> size) {
    const ui::Context& ctx = ui.ctx();
    const std::optional<ui::Vec2> pos = ctx.input().pointer.latest_pos;
    if (!pos || !ui.clip_rect().contains(*pos)) {
        return std::nullopt;
    }
    const std::optional<ui::LayerId> top = ctx.layer_id_at(*pos);
    if (top && *top != ui.layer_id()) {
        return std::nullopt;
    }
    return screen_to_page_point(rect, size, *pos);
}

// A press on a visible redaction mark of this page.
bool press_on_mark(const ui::Ui& ui, std::uint64_t page, ui::Rect rect, EditLayerCaptures& captures) {
    if (!primary_pressed_this_frame(ui.ctx().input())) {
        return false;
    }
    const std::optional<std::array<float, 2>> point = pointer_on_page(ui, rect, captures.page_size);
    if (!point) {
        return false;
    }
    std::optional<std::uint64_t> mark;
    if (captures.marks != nullptr) {
        mark = hit_redaction_mark(*captures.marks, *point);
    }
    captures.mark_press = MarkPressSlot{.hit = mark.has_value(), .page = page, .mark = mark};
    return mark.has_value();
}

// The announcement of the last tool change, while it holds.
void publish_announcement(ui::Ui& ui, edit::EditSession& session, ui::Rect rect) {
    const double now = edit::edit_clock_seconds();
    if (!edit::announcement_valid(session.announcement, session.tool_mode, session.tool_target, now)) {
        session.announcement.kind = edit::EditAnnouncement::Kind::None;
        return;
    }
    ui::Context& ctx = ui.ctx();
    ctx.announce(ui::Id::of("quorvane.edit-announcement"), rect, ui::Id{},
                 std::string(i18n::tr(edit::announcement_message_id(session.announcement))));
    ctx.request_repaint_after_secs(announcement_lifetime - (now - session.announcement.made_at) + 0.05);
}

// The page's text blocks, read when the session lacks them (one page per
// frame; the others ask for another frame).
void ensure_page_data(tabs::Tab& tab, ui::Context& ctx, std::uint64_t page) {
    edit::EditSession& session = tab.edit_session;
    if (session.page_data.contains(page) || !tab.document) {
        return;
    }
    const std::uint64_t frame = ctx.frame_nr();
    if (session.page_read_frame == frame) {
        ctx.request_repaint();
        return;
    }
    session.page_read_frame = frame;
    auto data = edit::read_edit_page_data(*tab.document, page);
    if (!data) {
        layer_log()->debug("blocs de texte de la page {} illisibles : {}", page, data.error());
        // Not read again until the document changes.
        session.page_data[page] = edit::EditPageData{.revision = tab.document->change_generation.load()};
        return;
    }
    session.page_data[page] = std::move(*data);
}

void end_block_editing(edit::EditSession& session) {
    session.taken_block.reset();
    session.editing.reset();
    session.text_edit_open = false;
    session.text_edit_changed = false;
    session.text_input = false;
}

// The text tool takes the block under a press; an editable one is opened
// for editing (what cannot be opened stays taken, not open).
void take_block(tabs::Tab& tab, std::uint64_t page, const edit::EditHit& hit, double now) {
    edit::EditSession& session = tab.edit_session;
    const auto data = session.page_data.find(page);
    const edit::BlockRef block{
        .page = page, .block = hit.block, .revision = data != session.page_data.end() ? data->second.revision : 0};
    if (session.taken_block != block) {
        end_block_editing(session);
        session.taken_block = block;
        if (hit.editable && tab.document) {
            auto editing = edit::open_block_editing(*tab.document, block);
            if (editing) {
                session.editing = std::move(*editing);
            } else {
                layer_log()->warn("bloc {} de la page {} non modifiable : {}", block.block, page, editing.error());
            }
        }
    }
    session.text_edit_open = session.editing != nullptr;
    session.announcement = {.kind = edit::EditAnnouncement::Kind::Took, .image = false, .made_at = now};
}

// Where the field of the block being edited lies: under the block, at least
// 240 points wide.
std::optional<ui::Rect> editing_field_rect(const edit::EditSession& session, std::uint64_t page, ui::Rect rect,
                                           std::array<float, 2> size) {
    if (!session.editing || !session.taken_block || session.taken_block->page != page) {
        return std::nullopt;
    }
    const auto data = session.page_data.find(page);
    if (data == session.page_data.end()) {
        return std::nullopt;
    }
    for (const edit::IndexedBlock& block : data->second.blocks) {
        if (block.block == session.taken_block->block) {
            const ui::Rect shown = to_screen(rect, size, block.bounds);
            return ui::Rect{{shown.min.x, shown.max.y + 6.0f},
                            {shown.min.x + std::max(shown.width(), 240.0f), shown.max.y + 110.0f}};
        }
    }
    return std::nullopt;
}

// The field of the block being edited with its apply and cancel buttons.
void show_editing_field(App& app, ui::Ui& ui, ui::Rect area) {
    edit::EditSession& session = app.active_tab->edit_session;
    const std::shared_ptr<edit::BlockEditing> editing = session.editing;
    bool apply = false;
    bool cancel = false;
    std::string before = editing->text;
    ui.child_at(area, std::nullopt, [&](ui::Ui& field) {
        field.painter().rect_filled(area.expand(4.0f), ui::CornerRadius::same(4.0f),
                                    widgets::pick(field.ctx(), widgets::colors::surface));
        const ui::Response text = field.text_edit(
            editing->text, {.id = ui::Id::of("edit-block-text"), .multiline = true, .desired_width = area.width(),
                            .desired_rows = 3});
        session.text_input = text.has_focus();
        if (text.has_focus()) {
            // Enter applies the text (Shift+Enter breaks the line), Escape leaves it.
            ui::InputState& input = field.ctx().input_mut();
            apply = input.consume_key({}, ui::Key::Enter) > 0;
            cancel = input.consume_key({}, ui::Key::Escape) > 0;
        }
        field.horizontal([&](ui::Ui& row) {
            apply = row.button(i18n::tr("edit-block-apply")).clicked() || apply;
            cancel = row.button(i18n::tr("common-cancel")).clicked() || cancel;
        });
    });
    if (editing->text != before) {
        edit::record_block_edit_step(*editing, std::move(before));
    }
    session.text_edit_changed = editing->text != editing->original;
    if (apply && session.text_edit_changed) {
        const std::uint64_t page = editing->block.page;
        end_block_editing(session);
        // The page's blocks are read again from the document as changed.
        session.page_data.erase(page);
        edit_job_text_block(app, editing);
    } else if (apply || cancel) {
        end_block_editing(session);
    }
}

void frame_block(ui::Painter& painter, ui::Rect rect, std::array<float, 2> size, const edit::IndexedBlock& block,
                 ui::Color32 accent, float width) {
    painter.rect_stroke(to_screen(rect, size, block.bounds).expand(2.0f), ui::CornerRadius::same(2.0f),
                        ui::Stroke{width, block.editable ? accent : locked_frame});
}

// The tool of the session on this page.
void run_tool(App& app, ui::Ui& ui, std::uint64_t page, ui::Rect rect, const EditLayerCaptures& captures) {
    tabs::Tab& tab = *app.active_tab;
    edit::EditSession& session = tab.edit_session;
    ui::Context& ctx = ui.ctx();
    edit::note_visible_page(session, page, ctx.frame_nr());
    ensure_page_data(tab, ctx, page);
    if (session.tool_mode != edit::EditToolMode::Select) {
        return;
    }
    const ui::Color32 accent = widgets::pick(ctx, widgets::colors::accent);
    ui::Painter painter = ui.painter().with_clip_rect(ui.clip_rect());
    const std::optional<std::array<float, 2>> point = pointer_on_page(ui, rect, captures.page_size);
    const std::optional<edit::EditHit> hit =
        point ? edit::edit_session_hit_test(session, page, *point, 0.0f) : std::nullopt;
    const auto data = session.page_data.find(page);
    if (hit && data != session.page_data.end() && session.tool_target == edit::EditToolTarget::Text) {
        for (const edit::IndexedBlock& block : data->second.blocks) {
            if (block.block == hit->block) {
                frame_block(painter, rect, captures.page_size, block, accent, 1.0f);
            }
        }
    }
    const std::optional<ui::Rect> field = editing_field_rect(session, page, rect, captures.page_size);
    const std::optional<ui::Vec2> pointer = ctx.input().pointer.latest_pos;
    const bool on_field = field && pointer && field->contains(*pointer);
    if (primary_pressed_this_frame(ctx.input()) && point && !on_field) {
        const double now = edit::edit_clock_seconds();
        if (hit && session.tool_target == edit::EditToolTarget::Image) {
            // A click on text with the image tool hands the block to the text tool.
            tab.image_tool_active = 0;
            session.tool_target = edit::EditToolTarget::Text;
            session.selected_image.reset();
            take_block(tab, page, *hit, now);
        } else if (hit) {
            take_block(tab, page, *hit, now);
        } else if (session.tool_target == edit::EditToolTarget::Text) {
            end_block_editing(session);
        }
    }
    if (session.taken_block && session.taken_block->page == page && data != session.page_data.end()) {
        for (const edit::IndexedBlock& block : data->second.blocks) {
            if (block.block == session.taken_block->block) {
                frame_block(painter, rect, captures.page_size, block, accent, 2.0f);
            }
        }
    }
    if (const auto area = editing_field_rect(session, page, rect, captures.page_size)) {
        show_editing_field(app, ui, *area);
    }
}

// One journal line for the primary-button presses and releases.
void journal_pointer(const App& app, const ui::Ui& ui, std::uint64_t page, ui::Rect rect) {
    const edit::EditSession& session = app.active_tab->edit_session;
    const std::string line = pointer_journal_line(
        primary_events_in(ui.ctx().input().events, rect),
        {.page = page,
         .page_data = session.page_data.contains(page),
         .tool_mode = edit::edit_tool_mode_name(session.tool_mode),
         .tool_target = edit::edit_tool_target_name(session.tool_target),
         .image_selected = session.selected_image.has_value(),
         .text_input = session.text_input});
    if (!line.empty()) {
        diagnostics::journal_action("{}", line);
    }
}

// The hits of find and replace on this page.
void draw_replace_hits(App& app, ui::Ui& ui, std::uint64_t page, ui::Rect rect, EditLayerCaptures& captures) {
    const tabs::Tab& tab = *app.active_tab;
    const search::TextSearch& search = tab.replace_search;
    if (tab.find_replace_open == 0 || search.results.empty()) {
        return;
    }
    ui::Painter painter = ui.painter().with_clip_rect(ui.clip_rect());
    const ui::Color32 accent = widgets::pick(ui.ctx(), widgets::colors::accent);
    for (std::size_t i = 0; i < search.results.size(); ++i) {
        const search::SearchResult& result = search.results[i];
        if (result.page != page) {
            continue;
        }
        for (const core::text::RangeRect& r : result.rects) {
            const ui::Rect screen = to_screen(rect, captures.page_size, r);
            const std::array<float, 2> centre{(r[0] + r[2]) * 0.5f, (r[1] + r[3]) * 0.5f};
            const std::optional<edit::EditHit> block =
                edit::edit_session_hit_test(tab.edit_session, page, centre, 0.0f);
            if (!block || !block->editable) {
                painter.rect_filled(screen, ui::CornerRadius::same(1.0f), locked_fill);
                for (const auto& [a, b] : hatch_lines(screen)) {
                    painter.line_segment(a, b, ui::Stroke{1.0f, hatch_colour});
                }
            } else {
                painter.rect_filled(screen, ui::CornerRadius::same(1.0f), editable_fill);
            }
            if (search.current == i) {
                painter.rect_stroke(screen.expand(1.5f), ui::CornerRadius::same(2.0f), ui::Stroke{2.0f, accent});
            }
            ++captures.replace_drawn;
        }
    }
}

} // namespace

void edit_page_layer(App& app, ui::Ui& ui, std::uint64_t page, ui::Rect rect, EditLayerCaptures& captures) {
    tabs::Tab& tab = *app.active_tab;
    edit::EditSession& session = tab.edit_session;
    // Another document, or the same one changed since its blocks were read
    // (an undo, a change made elsewhere): everything read goes.
    const std::uint64_t generation = tab.document ? tab.document->change_generation.load() : 0;
    const bool stale = std::ranges::any_of(
        session.page_data, [&](const auto& entry) { return entry.second.revision != generation; });
    if (session.document_serial != tab.document_serial || stale) {
        session.document_serial = tab.document_serial;
        session.page_data.clear();
        end_block_editing(session);
    }
    if (!captures.pan && !captures.hand_hold && !captures.mark_press.hit) {
        if (!press_on_mark(ui, page, rect, captures)) {
            publish_announcement(ui, session, rect);
            run_tool(app, ui, page, rect, captures);
            journal_pointer(app, ui, page, rect);
        }
    }
    draw_replace_hits(app, ui, page, rect, captures);
}

MarkPressSlot show_edit_page_layers(App& app, ui::Ui& ui) {
    MarkPressSlot slot;
    tabs::Tab& tab = *app.active_tab;
    if (app.mode != AppMode::Edit || !tab.document || (tab.view_rotation & 3u) != 0) {
        return slot;
    }
    std::uint64_t replace_drawn = 0;
    // The layers draw and take the pointer only where the page view shows pages.
    const ui::Rect clip = ui.clip_rect();
    ui.set_clip_rect(clip.intersect(tab.view.page_view.visible_rect));
    const auto& sizes = tab.view.page_sizes;
    // The list is copied: a tool may change the tab while it runs.
    const std::vector<viewer::VisiblePage> pages = tab.view.page_view.visible_pages;
    for (const viewer::VisiblePage& shown : pages) {
        const viewer::PageExtent size = shown.page < sizes.size() ? sizes[shown.page] : viewer::PageExtent{};
        EditLayerCaptures captures{
            .pan = tab.text_selection.panning,
            .hand_hold = app.hand_tool,
            .mark_press = slot,
            .marks = nullptr,
            .page_size = {size.width, size.height},
            .replace_drawn = replace_drawn};
        edit_page_layer(app, ui, shown.page, shown.rect, captures);
    }
    ui.set_clip_rect(clip);
    return slot;
}

} // namespace quorvane::app::app::edit_layer
