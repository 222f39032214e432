#include "core/src/update/changelog.hpp"

#include "core/src/update/manifest.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace quorvane::core::update {
namespace {

constexpr std::size_t max_changelog_chars = 1'048'576;

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trim_ascii_space(std::string_view t) {
    while (!t.empty() && is_space(t.front())) {
        t.remove_prefix(1);
    }
    while (!t.empty() && is_space(t.back())) {
        t.remove_suffix(1);
    }
    return t;
}

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

bool is_unreleased(std::string_view text) {
    return equals_ignoring_ascii_case(text, "Unreleased") || equals_ignoring_ascii_case(text, "non publié") ||
           equals_ignoring_ascii_case(text, "non publiée");
}

constexpr std::array<std::string_view, 12> known_groups{
    "Added", "Changed", "Deprecated", "Removed", "Fixed", "Security",
    "Ajouté", "Modifié", "Obsolète", "Supprimé", "Corrigé", "Sécurité"};

// The text cut after `limit` characters (UTF-8), at a character boundary.
std::string_view first_characters(std::string_view text, std::size_t limit) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (count == limit) {
                return text.substr(0, i);
            }
            ++count;
        }
    }
    return text;
}

ChangelogRelease read_heading(std::string_view heading, std::uint64_t line, std::vector<ChangelogWarning>& warnings) {
    ChangelogRelease release;
    release.heading = std::string(heading);
    release.line = line;
    std::string_view version_text;
    std::string_view remainder;
    if (heading.starts_with('[')) {
        const std::size_t close = heading.find(']');
        if (close == std::string_view::npos) {
            version_text = trim_ascii_space(heading.substr(1));
        } else {
            version_text = trim_ascii_space(heading.substr(1, close - 1));
            remainder = trim_ascii_space(heading.substr(close + 1));
        }
    } else if (equals_ignoring_ascii_case(heading, "non publié") || equals_ignoring_ascii_case(heading, "non publiée")) {
        version_text = heading;
    } else {
        std::size_t end = 0;
        while (end < heading.size() && !is_space(heading[end])) {
            ++end;
        }
        version_text = heading.substr(0, end);
        remainder = trim_ascii_space(heading.substr(end));
    }
    if (is_unreleased(version_text)) {
        return release;
    }
    release.version = parse_release_version(version_text);
    if (!release.version) {
        release.version_unreadable = true;
        warnings.push_back({line, fmt::format("version illisible « {} »", version_text)});
    }
    for (;;) {
        if (remainder.starts_with('-')) {
            remainder.remove_prefix(1);
        } else if (remainder.starts_with("\u2013") || remainder.starts_with("\u2014")) {
            remainder.remove_prefix(3);
        } else {
            break;
        }
    }
    remainder = trim_ascii_space(remainder);
    std::size_t end = 0;
    while (end < remainder.size() && !is_space(remainder[end])) {
        ++end;
    }
    if (const std::string_view word = remainder.substr(0, end); is_release_date(word)) {
        release.date = std::string(word);
    }
    return release;
}

} // namespace

ChangeLog parse_changelog(std::string_view text) {
    text = first_characters(text, max_changelog_chars);
    ChangeLog log;
    bool continuation = false;
    std::uint64_t number = 0;
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++number;
        while (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        line = trim_ascii_space(line);
        if (line.starts_with("## ")) {
            log.releases.push_back(read_heading(trim_ascii_space(line.substr(3)), number, log.warnings));
            continuation = false;
        } else if (line == "#" || line.starts_with("# ")) {
            continuation = false;
        } else if (log.releases.empty()) {
            // The preamble.
        } else if (line.size() >= 4 && line.starts_with("### ")) {
            const std::string name(trim_ascii_space(line.substr(4)));
            if (std::find(known_groups.begin(), known_groups.end(), name) == known_groups.end()) {
                log.warnings.push_back({number, fmt::format("groupe inconnu « {} »", name)});
            }
            log.releases.back().groups.push_back({name, {}});
            continuation = false;
        } else if (line.starts_with('[') && line.find("]:") != std::string_view::npos) {
            continuation = false;
        } else if (line.size() >= 2 && (line.starts_with("- ") || line.starts_with("* "))) {
            auto& release = log.releases.back();
            if (release.groups.empty()) {
                log.warnings.push_back({number, "changement hors d'un groupe (### Ajouté…)"});
                release.groups.push_back({"Modifié", {}});
            }
            release.groups.back().entries.emplace_back(trim_ascii_space(line.substr(2)));
            continuation = true;
        } else if (line.empty()) {
            continuation = false;
        } else if (continuation) {
            auto& release = log.releases.back();
            if (!release.groups.empty() && !release.groups.back().entries.empty()) {
                auto& entry = release.groups.back().entries.back();
                entry += '\n';
                entry += line;
            }
        }
        if (end == text.size()) {
            break;
        }
    }
    return log;
}

} // namespace quorvane::core::update
