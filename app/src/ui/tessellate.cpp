// Turns the shapes of the shown pass into ImGui draw lists, layer by layer in
// drawing order. This is where premultiplied colours become the straight
// alpha the back-end blends with.
#include "app/src/ui/context_impl.hpp"
#include "app/src/ui/galley.hpp"

#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <variant>

namespace quorvane::app::ui::detail {

namespace {

constexpr int corner_segments = 8;

ImTextureID texture_of(TextureId id, ImTextureID atlas) {
    if (id.value == 0) {
        return atlas;
    }
    return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(id.value));
}

struct Tessellator {
    ImDrawList& dl;
    const FontManager& fonts;
    ImTextureID atlas;
    float opacity = 1.0f;
    std::vector<ImVec2> points{};

    [[nodiscard]] ImU32 col(Color32 c) const { return to_backend_color(c, opacity); }

    void outline(Rect rect, CornerRadius radius) {
        points.clear();
        for (const Vec2 p : rounded_rect_outline(rect, radius, corner_segments)) {
            points.push_back(to_im(p));
        }
    }

    void rectangle(const shape::Rectangle& s) {
        if (!s.rect.is_finite() || s.rect.is_negative()) {
            return;
        }
        const CornerRadius r = clamp_corner_radius(s.rect, s.radius);
        if (s.fill.a > 0) {
            if (r.is_zero()) {
                dl.AddRectFilled(to_im(s.rect.min), to_im(s.rect.max), col(s.fill));
            } else {
                outline(s.rect, r);
                dl.AddConvexPolyFilled(points.data(), static_cast<int>(points.size()), col(s.fill));
            }
        }
        if (!s.stroke.is_empty()) {
            const float half = s.stroke.width * 0.5f;
            Rect line = s.rect;
            CornerRadius lr = r;
            if (s.kind == StrokeKind::Inside) {
                line = s.rect.shrink(half);
                lr = shrink_corner_radius(r, half);
            } else if (s.kind == StrokeKind::Outside) {
                line = s.rect.expand(half);
                lr = shrink_corner_radius(r, -half);
            }
            if (line.is_negative()) {
                return;
            }
            outline(line, lr);
            dl.AddPolyline(
                points.data(),
                static_cast<int>(points.size()),
                col(s.stroke.color),
                ImDrawFlags_Closed,
                s.stroke.width);
        }
    }

    void circle(const shape::Circle& s) {
        if (s.fill.a > 0) {
            dl.AddCircleFilled(to_im(s.center), s.radius, col(s.fill));
        }
        if (!s.stroke.is_empty()) {
            dl.AddCircle(to_im(s.center), s.radius, col(s.stroke.color), 0, s.stroke.width);
        }
    }

    void ellipse(const shape::Ellipse& s) {
        points.clear();
        const float r = std::max(s.radii.x, s.radii.y);
        const int n = std::clamp(static_cast<int>(r * 0.75f), 12, 128);
        for (int i = 0; i < n; ++i) {
            const float a =
                2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(n);
            points.push_back(
                {s.center.x + s.radii.x * std::cos(a), s.center.y + s.radii.y * std::sin(a)});
        }
        if (s.fill.a > 0) {
            dl.AddConvexPolyFilled(points.data(), n, col(s.fill));
        }
        if (!s.stroke.is_empty()) {
            dl.AddPolyline(
                points.data(), n, col(s.stroke.color), ImDrawFlags_Closed, s.stroke.width);
        }
    }

    void path(const shape::Path& s) {
        points.clear();
        for (const Vec2 p : s.points) {
            points.push_back(to_im(p));
        }
        const int n = static_cast<int>(points.size());
        if (s.closed && s.fill.a > 0 && n >= 3) {
            dl.AddConvexPolyFilled(points.data(), n, col(s.fill));
        }
        if (!s.stroke.is_empty() && n >= 2) {
            dl.AddPolyline(
                points.data(),
                n,
                col(s.stroke.color),
                s.closed ? ImDrawFlags_Closed : 0,
                s.stroke.width);
        }
    }

    void dashed(const shape::Dashed& s) {
        if (s.stroke.is_empty()) {
            return;
        }
        for (const auto& [a, b] : dash_segments(s.points, s.closed, s.dash, s.gap)) {
            dl.AddLine(to_im(a), to_im(b), col(s.stroke.color), s.stroke.width);
        }
    }

    void text(const shape::Text& s) {
        const Galley& g = *s.galley;
        for (const GalleyRow& row : g.rows) {
            for (const Glyph& glyph : row.glyphs) {
                const LayoutSection& section = g.job.sections[glyph.section];
                const TextFormat& f = section.format;
                const Color32 color = s.override_color
                                          ? *s.override_color
                                          : (f.color.a > 0 ? f.color : s.fallback_color);
                const Vec2 top_left{s.pos.x + glyph.x, s.pos.y + row.rect.min.y};
                if (f.background.a > 0) {
                    dl.AddRectFilled(
                        to_im(top_left),
                        to_im(top_left + Vec2{glyph.advance, row.rect.height()}),
                        col(f.background));
                }
                if (glyph.chr != U' ' && glyph.chr != U'\t') {
                    const FontManager::Resolved r = fonts.resolve(f.font);
                    if (r.font != nullptr) {
                        const float ascent = g.section_metrics[glyph.section].ascent;
                        const ImWchar c = glyph.chr > 0xFFFF ? static_cast<ImWchar>(0xFFFD)
                                                             : static_cast<ImWchar>(glyph.chr);
                        const ImVec2 pos{s.pos.x + glyph.x, s.pos.y + row.baseline - ascent};
                        r.font->RenderChar(&dl, r.scale * r.font->FontSize, pos, col(color), c);
                    }
                }
                if (!f.underline.is_empty()) {
                    const float y = s.pos.y + row.baseline + 1.0f;
                    dl.AddLine(
                        {top_left.x, y},
                        {top_left.x + glyph.advance, y},
                        col(f.underline.color),
                        f.underline.width);
                }
                if (!f.strikethrough.is_empty()) {
                    const float y =
                        s.pos.y + row.baseline - g.section_metrics[glyph.section].ascent * 0.35f;
                    dl.AddLine(
                        {top_left.x, y},
                        {top_left.x + glyph.advance, y},
                        col(f.strikethrough.color),
                        f.strikethrough.width);
                }
            }
        }
    }

    // Indices are 16-bit: a mesh of more vertices goes out in pieces of
    // whole triangles.
    void mesh(const Mesh& m) {
        if (m.indices.size() < 3 || m.vertices.empty()) {
            return;
        }
        dl.PushTextureID(texture_of(m.texture, atlas));
        constexpr std::size_t max_vertices = 60000;
        std::vector<int> remap(m.vertices.size(), -1);
        std::vector<std::uint32_t> used;
        std::vector<std::uint16_t> chunk_indices;
        const auto flush = [&]() {
            if (chunk_indices.empty()) {
                return;
            }
            dl.PrimReserve(static_cast<int>(chunk_indices.size()), static_cast<int>(used.size()));
            const ImDrawIdx base = static_cast<ImDrawIdx>(dl._VtxCurrentIdx);
            for (const std::uint32_t vi : used) {
                const Vertex& v = m.vertices[vi];
                dl.PrimWriteVtx(
                    to_im(v.pos), m.solid ? dl._Data->TexUvWhitePixel : to_im(v.uv), col(v.color));
                remap[vi] = -1;
            }
            for (const std::uint16_t i : chunk_indices) {
                dl.PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
            }
            used.clear();
            chunk_indices.clear();
        };
        for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
            bool valid = true;
            for (std::size_t k = 0; k < 3; ++k) {
                valid = valid && m.indices[t + k] < m.vertices.size();
            }
            if (!valid) {
                continue;
            }
            if (used.size() + 3 > max_vertices) {
                flush();
            }
            for (std::size_t k = 0; k < 3; ++k) {
                const std::uint32_t vi = m.indices[t + k];
                if (remap[vi] < 0) {
                    remap[vi] = static_cast<int>(used.size());
                    used.push_back(vi);
                }
                chunk_indices.push_back(static_cast<std::uint16_t>(remap[vi]));
            }
        }
        flush();
        dl.PopTextureID();
    }

    void image(const shape::Image& s) {
        dl.AddImage(
            texture_of(s.texture, atlas),
            to_im(s.rect.min),
            to_im(s.rect.max),
            to_im(s.uv.min),
            to_im(s.uv.max),
            col(s.tint));
    }

    // A soft shadow: the rectangle grown by the spread, full colour inside
    // the blur's inner edge and fading to nothing at its outer edge.
    void shadow(const shape::ShadowShape& s) {
        const Shadow& sh = s.shadow;
        const Rect base = s.rect.translate(sh.offset).expand(sh.spread);
        const CornerRadius radius = shrink_corner_radius(s.radius, -sh.spread);
        if (sh.blur <= 0.0f) {
            rectangle({base, radius, sh.color, {}, StrokeKind::Inside});
            return;
        }
        const float half = sh.blur * 0.5f;
        Rect inner = base.shrink(half);
        if (inner.is_negative()) {
            inner = Rect::from_center_size(base.center(), {0.0f, 0.0f});
        }
        const Rect outer = base.expand(half);
        const auto ring = [](Rect r, CornerRadius cr) {
            // Always corner_segments points a corner, so both rings pair up.
            const CornerRadius c = clamp_corner_radius(r, cr);
            std::vector<Vec2> out;
            const float pi = std::numbers::pi_v<float>;
            const auto corner = [&](Vec2 center, float rad, float a0) {
                for (int i = 0; i < corner_segments; ++i) {
                    const float a = a0 + (pi / 2.0f) * static_cast<float>(i) /
                                             static_cast<float>(corner_segments - 1);
                    out.push_back({center.x + rad * std::cos(a), center.y + rad * std::sin(a)});
                }
            };
            corner({r.min.x + c.nw, r.min.y + c.nw}, c.nw, pi);
            corner({r.max.x - c.ne, r.min.y + c.ne}, c.ne, 1.5f * pi);
            corner({r.max.x - c.se, r.max.y - c.se}, c.se, 0.0f);
            corner({r.min.x + c.sw, r.max.y - c.sw}, c.sw, 0.5f * pi);
            return out;
        };
        const auto in = ring(inner, shrink_corner_radius(radius, half));
        const auto out = ring(outer, shrink_corner_radius(radius, -half));
        const ImU32 solid = col(sh.color);
        const ImU32 clear = solid & ~IM_COL32_A_MASK;
        const int n = static_cast<int>(in.size());
        // Inner polygon as a fan, then the fading ring.
        dl.PrimReserve((n - 2) * 3 + n * 6, n * 2);
        const auto base_index = static_cast<ImDrawIdx>(dl._VtxCurrentIdx);
        const ImVec2 uv = dl._Data->TexUvWhitePixel;
        for (int i = 0; i < n; ++i) {
            dl.PrimWriteVtx(to_im(in[static_cast<std::size_t>(i)]), uv, solid);
        }
        for (int i = 0; i < n; ++i) {
            dl.PrimWriteVtx(to_im(out[static_cast<std::size_t>(i)]), uv, clear);
        }
        for (int i = 2; i < n; ++i) {
            dl.PrimWriteIdx(base_index);
            dl.PrimWriteIdx(static_cast<ImDrawIdx>(base_index + i - 1));
            dl.PrimWriteIdx(static_cast<ImDrawIdx>(base_index + i));
        }
        for (int i = 0; i < n; ++i) {
            const int j = (i + 1) % n;
            const auto a = static_cast<ImDrawIdx>(base_index + i);
            const auto b = static_cast<ImDrawIdx>(base_index + j);
            const auto c = static_cast<ImDrawIdx>(base_index + n + j);
            const auto d = static_cast<ImDrawIdx>(base_index + n + i);
            dl.PrimWriteIdx(a);
            dl.PrimWriteIdx(b);
            dl.PrimWriteIdx(c);
            dl.PrimWriteIdx(a);
            dl.PrimWriteIdx(c);
            dl.PrimWriteIdx(d);
        }
    }

    void draw(const ClippedShape& cs) {
        opacity = cs.opacity;
        std::visit(
            [this](const auto& s) {
                using T = std::decay_t<decltype(s)>;
                if constexpr (std::is_same_v<T, shape::Rectangle>) {
                    rectangle(s);
                } else if constexpr (std::is_same_v<T, shape::Circle>) {
                    circle(s);
                } else if constexpr (std::is_same_v<T, shape::Ellipse>) {
                    ellipse(s);
                } else if constexpr (std::is_same_v<T, shape::LineSegment>) {
                    if (!s.stroke.is_empty()) {
                        dl.AddLine(to_im(s.a), to_im(s.b), col(s.stroke.color), s.stroke.width);
                    }
                } else if constexpr (std::is_same_v<T, shape::Path>) {
                    path(s);
                } else if constexpr (std::is_same_v<T, shape::Dashed>) {
                    dashed(s);
                } else if constexpr (std::is_same_v<T, shape::Text>) {
                    if (s.galley) {
                        text(s);
                    }
                } else if constexpr (std::is_same_v<T, shape::MeshShape>) {
                    if (s.mesh) {
                        mesh(*s.mesh);
                    }
                } else if constexpr (std::is_same_v<T, shape::Image>) {
                    image(s);
                } else if constexpr (std::is_same_v<T, shape::ShadowShape>) {
                    shadow(s);
                }
            },
            cs.shape);
    }
};

} // namespace

const ImDrawData* ContextImpl::tessellate() {
    ImGui::Render(); // completes ImGui's own frame; its draw data stays unused
    draw_lists.clear();
    ImTextureID atlas = fonts->atlas()->TexID;
    const Rect screen = screen_rect;
    for (const LayerId& id : render_order()) {
        LayerState& l = *layers.at(id);
        if (!l.shown || l.shapes.empty()) {
            continue;
        }
        if (!l.draw_list) {
            l.draw_list = std::make_unique<ImDrawList>(ImGui::GetDrawListSharedData());
        }
        ImDrawList& dl = *l.draw_list;
        dl._ResetForNewFrame();
        dl.PushTextureID(atlas);
        dl.PushClipRect(to_im(screen.min), to_im(screen.max), false);
        Tessellator t{dl, *fonts, atlas};
        Rect current_clip = screen;
        for (const ClippedShape& cs : l.shapes) {
            const Rect clip = cs.clip.intersect(screen);
            if (!clip.is_positive()) {
                continue;
            }
            if (clip != current_clip) {
                dl.PopClipRect();
                dl.PushClipRect(to_im(clip.min), to_im(clip.max), false);
                current_clip = clip;
            }
            t.draw(cs);
        }
        dl.PopClipRect();
        dl.PopTextureID();
        dl._PopUnusedDrawCmd();
        if (!dl.CmdBuffer.empty()) {
            draw_lists.push_back(&dl);
        }
    }
    draw_data = ImDrawData{};
    draw_data.Valid = true;
    draw_data.CmdLists = draw_lists.data();
    draw_data.CmdListsCount = static_cast<int>(draw_lists.size());
    for (const ImDrawList* dl : draw_lists) {
        draw_data.TotalVtxCount += dl->VtxBuffer.Size;
        draw_data.TotalIdxCount += dl->IdxBuffer.Size;
    }
    draw_data.DisplayPos = to_im(screen.min);
    draw_data.DisplaySize = to_im(screen.size());
    const float ppp = native_ppp * zoom;
    draw_data.FramebufferScale = ImVec2(ppp, ppp);
    return &draw_data;
}

} // namespace quorvane::app::ui::detail
