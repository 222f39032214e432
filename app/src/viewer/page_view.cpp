#include "app/src/viewer/page_view.hpp"

#include "app/src/i18n/translate.hpp"
#include "app/src/ui/context.hpp"
#include "app/src/ui/painter.hpp"
#include "app/src/ui/ui_builder.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

namespace quorvane::app::viewer {

namespace {

constexpr std::uint8_t tone_inverted = 0;
constexpr std::uint8_t tone_sepia = 1;
constexpr std::uint8_t tone_soft_dark = 2;

// Where the pages lie this frame: the content rectangle's corner and its
// width (every row is centred in it).
struct ContentPlace {
    ui::Vec2 origin{};
    float width = 0.0f;
};

ui::Color32 theme_shadow_color(const ui::Context& ctx) {
    return ctx.theme() == ui::Theme::Dark ? ui::Color32::premultiplied(0, 0, 0, 115)
                                          : ui::Color32::premultiplied(2, 3, 5, 36);
}

ui::Color32 scaled_color(ui::Color32 c, float factor) {
    const auto scale = [factor](std::uint8_t v) {
        return static_cast<std::uint8_t>(
            std::clamp(static_cast<int>(static_cast<float>(v) * factor + 0.5f), 0, 255));
    };
    return ui::Color32::premultiplied(scale(c.r), scale(c.g), scale(c.b), scale(c.a));
}

// Rounded to nearest, halves away from zero.
float round_half_away(float v) {
    return std::round(v);
}

// The page's rectangle in its row, aligned to physical pixels when the
// density, the width and the corners allow.
std::optional<ui::Rect>
placed_page_rect(const PageLayout& layout, const ContentPlace& place, std::uint64_t page, float ppp) {
    const auto origin = page_origin_in_layout(layout, page, place.origin, place.width);
    if (!origin) {
        return std::nullopt;
    }
    const float z = layout.zoom;
    const PageExtent size = layout.page_sizes[page];
    const float w = size.width * z;
    const float h = size.height * z;
    ui::Rect rect = ui::Rect::from_min_size(*origin, {w, h});
    if (ppp > 0.0f && w > 0.0f && rect.is_finite()) {
        const ui::Vec2 min{round_half_away(rect.min.x * ppp) / ppp, round_half_away(rect.min.y * ppp) / ppp};
        const float pw = std::max(round_half_away(w * ppp), 1.0f);
        const float ph = std::max(round_half_away(h * pw / w), 1.0f);
        rect = ui::Rect::from_min_size(min, ui::Vec2{pw, ph} / ppp);
    }
    return rect;
}

// The page's unturned rectangle: same centre, sides exchanged for odd turns.
ui::Rect unturned_rect(ui::Rect rect, std::uint8_t turns) {
    if ((turns & 1u) == 0) {
        return rect;
    }
    return ui::Rect::from_center_size(rect.center(), {rect.height(), rect.width()});
}

// `r` in `from` carried into `to`, turned by `turns` on the way.
ui::Rect carry_rect(ui::Rect r, ui::Rect from, ui::Rect to, std::uint8_t turns) {
    const auto unit = [&](ui::Vec2 p) {
        return ui::Vec2{(p.x - from.min.x) / from.width(), (p.y - from.min.y) / from.height()};
    };
    const auto place = [&](ui::Vec2 p) {
        return ui::Vec2{to.min.x + p.x * to.width(), to.min.y + p.y * to.height()};
    };
    const ui::Vec2 a = place(turn_unit_point(unit(r.min), turns));
    const ui::Vec2 b = place(turn_unit_point(unit(r.max), turns));
    return {ui::min(a, b), ui::max(a, b)};
}

void paint_tile_mesh(ui::Painter& painter, const textures::TileDraw& tile) {
    ui::Mesh mesh;
    mesh.texture = tile.texture;
    const ui::Color32 white = ui::Color32::white();
    mesh.vertices = {
        {tile.rect.left_top(), {0, 0}, white},
        {tile.rect.right_top(), {1, 0}, white},
        {tile.rect.left_bottom(), {0, 1}, white},
        {tile.rect.right_bottom(), {1, 1}, white}};
    mesh.indices = {0, 1, 2, 2, 1, 3};
    painter.mesh(std::move(mesh));
}

// Whether the tiles cover all of `visible` (they never overlap).
bool tiles_cover(const std::vector<textures::TileDraw>& tiles, ui::Rect visible) {
    if (tiles.empty() || !visible.is_positive()) {
        return false;
    }
    double covered = 0.0;
    for (const auto& tile : tiles) {
        const ui::Rect part = tile.rect.intersect(visible);
        if (part.is_positive()) {
            covered += static_cast<double>(part.width()) * part.height();
        }
    }
    return covered >= static_cast<double>(visible.width()) * visible.height() * 0.9999;
}

// A shape drawn only where it shows around an opaque page: what lies under
// the page would be painted over anyway, and the software renderer pays for
// every pixel filled.
void fill_around_page(
    ui::Painter& painter, ui::Rect shape, float radius, ui::Color32 color, ui::Rect page) {
    const ui::Rect clip = painter.clip_rect();
    const ui::Rect strips[] = {
        {{shape.min.x, shape.min.y}, {shape.max.x, page.min.y}},
        {{shape.min.x, page.max.y}, {shape.max.x, shape.max.y}},
        {{shape.min.x, page.min.y}, {page.min.x, page.max.y}},
        {{page.max.x, page.min.y}, {shape.max.x, page.max.y}},
    };
    for (const ui::Rect& strip : strips) {
        const ui::Rect part = strip.intersect(clip);
        if (part.is_positive()) {
            painter.with_clip_rect(part).rect_filled(shape, ui::CornerRadius::same(radius), color);
        }
    }
}

// The page's image with its tiles; the tone background where no image
// covers the page, and no whole-page image where tiles cover what shows.
void paint_page_image(
    PageViewFrame& frame, ui::Ui& ui, std::uint64_t page, ui::Rect rect, ui::ShapeSlot background) {
    ui::Painter& painter = ui.painter();
    ui::Context& ctx = ui.ctx();
    const float p = frame.pixels_per_point;
    const std::uint8_t turns = frame.rotation & 3u;
    const ui::Rect unturned = unturned_rect(rect, turns);
    const float width_px = unturned.width() * p;
    const float aspect = unturned.height() / unturned.width();
    const textures::TextureLookup lookup = textures::page_texture_for_width(
        frame.cache, ctx, frame.document, page, textures::priority_shown, width_px, aspect);
    const ui::Rect clip = ui.clip_rect();
    const ui::Rect visible_part = rect.intersect(clip);
    // The visible part of the displayed page, in the unturned page.
    const ui::Rect tile_clip =
        turns == 0 ? clip : carry_rect(visible_part, rect, unturned, static_cast<std::uint8_t>(4 - turns));
    std::vector<textures::TileDraw> tiles;
    if (turns == 0 || visible_part.is_positive()) {
        tiles = textures::request_page_tiles(frame.cache, ctx, frame.document, page, unturned, tile_clip);
    }
    if (turns != 0) {
        for (auto& tile : tiles) {
            tile.rect = carry_rect(tile.rect, unturned, rect, turns);
        }
    }
    const bool covered_by_tiles = tiles_cover(tiles, visible_part);
    if (!lookup.entry && !covered_by_tiles) {
        painter.set(
            background,
            ui::shape::Rectangle{
                rect, ui::CornerRadius::same(2), page_tone_background(frame.cache.page_tone), {}, {}});
    }
    if (lookup.state == textures::TextureLookup::State::Failed) {
        painter.text(
            rect.center(),
            ui::Align2::center_center(),
            i18n::tr("page-render-failed"),
            ui::FontId::proportional(13.0f),
            ui::Color32::rgb(198, 40, 40));
    } else if (!lookup.entry) {
        if (!covered_by_tiles) {
            textures::paint_page_placeholder_mark(painter, rect);
        }
    } else if (!covered_by_tiles) {
        const ui::TextureHandle& texture = lookup.entry->texture;
        if (turns != 0) {
            paint_rotated_texture(painter, texture.id(), rect, {{0, 0}, {1, 1}}, turns);
        } else if (
            static_cast<std::uint32_t>(std::max(round_half_away(rect.width() * p), 0.0f)) ==
                texture.width() &&
            texture.height() != 0) {
            const ui::Vec2 min{
                round_half_away(rect.min.x * p) / p, round_half_away(rect.min.y * p) / p};
            painter.image(texture.id(), ui::Rect::from_min_size(min, texture.size_vec2() / p));
        } else {
            painter.image(texture.id(), rect);
        }
    }
    for (const auto& tile : tiles) {
        if (turns == 0) {
            paint_tile_mesh(painter, tile);
        } else {
            paint_rotated_texture(painter, tile.texture, tile.rect, {{0, 0}, {1, 1}}, turns);
        }
    }
}

void paint_page(PageViewFrame& frame, ui::Ui& ui, std::uint64_t page, ui::Rect rect) {
    ui::Painter& painter = ui.painter();
    const ui::Color32 shadow = theme_shadow_color(ui.ctx());
    fill_around_page(painter, rect.translate({0, 3}).expand(3), 5, scaled_color(shadow, 0.35f), rect);
    fill_around_page(painter, rect.translate({0, 1}).expand(0.5f), 3, shadow, rect);
    const ui::ShapeSlot background = painter.add_slot();
    paint_page_image(frame, ui, page, rect, background);
    painter.rect_stroke(
        rect,
        ui::CornerRadius::same(2),
        ui::Stroke{1.0f, ui::Color32::premultiplied(0, 0, 0, 38)},
        ui::StrokeKind::Outside);
}

// Asks for a page's whole image ahead of time, at a lower priority, once
// its width has settled.
void prefetch_page(PageViewFrame& frame, ui::Ui& ui, const ContentPlace& place, std::uint64_t page) {
    const auto rect = placed_page_rect(frame.view.layout, place, page, frame.pixels_per_point);
    if (!rect) {
        return;
    }
    const ui::Rect unturned = unturned_rect(*rect, frame.rotation);
    const float w = unturned.width() * frame.pixels_per_point;
    const float aspect = unturned.height() / unturned.width();
    ui::Context& ctx = ui.ctx();
    textures::start_render_worker(frame.cache, ctx, frame.document);
    if (!textures::texture_cache_lookup(frame.cache, ctx, page, false, false, w)) {
        return;
    }
    textures::texture_cache_upload(frame.cache, ctx);
    const std::uint32_t width = std::min(
        {std::max<std::uint32_t>(
             static_cast<std::uint32_t>(std::max(round_half_away(w), 1.0f)), 1),
         textures::texture_width_limit(ctx.max_texture_side(), aspect),
         textures::max_whole_page_width});
    textures::texture_cache_mark_used(
        frame.cache, textures::TextureKey::whole_page(page, width), textures::priority_ahead, false);
}

void apply_scroll_target(PageViewFrame& frame, ui::Ui& ui, const ContentPlace& place) {
    PageViewState& view = frame.view;
    if (!view.scroll_target) {
        return;
    }
    const ScrollTarget& target = *view.scroll_target;
    const auto rect = placed_page_rect(view.layout, place, target.page, frame.pixels_per_point);
    if (!rect) {
        return; // kept until its page is laid out
    }
    const std::uint8_t turns = frame.rotation & 3u;
    PageExtent size = view.layout.page_sizes[target.page];
    if ((turns & 1u) != 0) {
        std::swap(size.width, size.height); // the layout holds the turned sizes
    }
    const ScrollRequest request = scroll_target_request(target, *rect, size, turns);
    ui.scroll_to_rect(request.rect, request.align);
    view.scroll_target.reset();
}

// [first, end) of the rows that meet the visible band.
std::pair<std::size_t, std::size_t>
visible_row_range(const std::vector<LayoutRow>& rows, float t0, float t1) {
    const auto top_after = [&](float t) {
        return static_cast<std::size_t>(
            std::upper_bound(rows.begin(), rows.end(), t, [](float v, const LayoutRow& row) {
                return v < row.top;
            }) -
            rows.begin());
    };
    const std::size_t at_or_above_t0 = top_after(t0);
    const std::size_t first = at_or_above_t0 == 0 ? 0 : at_or_above_t0 - 1;
    return {first, top_after(t1)};
}

} // namespace

ui::Color32 page_tone_background(std::uint8_t tone) {
    switch (tone) {
    case tone_inverted:
        return ui::Color32::rgb(0, 0, 0);
    case tone_sepia:
        return ui::Color32::rgb(244, 236, 216);
    case tone_soft_dark:
        return ui::Color32::rgb(36, 39, 44);
    default:
        return ui::Color32::rgb(255, 255, 255);
    }
}

std::optional<ui::Rect> page_rect_in_layout(
    const PageLayout& layout, ui::Rect content_rect, std::uint64_t page, float pixels_per_point) {
    return placed_page_rect(
        layout, ContentPlace{content_rect.min, content_rect.width()}, page, pixels_per_point);
}

std::optional<std::uint64_t>
current_page_at(const PageLayout& layout, ui::Rect visible_rect, ui::Vec2 origin) {
    if (layout.rows.empty()) {
        return std::nullopt;
    }
    const auto row = row_at_content_y(layout.rows, visible_rect.center().y - origin.y);
    if (!row) {
        return std::nullopt;
    }
    return layout.rows[*row].first;
}

void show_page_view(PageViewFrame& frame, ui::Ui& ui) {
    PageViewState& view = frame.view;
    view.visible_rect = ui.clip_rect();
    const float view_height = view.visible_rect.height();
    if (frame.page_scroll != 0.0f) {
        view.pending_scroll.y += 0.9f * frame.page_scroll * view_height;
    }
    const PageLayout& layout = view.layout;
    float available = ui.available_width();
    if (!std::isfinite(available)) {
        available = view.visible_rect.width(); // a horizontally scrolled area
    }
    const float content_width = std::max(layout.widest_row + 2 * page_gap, available);
    const ui::Rect content =
        ui.allocate_exact_size({content_width, layout.content_height}, ui::Sense::hover()).first;
    const ContentPlace place{content.min, content.width()};
    if (const auto page = std::exchange(view.scroll_to_page, std::nullopt)) {
        if (const auto rect = placed_page_rect(layout, place, *page, frame.pixels_per_point)) {
            ui.scroll_to_rect(rect->expand(8), ui::Align::Min);
        }
    }
    apply_scroll_target(frame, ui, place);
    if (frame.named_current && *frame.named_current < frame.page_count &&
        view_height >= layout.content_height) {
        frame.current_page = frame.named_current;
    } else {
        frame.current_page = current_page_at(layout, view.visible_rect, place.origin);
    }
    if (layout.rows.empty()) {
        return;
    }
    const auto [first_row, end_row] = visible_row_range(
        layout.rows, view.visible_rect.top() - place.origin.y, view.visible_rect.bottom() - place.origin.y);
    for (std::size_t r = first_row; r < end_row; ++r) {
        const LayoutRow& row = layout.rows[r];
        for (std::uint64_t page = row.first; page < row.first + row.count; ++page) {
            const auto rect = placed_page_rect(layout, place, page, frame.pixels_per_point);
            if (!rect || !rect->intersects(ui.clip_rect())) {
                continue;
            }
            paint_page(frame, ui, page, *rect);
            frame.page_callback(ui.painter(), page, *rect);
            view.visible_pages.push_back(VisiblePage{page, *rect});
        }
    }
    const auto prefetch_row = [&](std::size_t r) {
        const LayoutRow& row = layout.rows[r];
        for (std::uint64_t page = row.first; page < row.first + row.count; ++page) {
            prefetch_page(frame, ui, place, page);
        }
    };
    if (end_row > first_row) {
        if (first_row > 0) {
            prefetch_row(first_row - 1);
        }
        if (end_row < layout.rows.size()) {
            prefetch_row(end_row);
        }
    }
}

ScrollRequest scroll_target_request(
    const ScrollTarget& target, ui::Rect page_rect, PageExtent page_size, std::uint8_t quarter_turns) {
    const std::uint8_t turns = quarter_turns & 3u;
    const PageScreenPlacement placement{page_rect, page_size, turns};
    switch (target.kind) {
    case ScrollTarget::Kind::PageRect:
        return {page_rect_to_screen(placement, target.area).expand(32), ui::Align::Center};
    case ScrollTarget::Kind::PageFractions:
        return {
            page_rect_to_screen(PageScreenPlacement{page_rect, PageExtent{1, 1}, turns}, target.area).expand(16),
            std::nullopt};
    case ScrollTarget::Kind::PagePoint:
        break;
    }
    ui::Vec2 point = page_rect.min;
    if (!target.page_corner) {
        const ui::Vec2 page_point{target.x.value_or(0.0f), target.y};
        point = page_rect_to_screen(placement, ui::Rect{page_point, page_point}).min;
        if (!target.x) {
            // No known x: the screen axis it would set stays at the page's start.
            if ((turns & 1u) == 0) {
                point.x = page_rect.min.x;
            } else {
                point.y = page_rect.min.y;
            }
        }
        point = ui::min(point, page_rect.max);
    }
    return {ui::Rect{point, {page_rect.max.x, point.y + 1}}, ui::Align::Min};
}

void paint_rotated_texture(
    ui::Painter& painter, ui::TextureId texture, ui::Rect rect, ui::Rect uv, std::uint8_t quarter_turns) {
    static constexpr float a[4] = {0, 0, 1, 1};
    static constexpr float b[4] = {0, 1, 1, 0};
    static constexpr float c[4] = {1, 0, 0, 1};
    static constexpr float d[4] = {1, 1, 0, 0};
    const unsigned r = quarter_turns & 3u;
    const auto coord = [&](float tx, float ty) {
        return ui::Vec2{
            uv.min.x + tx * (uv.max.x - uv.min.x), uv.min.y + ty * (uv.max.y - uv.min.y)};
    };
    const ui::Color32 white = ui::Color32::white();
    ui::Mesh mesh;
    mesh.texture = texture;
    mesh.vertices = {
        {rect.left_top(), coord(a[r], b[r]), white},
        {rect.right_top(), coord(c[r], a[r]), white},
        {rect.right_bottom(), coord(d[r], c[r]), white},
        {rect.left_bottom(), coord(b[r], d[r]), white}};
    mesh.indices = {0, 1, 2, 0, 2, 3};
    painter.mesh(std::move(mesh));
}

void view_edge_autoscroll(
    PageViewState& view, ui::Context& ctx, bool allow_horizontal, float edge_margin) {
    const auto pointer = ctx.input().pointer.latest_pos;
    const ui::Rect visible = view.visible_rect;
    if (!pointer || !(visible.width() > 0.0f) || !(visible.height() > 0.0f)) {
        return;
    }
    const float dt = std::clamp(ctx.input().stable_dt, 0.0f, 0.1f);
    const auto step = [&](float pos, float start, float end, float offset, float pending, float range) {
        const float size = end - start;
        const float zone = std::max(std::min(edge_margin, 0.25f * size), 0.0f);
        float d = 0.0f;
        if (pos > end - zone) {
            d = pos - (end - zone);
        } else if (pos < start + zone) {
            d = pos - (start + zone);
        }
        if (d == 0.0f) {
            return 0.0f;
        }
        const float speed = std::copysign(std::min(8.0f * std::abs(d) + 60.0f, 1500.0f), d);
        const float now = offset + pending;
        return std::clamp(now + speed * dt, 0.0f, std::max(range, 0.0f)) - now;
    };
    const float range_x =
        std::max(view.layout.widest_row + 2 * page_gap, visible.width()) - visible.width();
    const float range_y = std::max(view.layout.content_height - visible.height(), 0.0f);
    const float sx = allow_horizontal ? step(
                                            pointer->x,
                                            visible.min.x,
                                            visible.max.x,
                                            view.scroll_offset.x,
                                            view.pending_scroll.x,
                                            range_x)
                                      : 0.0f;
    const float sy = step(
        pointer->y, visible.min.y, visible.max.y, view.scroll_offset.y, view.pending_scroll.y, range_y);
    if (sx == 0.0f && sy == 0.0f) {
        return;
    }
    view.pending_scroll += ui::Vec2{sx, sy};
    ctx.request_repaint();
}

} // namespace quorvane::app::viewer
