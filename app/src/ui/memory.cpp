#include "app/src/ui/memory.hpp"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>

namespace quorvane::app::ui {

namespace {

constexpr std::string_view header = "quorvane-ui 1";

template <class T>
std::optional<T> parse_integer(std::string_view s) {
    T v{};
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || ptr != s.data() + s.size()) {
        return std::nullopt;
    }
    return v;
}

template <class T>
std::optional<T> parse_real(std::string_view s) {
    T v{};
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || ptr != s.data() + s.size() || !std::isfinite(v)) {
        return std::nullopt;
    }
    return v;
}

void append_escaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += c;
        }
    }
}

std::optional<std::string> unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size()) {
            return std::nullopt;
        }
        switch (text[i]) {
        case '\\':
            out += '\\';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        default:
            return std::nullopt;
        }
    }
    return out;
}

} // namespace

std::optional<bool> Codec<bool>::decode(std::string_view s) {
    if (s == "1") {
        return true;
    }
    if (s == "0") {
        return false;
    }
    return std::nullopt;
}
std::optional<std::int64_t> Codec<std::int64_t>::decode(std::string_view s) {
    return parse_integer<std::int64_t>(s);
}
std::optional<std::uint64_t> Codec<std::uint64_t>::decode(std::string_view s) {
    return parse_integer<std::uint64_t>(s);
}
std::optional<int> Codec<int>::decode(std::string_view s) {
    return parse_integer<int>(s);
}
std::string Codec<float>::encode(float v) {
    return fmt::format("{}", v);
}
std::optional<float> Codec<float>::decode(std::string_view s) {
    return parse_real<float>(s);
}
std::string Codec<double>::encode(double v) {
    return fmt::format("{}", v);
}
std::optional<double> Codec<double>::decode(std::string_view s) {
    return parse_real<double>(s);
}
std::string Codec<Vec2>::encode(Vec2 v) {
    return fmt::format("{} {}", v.x, v.y);
}
std::optional<Vec2> Codec<Vec2>::decode(std::string_view s) {
    const auto space = s.find(' ');
    if (space == std::string_view::npos) {
        return std::nullopt;
    }
    const auto x = parse_real<float>(s.substr(0, space));
    const auto y = parse_real<float>(s.substr(space + 1));
    if (!x || !y) {
        return std::nullopt;
    }
    return Vec2{*x, *y};
}

void Memory::forget_unused(std::uint64_t pass) {
    for (auto it = used_.begin(); it != used_.end();) {
        if (it->second.last_pass + it->second.keep < pass) {
            temp_.erase(it->first);
            it = used_.erase(it);
        } else {
            ++it;
        }
    }
}

std::string Memory::persisted_key(Id id, std::string_view type_name) {
    return fmt::format("{:016x} {}", id.value(), type_name);
}

std::string Memory::persisted_text() const {
    std::string out(header);
    out += '\n';
    for (const auto& [key, value] : persisted_) {
        out += key;
        out += '\t';
        append_escaped(out, value);
        out += '\n';
    }
    return out;
}

void Memory::load_persisted_text(std::string_view text) {
    const auto first_end = text.find('\n');
    if (text.substr(0, first_end) != header) {
        return;
    }
    if (first_end == std::string_view::npos) {
        return;
    }
    std::string_view rest = text.substr(first_end + 1);
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        const auto tab = line.find('\t');
        if (tab == std::string_view::npos) {
            continue;
        }
        const std::string_view key = line.substr(0, tab);
        // "<16 hex digits> <type>"
        if (key.size() < 18 || key[16] != ' ') {
            continue;
        }
        std::uint64_t id_value = 0;
        const auto [ptr, ec] = std::from_chars(key.data(), key.data() + 16, id_value, 16);
        if (ec != std::errc{} || ptr != key.data() + 16) {
            continue;
        }
        auto value = unescape(line.substr(tab + 1));
        if (!value) {
            continue;
        }
        persisted_[std::string(key)] = std::move(*value);
    }
}

} // namespace quorvane::app::ui
