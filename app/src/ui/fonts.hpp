// Font families and font definitions.
//
// A family is an ordered list of faces: a character missing in one face is
// taken from the next. Text is drawn in a family at a size in points; the
// toolkit bakes each (family, size) it is asked for into its glyph atlas
// between passes, so a size first met in a pass is drawn with the nearest
// baked size in that pass and exactly from the next one. Interface text is
// limited to the Basic Multilingual Plane: characters above U+FFFF are drawn
// as the replacement box.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvane::app::ui {

struct FontFamily {
    enum class Kind : std::uint8_t { Proportional, Monospace, Name };
    Kind kind = Kind::Proportional;
    std::string name{}; // for Kind::Name

    [[nodiscard]] static FontFamily proportional() { return {}; }
    [[nodiscard]] static FontFamily monospace() { return {Kind::Monospace, {}}; }
    [[nodiscard]] static FontFamily named(std::string name) {
        return {Kind::Name, std::move(name)};
    }
    friend bool operator==(const FontFamily&, const FontFamily&) = default;
    friend auto operator<=>(const FontFamily&, const FontFamily&) = default;
};

struct FontId {
    float size = 13.0f; // points
    FontFamily family{};

    [[nodiscard]] static FontId proportional(float size) {
        return {size, FontFamily::proportional()};
    }
    [[nodiscard]] static FontId monospace(float size) { return {size, FontFamily::monospace()}; }
    friend bool operator==(const FontId&, const FontId&) = default;
};

// One face's bytes (TrueType or OpenType) and how it is used.
struct FontData {
    std::shared_ptr<const void> owner{}; // keeps `bytes` alive (empty for compiled-in data)
    std::span<const std::uint8_t> bytes{};
    std::uint32_t index = 0; // face index in a collection
    float scale = 1.0f;      // size factor of this face
    float y_offset = 0.0f;   // vertical shift, as a fraction of the size

    // Bytes that live as long as the program (compiled in).
    [[nodiscard]] static FontData from_static(std::span<const std::uint8_t> bytes);
    [[nodiscard]] static FontData from_owned(std::vector<std::uint8_t> bytes);
};

struct FontDefinitions {
    std::map<std::string, FontData, std::less<>> font_data{};
    std::vector<std::pair<FontFamily, std::vector<std::string>>> families{};

    // The faces compiled into the program: "Inter-Regular", "Inter-Medium",
    // "Inter-SemiBold", "Hack", "phosphor", "phosphor-fill",
    // "NotoSansSymbols2-Regular", "NotoSansSymbols-Regular"; with families
    // proportional (Inter, Phosphor, the symbol fonts), monospace (Hack,
    // Inter, the symbol fonts), "phosphor" and "phosphor-fill".
    [[nodiscard]] static FontDefinitions builtin();

    [[nodiscard]] bool has_family(const FontFamily& family) const;
    [[nodiscard]] const std::vector<std::string>* faces_of(const FontFamily& family) const;
};

// The bytes of a face compiled into the program, empty when the build found
// no file for it.
[[nodiscard]] std::span<const std::uint8_t> embedded_font(std::string_view name);

} // namespace quorvane::app::ui
