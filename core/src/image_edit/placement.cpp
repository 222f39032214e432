#include "core/src/image_edit/placement.hpp"

#include "core/src/navigation/unit_square_bounds.hpp"

#include <cmath>

namespace quorvane::core::image_edit {

namespace {

Point apply(const Matrix& m, float x, float y) noexcept {
    return {m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5]};
}

Point minus(Point p) noexcept {
    return {-p[0], -p[1]};
}

Point difference(Point p, Point q) noexcept {
    return {p[0] - q[0], p[1] - q[1]};
}

Matrix from_axes(Point x, Point y, Point origin) noexcept {
    return {x[0], x[1], y[0], y[1], origin[0], origin[1]};
}

// The matrix of an affine map known by its values at (0,0), (1,0) and (0,1).
template <class F>
Matrix matrix_of(F&& map) {
    const Point o = map(Point{0, 0});
    const Point x = map(Point{1, 0});
    const Point y = map(Point{0, 1});
    return from_axes(difference(x, o), difference(y, o), o);
}

} // namespace

Matrix page_to_view_matrix(const text_edit::layout::ViewPlacement& placement) {
    return matrix_of([&](Point p) { return text_edit::layout::page_to_view(placement, p); });
}

Matrix view_to_user_matrix(const text_edit::layout::ViewPlacement& placement) {
    return matrix_of([&](Point p) { return text_edit::layout::view_to_page(placement, p); });
}

std::optional<Matrix> invert_matrix(const Matrix& m) noexcept {
    const double det = static_cast<double>(m[0]) * m[3] - static_cast<double>(m[1]) * m[2];
    if (det == 0 || !std::isfinite(det)) {
        return std::nullopt;
    }
    const double a = m[3] / det;
    const double b = -m[1] / det;
    const double c = -m[2] / det;
    const double d = m[0] / det;
    const double e = -(m[4] * a + m[5] * c);
    const double f = -(m[4] * b + m[5] * d);
    Matrix out{};
    const double values[6] = {a, b, c, d, e, f};
    for (std::size_t i = 0; i < 6; ++i) {
        out[i] = static_cast<float>(values[i]);
    }
    return out;
}

Matrix view_matrix_to_user_space(const Matrix& matrix, const Matrix& view_to_user) noexcept {
    return text_edit::content::multiply_matrices(matrix, view_to_user);
}

Matrix orient_placement_matrix(const Matrix& matrix, std::uint8_t orientation) noexcept {
    const Point o = apply(matrix, 0, 0);
    const Point ox = apply(matrix, 1, 0);
    const Point oy = apply(matrix, 0, 1);
    const Point oxy = apply(matrix, 1, 1);
    const Point x = difference(ox, o);
    const Point y = difference(oy, o);
    switch (orientation) {
    case 2:
        return from_axes(minus(x), y, ox);
    case 3:
        return from_axes(minus(x), minus(y), oxy);
    case 4:
        return from_axes(x, minus(y), oy);
    case 5:
        return from_axes(minus(y), minus(x), oxy);
    case 6:
        return from_axes(minus(y), x, oy);
    case 7:
        return from_axes(y, x, o);
    case 8:
        return from_axes(y, minus(x), ox);
    default:
        return from_axes(x, y, o);
    }
}

std::array<Point, 4> placed_image_corners(const Matrix& matrix) noexcept {
    return {apply(matrix, 0, 0), apply(matrix, 1, 0), apply(matrix, 1, 1), apply(matrix, 0, 1)};
}

std::array<Point, 4> placed_crop_corners(const Matrix& matrix, const Bounds& r) noexcept {
    return {apply(matrix, r[0], r[1]),
            apply(matrix, r[2], r[1]),
            apply(matrix, r[2], r[3]),
            apply(matrix, r[0], r[3])};
}

Bounds corner_bounds(const std::array<Point, 4>& corners) noexcept {
    return navigation::points_bounds(corners);
}

} // namespace quorvane::core::image_edit
