#include "app/src/lib/arguments.hpp"

#include "app/src/i18n/unicode_text.hpp"

namespace quorvane::app::lib {

namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

bool starts_with_file_scheme(std::string_view text) {
    constexpr std::string_view scheme = "file://";
    if (text.size() <= scheme.size()) {
        return false;
    }
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != scheme[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<std::string> argument_to_path(std::string_view argument) {
    if (argument.empty()) {
        return std::nullopt;
    }
    const std::string unchanged(argument);
    if (!i18n::is_valid_utf8(argument) || !starts_with_file_scheme(argument)) {
        return unchanged;
    }
    std::string_view rest = argument.substr(7);
    if (rest.starts_with("localhost")) {
        rest.remove_prefix(9);
        if (rest.empty()) {
            return unchanged;
        }
    }
    if (rest.empty() || rest.front() != '/') {
        return unchanged;
    }
    std::string decoded;
    decoded.reserve(rest.size());
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == '%' && i + 2 < rest.size() && hex_value(rest[i + 1]) >= 0 &&
            hex_value(rest[i + 2]) >= 0) {
            decoded += static_cast<char>(hex_value(rest[i + 1]) * 16 + hex_value(rest[i + 2]));
            i += 2;
        } else {
            decoded += rest[i];
        }
    }
    if (!i18n::is_valid_utf8(decoded)) {
        return unchanged;
    }
    return decoded;
}

CommandLine parse_command_line(int argc, const char* const* argv) {
    CommandLine line;
    bool options_ended = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument =
            argv[i] == nullptr ? std::string_view() : std::string_view(argv[i]);
        line.raw.emplace_back(argument);
        if (!options_ended && argument.size() > 1 && argument.front() == '-') {
            if (argument == "--") {
                options_ended = true;
            } else if (argument == "--help" || argument == "-h") {
                line.action = CommandLine::Action::Help;
            } else if (argument == "--version") {
                line.action = CommandLine::Action::Version;
            } else if (line.action != CommandLine::Action::UnknownOption) {
                line.action = CommandLine::Action::UnknownOption;
                line.unknown_option = argument;
            }
            continue;
        }
        if (auto path = argument_to_path(argument)) {
            line.documents.push_back(std::move(*path));
        }
    }
    return line;
}

} // namespace quorvane::app::lib
