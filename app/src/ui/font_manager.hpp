// The glyph atlas behind the font families: one baked font per (family, pixel
// size) asked for, each merging the family's faces in fallback order (the
// first face that has a glyph provides it). Internal to the toolkit layer.
#pragma once

#include "app/src/ui/fonts.hpp"
#include "app/src/ui/galley.hpp"

#include <imgui.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace quorvane::app::ui::detail {

class FontManager final : public GlyphMetrics {
public:
    explicit FontManager(FontDefinitions definitions);
    ~FontManager() override;

    [[nodiscard]] ImFontAtlas* atlas() { return atlas_.get(); }
    [[nodiscard]] const FontDefinitions& definitions() const { return definitions_; }
    // Replaces the faces and families; every baked font is baked again.
    void set_definitions(FontDefinitions definitions);
    void set_pixels_per_point(float ppp);
    [[nodiscard]] float pixels_per_point() const { return ppp_; }

    struct Resolved {
        ImFont* font = nullptr;
        float scale = 1.0f; // points per baked pixel at the asked size
    };
    // The baked font nearest to the asked one; an exact bake is asked for the
    // next rebuild when missing.
    [[nodiscard]] Resolved resolve(const FontId& font) const;
    // Asks for a bake without using it now.
    void want(const FontId& font) const;

    [[nodiscard]] FontMetrics font_metrics(const FontId& font) const override;
    [[nodiscard]] float advance(const FontId& font, char32_t c) const override;

    [[nodiscard]] bool needs_rebuild() const { return dirty_; }
    // Bakes every wanted font and glyph; the atlas pixels must be uploaded
    // again afterwards. Never leaves the atlas without a font.
    void rebuild();
    [[nodiscard]] std::uint64_t generation() const { return generation_; }
    [[nodiscard]] std::size_t baked_count() const { return baked_.size(); }

private:
    using Key = std::pair<int, int>; // family index, pixel size
    [[nodiscard]] int family_index(const FontFamily& family) const;
    [[nodiscard]] int pixel_size(float points) const;
    void note_missing(char32_t c) const;
    void build_ranges();

    FontDefinitions definitions_;
    float ppp_ = 1.0f;
    std::unique_ptr<ImFontAtlas> atlas_;
    std::map<Key, ImFont*> baked_;
    mutable std::set<Key> wanted_;
    mutable std::set<char32_t> extra_wanted_;
    std::set<char32_t> extra_baked_;
    std::vector<ImWchar> ranges_;
    mutable bool dirty_ = true;
    std::uint64_t generation_ = 0;
};

} // namespace quorvane::app::ui::detail
