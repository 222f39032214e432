#include "app/src/open_requests/message.hpp"

#include "app/src/i18n/unicode_text.hpp"

namespace quorvane::app::open_requests {

namespace {

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        if (x >= 'A' && x <= 'Z') {
            x = static_cast<char>(x - 'A' + 'a');
        }
        if (x != b[i]) {
            return false;
        }
    }
    return true;
}

void append_u32_le(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFFu);
    }
}

std::uint32_t read_u32_le(std::string_view bytes) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    }
    return value;
}

} // namespace

std::string build_open_message(const std::vector<std::string>& entries) {
    std::string message(open_message_header);
    for (const std::string& entry : entries) {
        append_u32_le(message, static_cast<std::uint32_t>(entry.size()));
        message += entry;
    }
    return message;
}

std::expected<std::vector<std::string>, std::size_t> parse_open_message(std::string_view bytes) {
    if (bytes.size() < open_message_header.size() ||
        bytes.substr(0, open_message_header.size()) != open_message_header) {
        return std::unexpected(bytes.size());
    }
    std::vector<std::string> entries;
    std::string_view rest = bytes.substr(open_message_header.size());
    while (rest.size() > 3) {
        const std::uint32_t length = read_u32_le(rest);
        rest.remove_prefix(4);
        if (length > rest.size()) {
            return std::unexpected(bytes.size());
        }
        entries.emplace_back(rest.substr(0, length));
        rest.remove_prefix(length);
    }
    if (!rest.empty()) {
        return std::unexpected(bytes.size());
    }
    return entries;
}

std::optional<std::string> normalize_open_request(std::string_view bytes) {
    if (!i18n::is_valid_utf8(bytes)) {
        return std::nullopt;
    }
    const std::string_view text = i18n::trim_unicode_space(bytes);
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view scheme = text.substr(0, colon);
    if (!equals_ignoring_ascii_case(scheme, "http") &&
        !equals_ignoring_ascii_case(scheme, "https") &&
        !equals_ignoring_ascii_case(scheme, "quorvane")) {
        return std::nullopt;
    }
    if (text.substr(colon, 3) != "://") {
        return std::nullopt;
    }
    return std::string(text);
}

std::string absolute_document_path(
    std::string_view document, const std::optional<std::string>& current_folder) {
    if (normalize_open_request(document)) {
        return std::string(document);
    }
    std::string full;
    if (!document.empty() && document.front() == '/') {
        full = document;
    } else {
        if (!current_folder) {
            return std::string(document);
        }
        full = *current_folder + "/" + std::string(document);
    }
    // Rejoin the components with single separators, dropping ".".
    const bool double_root = full.size() >= 2 && full[0] == '/' && full[1] == '/' &&
                             (full.size() == 2 || full[2] != '/');
    const bool trailing = full.size() > 1 && full.back() == '/';
    std::string out = double_root ? "//" : "/";
    bool first = true;
    std::size_t at = 0;
    while (at < full.size()) {
        std::size_t next = full.find('/', at);
        if (next == std::string::npos) {
            next = full.size();
        }
        const std::string_view component = std::string_view(full).substr(at, next - at);
        at = next + 1;
        if (component.empty() || component == ".") {
            continue;
        }
        if (!first) {
            out += '/';
        }
        out += component;
        first = false;
    }
    if (trailing && !first) {
        out += '/';
    }
    return out;
}

} // namespace quorvane::app::open_requests
