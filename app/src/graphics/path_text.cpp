#include "app/src/graphics/path_text.hpp"

#include "core/src/pdf/syntax.hpp"
#include "core/src/support/utf8.hpp"

#include <fmt/format.h>

namespace quorvane::app::graphics {

namespace fs = std::filesystem;

namespace {

bool has_control_character(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        const char32_t c = core::support::next_code_point(text, at);
        if (c <= 0x1F || (c >= 0x7F && c <= 0x9F)) {
            return true;
        }
    }
    return false;
}

} // namespace

std::string encode_path_text(const fs::path& path) {
    const std::string& bytes = path.native();
    if (core::support::is_valid_utf8(bytes) && !has_control_character(bytes)) {
        return bytes;
    }
    std::string out = "natif:";
    for (const char c : bytes) {
        out += fmt::format("{:02x}", static_cast<unsigned char>(c));
    }
    return out;
}

std::optional<fs::path> decode_native_hex_value(std::string_view text) {
    if (!text.starts_with("natif:")) {
        return fs::path(std::string(text));
    }
    text.remove_prefix(6);
    if (text.size() % 2 != 0) {
        return std::nullopt;
    }
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = core::pdf::hex_digit_value(text[i]);
        const int low = core::pdf::hex_digit_value(text[i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        bytes += static_cast<char>(high * 16 + low);
    }
    return fs::path(bytes);
}

} // namespace quorvane::app::graphics
