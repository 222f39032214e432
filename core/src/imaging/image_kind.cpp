#include "core/src/imaging/image_kind.hpp"

#include <array>
#include <utility>

namespace quorvane::core::imaging {

namespace {

bool equal_ignoring_case(std::string_view a, std::string_view lower) {
    if (a.size() != lower.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char c = (a[i] >= 'A' && a[i] <= 'Z') ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        if (c != lower[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<ImageKind> image_kind_from_extension(std::string_view extension) {
    static constexpr std::array<std::pair<std::string_view, ImageKind>, 11> table{{
        {"png", ImageKind::Png},
        {"jpg", ImageKind::Jpeg},
        {"jpe", ImageKind::Jpeg},
        {"jpeg", ImageKind::Jpeg},
        {"jfif", ImageKind::Jpeg},
        {"tif", ImageKind::Tiff},
        {"tiff", ImageKind::Tiff},
        {"bmp", ImageKind::Bmp},
        {"dib", ImageKind::Bmp},
        {"gif", ImageKind::Gif},
        {"webp", ImageKind::Webp},
    }};
    for (const auto& [name, kind] : table) {
        if (equal_ignoring_case(extension, name)) {
            return kind;
        }
    }
    return std::nullopt;
}

} // namespace quorvane::core::imaging
