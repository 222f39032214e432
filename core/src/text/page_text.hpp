// The positioned text of a page as the rendering engine's text page delivers
// it: every character in reading order with its box in view coordinates, its
// code point, whether the engine generated it and whether it is hidden,
// grouped into lines. The one source of page text for selection, search,
// redaction search, OCR, comparison and conversion.
//
// View coordinates: the page as displayed after its rotation, origin at the
// top-left corner, x to the right, y downward, in points times the page's
// user unit.
#pragma once

#include "core/src/advanced/layers.hpp"
#include "core/src/engine/engine_document.hpp"
#include "core/src/engine/pdfium_bindings.hpp"
#include "core/src/error/core_error.hpp"

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace quorvane::core::text {

// The page's bounding box (normalised: left <= right, bottom <= top), its
// scale (the user unit when finite and positive, else 1) and its rotation in
// quarter turns.
struct PageGeometry {
    float left = 0;
    float bottom = 0;
    float right = 0;
    float top = 0;
    float scale = 1;
    std::uint8_t rotation = 0;
    friend bool operator==(const PageGeometry&, const PageGeometry&) = default;
};

struct ViewPoint {
    float x = 0;
    float y = 0;
    friend bool operator==(const ViewPoint&, const ViewPoint&) = default;
};

// A box in view coordinates; all zero when unknown.
struct TextBox {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    friend bool operator==(const TextBox&, const TextBox&) = default;
};

// A character's origin in view coordinates and its font size.
struct CharOrigin {
    float x = 0;
    float y = 0;
    float size = 0;
    friend bool operator==(const CharOrigin&, const CharOrigin&) = default;
};

// One character as read from the engine, before line grouping.
struct RawPageChar {
    std::optional<CharOrigin> origin{}; // absent for generated characters
    char32_t code_point = 0;            // U+FFFD for values that are not scalar values
    TextBox box{};
    bool generated = false;    // a space or line break that no glyph draws
    bool hidden = false;       // off the page or outside its text object's clip
    std::uint8_t rotation = 0; // reading direction: 0 →, 1 ↓, 2 ←, 3 ↑
    // Its position in the order of reading; none for inserted word spaces.
    std::optional<std::uint64_t> reading_number{};
};

struct PageTextChar {
    TextBox box{};
    std::uint64_t line = 0;
    char32_t code_point = 0;
    bool generated = false;
    bool hidden = false;
    friend bool operator==(const PageTextChar&, const PageTextChar&) = default;
};

struct PageTextLine {
    std::uint64_t start = 0; // half-open range of its characters
    std::uint64_t end = 0;
    TextBox box{}; // union of its valid boxes other than CR and LF
    std::uint8_t rotation = 0;
    bool vertical = false;
    friend bool operator==(const PageTextLine&, const PageTextLine&) = default;
};

struct PageText {
    std::vector<PageTextChar> chars{};
    std::vector<PageTextLine> lines{}; // in order, covering chars without gaps
    std::uint64_t page_index = 0;
    float width = 0; // points times the user unit
    float height = 0;
    PageGeometry geometry{};
};

// A point of user space in view coordinates.
[[nodiscard]] ViewPoint to_view(const PageGeometry& geometry, float x, float y) noexcept;
// A user-space box (any two corners) in view coordinates, normalised.
[[nodiscard]] TextBox
box_to_view(const PageGeometry& geometry, float x0, float y0, float x1, float y1) noexcept;
// The geometry from the engine's bounding box (left, bottom, right, top in any
// order, NaN-aware), the user unit and the rotation.
[[nodiscard]] PageGeometry make_page_geometry(
    float left,
    float bottom,
    float right,
    float top,
    float user_unit,
    std::uint8_t rotation) noexcept;

// What a text page object contributes: the optional-content names of it and of
// the forms around it, and its clip (user space) when it is directly on the page.
struct TextObjectInfo {
    std::shared_ptr<const std::vector<std::string>> layer_names{};
    bool has_clip = false;
    float clip_min_x = 0;
    float clip_min_y = 0;
    float clip_max_x = 0;
    float clip_max_y = 0;
};
using TextObjectMap = std::unordered_map<FPDF_PAGEOBJECT, TextObjectInfo>;

// A character read inside optional content: its reading number and the layer
// names of its text object.
struct LayeredChar {
    std::uint64_t reading_number = 0;
    std::shared_ptr<const std::vector<std::string>> layer_names{};
};

// The state of the per-character reader.
struct PageCharReader {
    const engine::PdfiumBindings* bindings = nullptr;
    FPDF_TEXTPAGE text_page = nullptr;
    std::vector<int> indices{}; // characters to visit
    std::size_t position = 0;
    std::uint64_t reading_number = 0;
    PageGeometry geometry{};
    float width = 0;
    float height = 0;
    const TextObjectMap* objects = nullptr; // null: read without it
    std::vector<LayeredChar>* layered = nullptr;
    float user_unit = 1;
    std::uint8_t page_rotation = 0;
};

// The next character, or none at the end. Engine failures of one character are
// absorbed (box zero, no origin, size 0, angle 0, not generated).
[[nodiscard]] std::optional<RawPageChar> read_next_page_char(PageCharReader& reader);

// Every character left in the reader's list, in one hold of the engine's call
// lock and with the Unicode values of the page read in bulk: the same
// characters, in the same order, with the same layered entries, as calling
// read_next_page_char until the end gives. The caller holds the engine lock.
[[nodiscard]] std::vector<RawPageChar> read_page_chars(PageCharReader& reader);

// Fills `map` for one page object and, through form objects, its descendants
// (at most 13 levels, 0 to 12).
void collect_text_object_info(
    const engine::PdfiumBindings& bindings,
    TextObjectMap& map,
    FPDF_PAGEOBJECT object,
    const std::vector<std::string>& inherited_names,
    int depth);

// A page read from the engine, with what the layer test needs.
struct EnginePageText {
    PageText text{};
    std::vector<std::optional<std::uint64_t>> reading_numbers{}; // parallel to text.chars
    std::vector<LayeredChar> layered{};
};

// The engine part of reading a page's text: loads the page, maps its text objects,
// reads every character with the given user unit, inserts word spaces and
// groups lines. The caller holds the engine lock and has checked the index.
// Engine failures (page, rotation outside 0 to 3, bounding box, text page) are
// EngineFailure.
[[nodiscard]] std::expected<EnginePageText, error::CoreError> read_engine_page_text(
    const engine::PdfiumBindings& bindings,
    FPDF_DOCUMENT document,
    std::uint64_t page_index,
    float user_unit);

// The layer test: for each layered character, its names in order; the first
// layer of a name decides, unless it is hidden and a later layer of the same
// name is shown; a name without a layer, or a shown one, passes to the next.
// The first hiding name hides the character of that reading number. "Shown"
// is the layer's default state (`default_visible`); the tab's overrides,
// which change `visible`, do not count.
void apply_layer_test(
    PageText& text,
    const std::vector<std::optional<std::uint64_t>>& reading_numbers,
    const std::vector<LayeredChar>& layered,
    const std::vector<advanced::LayerInfo>& layers);

// The whole read without an open document: the page count check, the engine
// read under the engine lock (taken here), then the layer test with `layers`
// when given, and generated characters hidden after their neighbours.
[[nodiscard]] std::expected<PageText, error::CoreError> load_engine_page_text(
    const engine::LoadedPdfiumDocument& document,
    std::uint64_t page_index,
    float user_unit,
    const std::vector<advanced::LayerInfo>* layers);

} // namespace quorvane::core::text
