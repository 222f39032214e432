// Placement matrices of images: the unit square of an image mapped onto the
// page. Six numbers a b c d e f in the row-vector convention: X = (a, b) is
// the image of the unit x axis, Y = (c, d) that of the unit y axis and
// O = (e, f) that of the origin. Pages give two spaces: user space (what
// content streams speak) and view space (the page as shown: its box, rotation
// and scale, y growing downward).
#pragma once

#include "core/src/text_edit/content/content.hpp"
#include "core/src/text_edit/layout/view_placement.hpp"

#include <array>
#include <cstdint>
#include <optional>

namespace quorvane::core::image_edit {

using Matrix = text_edit::content::Matrix;
using Point = std::array<float, 2>;
using Bounds = std::array<float, 4>; // x0 y0 x1 y1

// The page-to-view matrix of a page shown with `placement`, and its inverse.
[[nodiscard]] Matrix page_to_view_matrix(const text_edit::layout::ViewPlacement& placement);
[[nodiscard]] Matrix view_to_user_matrix(const text_edit::layout::ViewPlacement& placement);

// The inverse of a matrix; none when its determinant is 0 or not finite.
[[nodiscard]] std::optional<Matrix> invert_matrix(const Matrix& m) noexcept;

// A placement chosen on the displayed page, in user space: M × view-to-user.
[[nodiscard]] Matrix view_matrix_to_user_space(const Matrix& matrix, const Matrix& view_to_user) noexcept;

// The placement that shows a raster stored with the EXIF orientation
// `orientation` upright in the place `matrix` gives (values outside 2 to 8
// count as 1). The four corners are computed first; the axes of the result
// are differences of corners.
[[nodiscard]] Matrix orient_placement_matrix(const Matrix& matrix, std::uint8_t orientation) noexcept;

// The images of (0,0), (1,0), (1,1), (0,1), in that order.
[[nodiscard]] std::array<Point, 4> placed_image_corners(const Matrix& matrix) noexcept;
// The images of (x0,y0), (x1,y0), (x1,y1), (x0,y1) of a crop rectangle.
[[nodiscard]] std::array<Point, 4>
placed_crop_corners(const Matrix& matrix, const Bounds& rectangle) noexcept;

// The component-wise minimum and maximum of corners; a coordinate that is not
// a number is left out.
[[nodiscard]] Bounds corner_bounds(const std::array<Point, 4>& corners) noexcept;

} // namespace quorvane::core::image_edit
