#include "app/src/preferences/preferences.hpp"

#include <fmt/format.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <algorithm>
#include <charconv>
#include <utility>

namespace quorvane::app::preferences {

namespace {

constexpr std::array<std::pair<std::string_view, NightTone>, 3> night_tones{
    {{"inverted", NightTone::Inverted},
     {"sepia", NightTone::Sepia},
     {"soft-dark", NightTone::SoftDark}}};
constexpr std::array<std::pair<std::string_view, SignDateStyle>, 5> sign_dates{
    {{"numeric", SignDateStyle::Numeric},
     {"short", SignDateStyle::Short},
     {"long", SignDateStyle::Long},
     {"full", SignDateStyle::Full},
     {"iso", SignDateStyle::Iso}}};
constexpr std::array<std::pair<std::string_view, InterfaceLevel>, 2> interface_levels{
    {{"simple", InterfaceLevel::Simple}, {"advanced", InterfaceLevel::Advanced}}};
constexpr std::array<std::pair<std::string_view, OfficeSuite>, 5> office_suites{
    {{"auto", OfficeSuite::Auto},
     {"microsoft-office", OfficeSuite::MicrosoftOffice},
     {"microsoft-office-mac", OfficeSuite::MicrosoftOfficeMac},
     {"iwork", OfficeSuite::IWork},
     {"libreoffice", OfficeSuite::LibreOffice}}};

template <class E, std::size_t N>
std::string_view name_of(const std::array<std::pair<std::string_view, E>, N>& table, E value) {
    for (const auto& [name, v] : table) {
        if (v == value) {
            return name;
        }
    }
    return table.front().first;
}

template <class E, std::size_t N>
void read_name(
    const std::array<std::pair<std::string_view, E>, N>& table, std::string_view text, E& out) {
    for (const auto& [name, v] : table) {
        if (name == text) {
            out = v;
            return;
        }
    }
}

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && is_space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_space(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string without_line_breaks(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c != '\r' && c != '\n') {
            out += c;
        }
    }
    return out;
}

const char* flag(bool on) {
    return on ? "1" : "0";
}

std::string base64(const std::vector<std::uint8_t>& bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(
        reinterpret_cast<unsigned char*>(out.data()), bytes.data(), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(std::max(n, 0)));
    return out;
}

// Standard Base64 with padding; none for anything else.
std::optional<std::vector<std::uint8_t>> from_base64(std::string_view text) {
    if (text.empty() || text.size() % 4 != 0) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool alphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                              (c >= '0' && c <= '9') || c == '+' || c == '/';
        const bool padding =
            c == '=' && i + 2 >= text.size() && (i + 1 == text.size() || text[i + 1] == '=');
        if (!alphabet && !padding) {
            return std::nullopt;
        }
    }
    std::vector<std::uint8_t> out(text.size() / 4 * 3);
    const int n = EVP_DecodeBlock(
        out.data(),
        reinterpret_cast<const unsigned char*>(text.data()),
        static_cast<int>(text.size()));
    if (n < 0) {
        return std::nullopt;
    }
    std::size_t size = static_cast<std::size_t>(n);
    size -= static_cast<std::size_t>(std::count(text.end() - 2, text.end(), '='));
    out.resize(size);
    return out;
}

// The DER bytes of `text` when they are one whole X.509 certificate.
std::optional<std::vector<std::uint8_t>> certificate_from_base64(std::string_view text) {
    auto der = from_base64(trim(text));
    if (!der || der->empty()) {
        return std::nullopt;
    }
    const unsigned char* at = der->data();
    X509* certificate = d2i_X509(nullptr, &at, static_cast<long>(der->size()));
    if (!certificate) {
        return std::nullopt;
    }
    const bool whole = at == der->data() + der->size();
    X509_free(certificate);
    return whole ? der : std::nullopt;
}

std::optional<Rgb> colour_from_hex(std::string_view text) {
    text = trim(text);
    if (text.size() != 6) {
        return std::nullopt;
    }
    std::array<std::uint8_t, 3> parts{};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto [end, error] =
            std::from_chars(text.data() + 2 * i, text.data() + 2 * i + 2, parts[i], 16);
        if (error != std::errc() || end != text.data() + 2 * i + 2) {
            return std::nullopt;
        }
    }
    return Rgb{parts[0], parts[1], parts[2]};
}

bool acceptable_list_url(std::string_view url) {
    std::string_view rest;
    if (url.starts_with("https://")) {
        rest = url.substr(8);
    } else if (url.starts_with("http://")) {
        rest = url.substr(7);
    } else {
        return false;
    }
    if (rest.empty() || rest.front() == '/') {
        return false;
    }
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return is_space(c) || u < 0x20 || u == 0x7f || c == '|';
    });
}

void read_extra_list(std::string_view value, Preferences& out) {
    const auto first = value.find('|');
    const auto second = first == std::string_view::npos ? first : value.find('|', first + 1);
    if (second == std::string_view::npos) {
        return;
    }
    const std::string_view url = trim(value.substr(first + 1, second - first - 1));
    const auto certificate = certificate_from_base64(value.substr(second + 1));
    if (!acceptable_list_url(url) || !certificate) {
        return;
    }
    if (std::any_of(out.eutl_extra.begin(), out.eutl_extra.end(), [&](const auto& l) {
            return l.url == url;
        })) {
        return;
    }
    out.eutl_extra.push_back(
        ExtraTrustList{trim(value.substr(0, first)) != "0", std::string(url), *certificate});
}

bool* flag_of(std::string_view key, Preferences& p) {
    const std::pair<std::string_view, bool*> flags[] = {
        {"reopen", &p.reopen},
        {"autosave", &p.autosave},
        {"reduce-motion", &p.reduce_motion},
        {"revocation-network", &p.revocation_network},
        {"updates", &p.updates},
        {"guide", &p.guide},
        {"initial-view", &p.initial_view},
        {"night", &p.night},
        {"editable-blocks", &p.editable_blocks},
        {"field-names", &p.field_names},
        {"ocr-edit-warning", &p.ocr_edit_warning},
    };
    for (const auto& [name, field] : flags) {
        if (name == key) {
            return field;
        }
    }
    return nullptr;
}

// False when the key is not one this version knows.
bool read_known_key(std::string_view key, std::string_view value, Preferences& p) {
    if (bool* field = flag_of(key, p)) {
        if (value == "1" || value == "0") {
            *field = value == "1";
        }
    } else if (key == "eutl-eu") {
        p.eutl_eu = value != "0";
    } else if (key == "scale") {
        constexpr std::array<std::string_view, 5> scales{"100", "125", "150", "175", "200"};
        for (std::size_t i = 0; i < scales.size(); ++i) {
            if (value == scales[i]) {
                p.scale_step = static_cast<std::uint8_t>(i);
            }
        }
    } else if (key == "autosave-minutes") {
        std::string_view digits = value.starts_with('+') ? value.substr(1) : value;
        std::uint32_t minutes = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), minutes);
        if (!digits.empty() && error == std::errc() && end == digits.data() + digits.size() &&
            (minutes == 1 || minutes == 2 || minutes == 5 || minutes == 10)) {
            p.autosave_minutes = minutes;
        }
    } else if (key == "folder" || key == "libreoffice") {
        auto& place = key == "folder" ? p.folder : p.libreoffice;
        if (!value.empty()) {
            place = std::filesystem::path(std::string(value));
        }
    } else if (key == "tsa") {
        p.tsa = value;
    } else if (key == "update-url") {
        p.update_url = value;
    } else if (key == "sign-server") {
        p.sign_server = value;
    } else if (key == "update-skip") {
        p.update_skip = value;
    } else if (key == "sign-key") {
        p.sign_key = std::string(value);
    } else if (key == "night-tone") {
        read_name(night_tones, value, p.night_tone);
    } else if (key == "sign-date") {
        read_name(sign_dates, value, p.sign_date);
    } else if (key == "office") {
        read_name(office_suites, value, p.office);
    } else if (key == "interface") {
        read_name(interface_levels, value, p.interface_level);
    } else if (key == "compare-colors") {
        std::vector<std::string_view> items;
        std::string_view rest = value;
        for (;;) {
            const auto comma = rest.find(',');
            items.push_back(rest.substr(0, comma));
            if (comma == std::string_view::npos) {
                break;
            }
            rest = rest.substr(comma + 1);
        }
        std::array<Rgb, 3> colours{};
        bool all = items.size() == 3;
        for (std::size_t i = 0; all && i < 3; ++i) {
            const auto colour = colour_from_hex(items[i]);
            all = colour.has_value();
            if (colour) {
                colours[i] = *colour;
            }
        }
        if (all) {
            p.compare_colors = colours;
        }
    } else if (key == "trust") {
        if (auto certificate = certificate_from_base64(value);
            certificate &&
            std::find(p.trust.begin(), p.trust.end(), *certificate) == p.trust.end()) {
            p.trust.push_back(std::move(*certificate));
        }
    } else if (key == "eutl-off") {
        if (!value.empty() && value.size() <= 8) {
            const auto at = std::lower_bound(p.eutl_off.begin(), p.eutl_off.end(), value);
            if (at == p.eutl_off.end() || *at != value) {
                p.eutl_off.insert(at, std::string(value));
            }
        }
    } else if (key == "eutl-extra") {
        read_extra_list(value, p);
    } else if (key != "add-text" && key != "update-channel") {
        return false;
    }
    return true;
}

} // namespace

std::string write_preferences_text(const Preferences& p) {
    std::string out;
    const auto line = [&](std::string_view key, std::string_view value) {
        out += key;
        out += '=';
        out += value;
        out += '\n';
    };
    line("scale", std::to_string(100 + 25 * p.scale_step));
    line("reopen", flag(p.reopen));
    line("autosave", flag(p.autosave));
    line("autosave-minutes", std::to_string(p.autosave_minutes));
    line("folder", p.folder ? without_line_breaks(p.folder->string()) : std::string());
    line("reduce-motion", flag(p.reduce_motion));
    line("tsa", trim(without_line_breaks(p.tsa)));
    line("revocation-network", flag(p.revocation_network));
    line("updates", flag(p.updates));
    line("update-url", trim(without_line_breaks(p.update_url)));
    line("guide", flag(p.guide));
    line("initial-view", flag(p.initial_view));
    if (p.compare_colors != default_compare_colors) {
        line(
            "compare-colors",
            fmt::format(
                "{:02x}{:02x}{:02x},{:02x}{:02x}{:02x},{:02x}{:02x}{:02x}",
                p.compare_colors[0].r,
                p.compare_colors[0].g,
                p.compare_colors[0].b,
                p.compare_colors[1].r,
                p.compare_colors[1].g,
                p.compare_colors[1].b,
                p.compare_colors[2].r,
                p.compare_colors[2].g,
                p.compare_colors[2].b));
    }
    line("night", flag(p.night));
    line("night-tone", name_of(night_tones, p.night_tone));
    line("sign-date", name_of(sign_dates, p.sign_date));
    line("editable-blocks", flag(p.editable_blocks));
    line("field-names", flag(p.field_names));
    line("ocr-edit-warning", flag(p.ocr_edit_warning));
    line("interface", name_of(interface_levels, p.interface_level));
    line("office", name_of(office_suites, p.office));
    if (p.libreoffice) {
        line("libreoffice", without_line_breaks(p.libreoffice->string()));
    }
    if (const std::string server = std::string(trim(without_line_breaks(p.sign_server)));
        !server.empty()) {
        line("sign-server", server);
    }
    for (const auto& certificate : p.trust) {
        line("trust", base64(certificate));
    }
    if (!p.eutl_eu) {
        line("eutl-eu", "0");
    }
    for (const auto& code : p.eutl_off) {
        line("eutl-off", without_line_breaks(code));
    }
    for (const auto& list : p.eutl_extra) {
        std::string url = without_line_breaks(list.url);
        std::erase(url, '|');
        line(
            "eutl-extra",
            fmt::format("{}|{}|{}", flag(list.enabled), url, base64(list.certificate)));
    }
    if (const std::string skip = std::string(trim(without_line_breaks(p.update_skip)));
        !skip.empty()) {
        line("update-skip", skip);
    }
    for (const auto& unknown : p.unknown_lines) {
        out += unknown;
        out += '\n';
    }
    return out;
}

Preferences parse_preferences_text(std::string_view text) {
    Preferences p;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view raw = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        while (raw.ends_with('\r')) {
            raw.remove_suffix(1);
        }
        const auto equals = raw.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        const std::string_view key = trim(raw.substr(0, equals));
        const std::string_view value = trim(raw.substr(equals + 1));
        if (!read_known_key(key, value, p) &&
            std::find(p.unknown_lines.begin(), p.unknown_lines.end(), raw) ==
                p.unknown_lines.end()) {
            p.unknown_lines.emplace_back(raw);
        }
    }
    return p;
}

} // namespace quorvane::app::preferences
