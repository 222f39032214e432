#include "core/src/font_mapping/font_bytes.hpp"

namespace quorvane::core::font_mapping {

FontBytes font_bytes_of_file(std::shared_ptr<const std::vector<std::uint8_t>> file) {
    if (!file) {
        return {};
    }
    const std::span<const std::uint8_t> data(*file);
    return FontBytes{std::move(file), data};
}

FontBytes font_bytes_of_text(std::string bytes) {
    auto owned = std::make_shared<const std::string>(std::move(bytes));
    const std::span<const std::uint8_t> data(
        reinterpret_cast<const std::uint8_t*>(owned->data()), owned->size());
    return FontBytes{std::move(owned), data};
}

FontBytes font_bytes_of_vector(std::vector<std::uint8_t> bytes) {
    return font_bytes_of_file(std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes)));
}

FontBytes font_bytes_built_in(std::span<const std::uint8_t> bytes) {
    return FontBytes{nullptr, bytes};
}

} // namespace quorvane::core::font_mapping
