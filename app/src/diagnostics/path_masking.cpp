#include "app/src/diagnostics/path_masking.hpp"

#include "app/src/i18n/unicode_text.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdlib>

namespace quorvane::app::diagnostics {

namespace {

constexpr std::string_view local_token = "<LOCALAPPDATA>";
constexpr std::string_view roaming_token = "<APPDATA>";
constexpr std::string_view home_token = "<DOSSIER_PERSONNEL>";
constexpr std::string_view name_stops = "/\\\"'`<>|:*?,;()[]{}";

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
bool is_alnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
bool is_slash(char c) {
    return c == '/' || c == '\\';
}
bool equals_folded(std::string_view text, std::size_t at, std::string_view word) {
    if (at + word.size() > text.size()) {
        return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (lower(text[at + i]) != lower(word[i])) {
            return false;
        }
    }
    return true;
}

std::string mask_folder(std::string_view text, const MaskedFolder& folder) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        if (equals_folded(text, at, folder.value)) {
            const std::size_t end = at + folder.value.size();
            if (end >= text.size() || !is_alnum(text[end])) {
                out += folder.token;
                at = end;
                continue;
            }
        }
        out += text[at];
        ++at;
    }
    return out;
}

// Where a user name starting at `at` ends.
std::size_t name_end(std::string_view text, std::size_t at, bool unix_form) {
    const auto length = static_cast<std::int32_t>(text.size());
    auto i = static_cast<std::int32_t>(at);
    while (i < length) {
        const std::int32_t start = i;
        UChar32 c = 0;
        U8_NEXT(text.data(), i, length, c);
        if (c < 0) {
            continue; // a byte that is not UTF-8 belongs to the name
        }
        const bool control = c <= 0x1F || (c >= 0x7F && c <= 0x9F);
        const bool stop =
            c < 0x80 && name_stops.find(static_cast<char>(c)) != std::string_view::npos;
        if (control || stop || (unix_form && u_isUWhiteSpace(c))) {
            return static_cast<std::size_t>(start);
        }
    }
    return text.size();
}

bool reserved_name(std::string_view name) {
    for (const std::string_view reserved : {"public", "default", "all users", "default user"}) {
        if (name.size() == reserved.size() && equals_folded(name, 0, reserved)) {
            return true;
        }
    }
    return false;
}

// The length of "\AppData\<last>" at `at` when no letter or digit follows.
std::size_t app_data_part(std::string_view text, std::size_t at, std::string_view last) {
    if (at >= text.size() || !is_slash(text[at]) || !equals_folded(text, at + 1, "appdata")) {
        return 0;
    }
    const std::size_t slash = at + 8;
    if (slash >= text.size() || !is_slash(text[slash]) || !equals_folded(text, slash + 1, last)) {
        return 0;
    }
    const std::size_t end = slash + 1 + last.size();
    if (end < text.size() && is_alnum(text[end])) {
        return 0;
    }
    return end - at;
}

// The length of a home prefix at `at` (0 when there is none) and its form.
std::size_t home_prefix(std::string_view text, std::size_t at, bool& unix_form) {
    const char before = at > 0 ? text[at - 1] : '\0';
    if (at == 0 || !is_alnum(before)) {
        const bool drive =
            (text[at] >= 'a' && text[at] <= 'z') || (text[at] >= 'A' && text[at] <= 'Z');
        if (drive && at + 9 <= text.size() && text[at + 1] == ':' && is_slash(text[at + 2]) &&
            equals_folded(text, at + 3, "users") && is_slash(text[at + 8])) {
            unix_form = false;
            return 9;
        }
    }
    if (at == 0 || !(is_alnum(before) || before == '-' || before == '.' || before == '_')) {
        for (const std::string_view prefix :
             {std::string_view("/home/"), std::string_view("/Users/")}) {
            if (text.substr(at, prefix.size()) == prefix) {
                unix_form = true;
                return prefix.size();
            }
        }
    }
    return 0;
}

std::string mask_homes(std::string_view text) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        bool unix_form = true;
        const std::size_t prefix = home_prefix(text, at, unix_form);
        if (prefix == 0) {
            out += text[at];
            ++at;
            continue;
        }
        const std::size_t name_start = at + prefix;
        const std::size_t end = name_end(text, name_start, unix_form);
        const std::string_view name = text.substr(name_start, end - name_start);
        if (name.empty() || reserved_name(name)) {
            out += text.substr(at, prefix);
            at = name_start;
            continue;
        }
        if (const std::size_t local = app_data_part(text, end, "local")) {
            out += local_token;
            at = end + local;
        } else if (const std::size_t roaming = app_data_part(text, end, "roaming")) {
            out += roaming_token;
            at = end + roaming;
        } else {
            out += home_token;
            at = end;
        }
    }
    return out;
}

std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || !i18n::is_valid_utf8(value)) {
        return std::nullopt;
    }
    return std::string(value);
}

} // namespace

std::vector<MaskedFolder> masked_folder_table(
    const std::optional<std::string>& local_app_data,
    const std::optional<std::string>& app_data,
    const std::optional<std::string>& user_profile,
    const std::optional<std::string>& home) {
    std::vector<MaskedFolder> table;
    const std::pair<const std::optional<std::string>*, std::string_view> sources[] = {
        {&local_app_data, local_token},
        {&app_data, roaming_token},
        {&user_profile, home_token},
        {&home, home_token}};
    for (const auto& [value, token] : sources) {
        if (!*value) {
            continue;
        }
        std::string folder = **value;
        while (!folder.empty() && is_slash(folder.back())) {
            folder.pop_back();
        }
        if (folder.size() >= 4) {
            table.push_back({std::move(folder), token});
        }
    }
    std::stable_sort(table.begin(), table.end(), [](const MaskedFolder& a, const MaskedFolder& b) {
        return a.value.size() > b.value.size();
    });
    return table;
}

std::string mask_user_paths(std::string_view text, const std::vector<MaskedFolder>& table) {
    std::string current(text);
    for (const MaskedFolder& folder : table) {
        current = mask_folder(current, folder);
    }
    return mask_homes(current);
}

std::string mask_user_paths(std::string_view text) {
    static const std::vector<MaskedFolder> table = masked_folder_table(
        environment("LOCALAPPDATA"),
        environment("APPDATA"),
        environment("USERPROFILE"),
        environment("HOME"));
    return mask_user_paths(text, table);
}

} // namespace quorvane::app::diagnostics
