#include "app/src/ui/font_manager.hpp"

#include <imgui_freetype.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace quorvane::app::ui::detail {

namespace {

// Baked for every font: what the interface's own texts in its five
// languages use (Latin-1 and Latin Extended-A, the Romanian commas, ẞ, the
// general punctuation with ’ “ ” – — … and the narrow no-break space of
// French typography, €, ™, arrows, the minus sign, ⏵, geometric marks, check
// marks) and U+FFFD. Other characters (Greek, Cyrillic or CJK in file names,
// the icon font's private-use glyphs) are baked when a text first needs
// them: each bake costs a rebuild of the atlas, so the base set stays small.
constexpr std::array<std::pair<char32_t, char32_t>, 15> base_ranges = {{
    {0x0020, 0x017F},
    {0x0218, 0x021B},
    {0x02C6, 0x02DD},
    {0x1E9E, 0x1E9E},
    {0x2000, 0x206F},
    {0x20AC, 0x20AC},
    {0x2122, 0x2122},
    {0x2190, 0x2199},
    {0x2212, 0x2212},
    {0x23F4, 0x23F7},
    {0x25A0, 0x25A1},
    {0x25B2, 0x25CF},
    {0x2713, 0x2718},
    {0x2026, 0x2026},
    {0xFFFD, 0xFFFD},
}};

bool in_base_ranges(char32_t c) {
    return std::ranges::any_of(
        base_ranges, [c](const auto& r) { return c >= r.first && c <= r.second; });
}

constexpr float tab_spaces = 4.0f;

} // namespace

FontManager::FontManager(FontDefinitions definitions)
    : definitions_(std::move(definitions))
    , atlas_(std::make_unique<ImFontAtlas>()) {
    atlas_->FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
    atlas_->FontBuilderFlags = ImGuiFreeTypeBuilderFlags_LightHinting;
    want(FontId::proportional(13.0f));
    want(FontId::monospace(12.0f));
}

FontManager::~FontManager() {
    // Fonts hold no data of their own: the faces' bytes belong to definitions_.
    atlas_->Clear();
}

void FontManager::set_definitions(FontDefinitions definitions) {
    // Keep the sizes asked for so far, by family name, across the change.
    std::set<std::pair<FontFamily, int>> sizes;
    for (const auto& [key, font] : baked_) {
        if (key.first >= 0 && static_cast<std::size_t>(key.first) < definitions_.families.size()) {
            sizes.emplace(
                definitions_.families[static_cast<std::size_t>(key.first)].first, key.second);
        }
    }
    definitions_ = std::move(definitions);
    wanted_.clear();
    for (const auto& [family, px] : sizes) {
        wanted_.emplace(family_index(family), px);
    }
    dirty_ = true;
}

void FontManager::set_pixels_per_point(float ppp) {
    if (!(ppp > 0.0f) || !std::isfinite(ppp) || ppp == ppp_) {
        return;
    }
    // Keep the point sizes: re-derive the pixel sizes at the new scale.
    const float old = ppp_;
    ppp_ = ppp;
    std::set<Key> rescaled;
    for (const auto& [key, font] : baked_) {
        rescaled.emplace(key.first, pixel_size(static_cast<float>(key.second) / old));
    }
    for (const Key& key : wanted_) {
        rescaled.emplace(key.first, pixel_size(static_cast<float>(key.second) / old));
    }
    baked_.clear();
    wanted_ = std::move(rescaled);
    dirty_ = true;
}

int FontManager::family_index(const FontFamily& family) const {
    int proportional = -1;
    for (std::size_t i = 0; i < definitions_.families.size(); ++i) {
        const FontFamily& f = definitions_.families[i].first;
        if (f == family) {
            return static_cast<int>(i);
        }
        if (f.kind == FontFamily::Kind::Proportional) {
            proportional = static_cast<int>(i);
        }
    }
    if (proportional >= 0) {
        return proportional;
    }
    return definitions_.families.empty() ? -1 : 0;
}

int FontManager::pixel_size(float points) const {
    const float wanted = std::isfinite(points) ? points * ppp_ : 13.0f;
    int px = static_cast<int>(std::lround(std::clamp(wanted, 1.0f, 512.0f)));
    // Beyond small sizes a slightly scaled glyph looks the same; steps keep
    // the number of baked fonts small while the page zoom moves.
    if (px > 128) {
        px = (px + 4) / 8 * 8;
    } else if (px > 64) {
        px = (px + 2) / 4 * 4;
    } else if (px > 32) {
        px = (px + 1) / 2 * 2;
    }
    return std::max(px, 1);
}

void FontManager::want(const FontId& font) const {
    const Key key{family_index(font.family), pixel_size(font.size)};
    if (!baked_.contains(key) && wanted_.insert(key).second) {
        dirty_ = true;
    }
}

FontManager::Resolved FontManager::resolve(const FontId& font) const {
    const int family = family_index(font.family);
    const int px = pixel_size(font.size);
    const float size = std::isfinite(font.size) && font.size > 0.0f ? font.size : 13.0f;
    if (const auto it = baked_.find({family, px}); it != baked_.end()) {
        return {it->second, size / static_cast<float>(px)};
    }
    want(font);
    const std::pair<const Key, ImFont*>* best = nullptr;
    for (const auto& entry : baked_) {
        const bool same_family = entry.first.first == family;
        if (best == nullptr || (same_family && best->first.first != family) ||
            (same_family == (best->first.first == family) &&
             std::abs(entry.first.second - px) < std::abs(best->first.second - px))) {
            best = &entry;
        }
    }
    if (best == nullptr) {
        ImFont* any = atlas_->Fonts.empty() ? nullptr : atlas_->Fonts[0];
        return {any, any != nullptr ? size / any->FontSize : 1.0f};
    }
    return {best->second, size / static_cast<float>(best->first.second)};
}

FontMetrics FontManager::font_metrics(const FontId& font) const {
    const Resolved r = resolve(font);
    if (r.font == nullptr) {
        return {font.size, 0.0f, font.size};
    }
    const float ascent = r.font->Ascent * r.scale;
    const float descent = r.font->Descent * r.scale;
    return {ascent, descent, ascent - descent};
}

void FontManager::note_missing(char32_t c) const {
    if (c < 0x20 || c > 0xFFFF || in_base_ranges(c) || extra_baked_.contains(c)) {
        return;
    }
    if (extra_wanted_.insert(c).second) {
        dirty_ = true;
    }
}

float FontManager::advance(const FontId& font, char32_t c) const {
    const Resolved r = resolve(font);
    if (r.font == nullptr) {
        return font.size * 0.5f;
    }
    if (c == U'\t') {
        return advance(font, U' ') * tab_spaces;
    }
    if (c > 0xFFFF) {
        return r.font->FallbackAdvanceX * r.scale;
    }
    const ImFontGlyph* glyph = r.font->FindGlyphNoFallback(static_cast<ImWchar>(c));
    if (glyph == nullptr) {
        note_missing(c);
        glyph = r.font->FindGlyph(static_cast<ImWchar>(c));
    }
    return (glyph != nullptr ? glyph->AdvanceX : r.font->FallbackAdvanceX) * r.scale;
}

void FontManager::build_ranges() {
    std::vector<std::pair<char32_t, char32_t>> ranges(base_ranges.begin(), base_ranges.end());
    for (const char32_t c : extra_wanted_) {
        ranges.emplace_back(c, c);
    }
    std::ranges::sort(ranges);
    ranges_.clear();
    for (const auto& [lo, hi] : ranges) {
        if (!ranges_.empty() && static_cast<char32_t>(ranges_.back()) + 1 >= lo) {
            ranges_.back() = static_cast<ImWchar>(std::max<char32_t>(ranges_.back(), hi));
            continue;
        }
        ranges_.push_back(static_cast<ImWchar>(lo));
        ranges_.push_back(static_cast<ImWchar>(hi));
    }
    ranges_.push_back(0);
}

void FontManager::rebuild() {
    for (const auto& [key, font] : baked_) {
        wanted_.insert(key);
    }
    atlas_->Clear();
    baked_.clear();
    build_ranges();
    for (const Key& key : wanted_) {
        if (key.first < 0 || static_cast<std::size_t>(key.first) >= definitions_.families.size()) {
            continue;
        }
        ImFont* base = nullptr;
        for (const std::string& face :
             definitions_.families[static_cast<std::size_t>(key.first)].second) {
            const auto data = definitions_.font_data.find(face);
            if (data == definitions_.font_data.end() || data->second.bytes.empty()) {
                continue;
            }
            ImFontConfig cfg;
            // The atlas only reads the bytes; definitions_ keeps them alive.
            cfg.FontData = const_cast<std::uint8_t*>(data->second.bytes.data());
            cfg.FontDataSize = static_cast<int>(data->second.bytes.size());
            cfg.FontDataOwnedByAtlas = false;
            cfg.FontNo = static_cast<int>(data->second.index);
            cfg.SizePixels = static_cast<float>(key.second) * data->second.scale;
            cfg.GlyphRanges = ranges_.data();
            cfg.MergeMode = base != nullptr;
            cfg.GlyphOffset.y = data->second.y_offset * static_cast<float>(key.second);
            cfg.PixelSnapH = true;
            std::snprintf(cfg.Name, sizeof(cfg.Name), "%s %dpx", face.c_str(), key.second);
            ImFont* font = atlas_->AddFont(&cfg);
            if (base == nullptr) {
                base = font;
            }
        }
        if (base != nullptr) {
            baked_[key] = base;
        }
    }
    bool built = !baked_.empty() && atlas_->Build();
    if (!built) {
        // No usable face: the atlas's own font keeps text drawable.
        atlas_->Clear();
        baked_.clear();
        ImFont* font = atlas_->AddFontDefault();
        built = atlas_->Build();
        for (const Key& key : wanted_) {
            baked_[key] = font;
        }
        (void)built;
    }
    extra_baked_ = extra_wanted_;
    dirty_ = false;
    ++generation_;
}

} // namespace quorvane::app::ui::detail
