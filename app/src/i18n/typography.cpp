#include "app/src/i18n/typography.hpp"

namespace quorvane::app::i18n {

namespace {

constexpr std::string_view nbsp = "\u00A0";
constexpr std::string_view left_guillemet = "\u00AB";
constexpr std::string_view right_guillemet = "\u00BB";
constexpr std::string_view narrow_nbsp = "\u202F";

std::string replace_all(std::string text, std::string_view from, std::string_view to) {
    std::size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
    return text;
}

bool starts_with_at(std::string_view text, std::size_t at, std::string_view what) {
    return text.substr(at, what.size()) == what;
}

} // namespace

std::string fix_french_typography(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ') {
            const std::size_t next = i + 1;
            const bool before_high =
                next < text.size() &&
                (text[next] == '!' || text[next] == ':' || text[next] == ';' || text[next] == '?' ||
                 starts_with_at(text, next, right_guillemet));
            const bool after_open =
                i >= left_guillemet.size() &&
                text.substr(i - left_guillemet.size(), left_guillemet.size()) == left_guillemet;
            if (before_high || after_open) {
                out += nbsp;
                continue;
            }
        }
        out += c;
    }
    return out;
}

std::string fix_translated_typography(std::string_view text, bool percent_rule) {
    const std::string dotted = replace_all(std::string(text), "...", "\u2026");
    std::string out;
    out.reserve(dotted.size());
    std::string_view rest = dotted;
    // The last character written, as its bytes; a line feed at the start.
    std::string last = "\n";
    std::size_t i = 0;
    while (i < rest.size()) {
        std::size_t length = 1;
        if (starts_with_at(rest, i, nbsp)) {
            length = nbsp.size();
        }
        const std::string_view current = rest.substr(i, length);
        const bool is_space = current == " " || current == nbsp;
        if (is_space) {
            const bool after_open = last == left_guillemet;
            const bool before_close = starts_with_at(rest, i + length, right_guillemet);
            if (after_open || before_close) {
                i += length;
                continue;
            }
            if (percent_rule && current == " " && last.size() == 1 && last[0] >= '0' &&
                last[0] <= '9' && i + 1 < rest.size() && rest[i + 1] == '%') {
                out += nbsp;
                last = nbsp;
                i += 1;
                continue;
            }
        }
        // Copy one whole UTF-8 character so `last` is always a character.
        const auto lead = static_cast<unsigned char>(rest[i]);
        std::size_t char_length = 1;
        if (lead >= 0xF0) {
            char_length = 4;
        } else if (lead >= 0xE0) {
            char_length = 3;
        } else if (lead >= 0xC0) {
            char_length = 2;
        }
        char_length = std::min(char_length, rest.size() - i);
        last = std::string(rest.substr(i, char_length));
        out += last;
        i += char_length;
    }
    return out;
}

std::string fix_typography(UiLanguage language, std::string_view text) {
    switch (language) {
    case UiLanguage::French:
        return fix_french_typography(text);
    case UiLanguage::English:
        return std::string(text);
    case UiLanguage::German: {
        std::string out = fix_translated_typography(text, true);
        out = replace_all(std::move(out), left_guillemet, "\u201E");
        out = replace_all(std::move(out), right_guillemet, "\u201C");
        for (const std::string_view abbreviation : {"z. B.", "d. h.", "u. a.", "z. T."}) {
            std::string narrow(abbreviation);
            narrow.replace(2, 1, narrow_nbsp);
            out = replace_all(std::move(out), abbreviation, narrow);
        }
        return out;
    }
    case UiLanguage::Spanish:
        return fix_translated_typography(text, true);
    case UiLanguage::Italian:
        return fix_translated_typography(text, false);
    }
    return std::string(text);
}

} // namespace quorvane::app::i18n
