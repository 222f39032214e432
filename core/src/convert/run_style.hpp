// The style of one run of text in the conversion model: what the writers of
// other formats need to draw it (family, size, spacing, flags, colour) and
// the links and notes that conversion attaches to it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace quorvane::core::convert {

struct RunStyle {
    std::string family_name{};
    std::optional<std::string> link_target{};
    std::optional<std::string> note_text{};
    std::uint32_t comment_present = 0;
    std::uint32_t comment_id = 0;
    std::uint8_t flags = 0;
    float size = 0;       // points, rounded to half points
    float exact_size = 0; // points, as measured
    float letter_spacing = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool monospace = false;
    std::uint8_t script = 0; // 0 normal, 1 superscript, 2 subscript
    std::array<std::uint8_t, 3> rgb{0, 0, 0};
    friend bool operator==(const RunStyle&, const RunStyle&) = default;
};

} // namespace quorvane::core::convert
