// Documents whose pages are each filled with a colour of their own, and the
// count of screen pixels showing each colour: what a window test needs to
// tell from a screenshot which page the program shows. Header-only.
#pragma once

#include "app/tests/support/xvfb_screen.hpp"
#include "core/tests/support/pdf_builder.hpp"

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace quorvane::testing {

struct PageColour {
    const char* name;
    const char* fill; // PDF operands of rg
    std::array<int, 3> rgb;
};

inline constexpr PageColour red{"red", "1 0 0", {255, 0, 0}};
inline constexpr PageColour green{"green", "0 0.8 0", {0, 204, 0}};
inline constexpr PageColour blue{"blue", "0 0 1", {0, 0, 255}};
inline constexpr PageColour yellow{"yellow", "1 0.8 0", {255, 204, 0}};
inline constexpr std::array<PageColour, 4> page_colours{red, green, blue, yellow};

// A document whose pages are filled edge to edge with the given colours and
// carry one line of text.
inline std::string coloured_pages_pdf(const std::vector<PageColour>& pages) {
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const int page = 4 + 2 * static_cast<int>(i);
        kids += std::to_string(page) + " 0 R ";
        b.add(page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F 3 0 R >> >> "
                    "/Contents " + std::to_string(page + 1) + " 0 R >>");
        b.add_stream(page + 1, "<< >>",
                     std::string(pages[i].fill) + " rg 0 0 612 792 re f 0 g BT /F 24 Tf 72 720 Td (page " +
                         pages[i].name + ") Tj ET");
    }
    b.add(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>");
    b.add(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    return b.build("<< /Root 1 0 R >>");
}

// How many pixels (every second one of every second row) show each page colour.
inline std::array<std::size_t, 4> colour_counts(const ScreenImage& image) {
    std::array<std::size_t, 4> counts{};
    for (std::uint32_t y = 0; y < image.height; y += 2) {
        for (std::uint32_t x = 0; x < image.width; x += 2) {
            const auto p = image.at(x, y);
            for (std::size_t c = 0; c < page_colours.size(); ++c) {
                const auto& want = page_colours[c].rgb;
                if (std::abs(p[0] - want[0]) < 24 && std::abs(p[1] - want[1]) < 24 && std::abs(p[2] - want[2]) < 24) {
                    ++counts[c];
                }
            }
        }
    }
    return counts;
}

} // namespace quorvane::testing
