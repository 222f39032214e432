// The user's preferences and their stored form: "key=value" lines kept under
// the key "preferences" of app.ron. The reader is tolerant: values it does
// not accept leave the default, and lines of keys it does not know are
// carried through unchanged to the next text written.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::app::preferences {

inline constexpr std::string_view preferences_key = "preferences";

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr std::array<Rgb, 3> default_compare_colors{
    {{199, 41, 41}, {31, 143, 89}, {143, 69, 199}}};

enum class NightTone : std::uint8_t { Inverted, Sepia, SoftDark };
enum class SignDateStyle : std::uint8_t { Numeric, Short, Long, Full, Iso };
enum class InterfaceLevel : std::uint8_t { Simple, Advanced };
enum class OfficeSuite : std::uint8_t {
    Auto,
    MicrosoftOffice,
    MicrosoftOfficeMac,
    IWork,
    LibreOffice
};

struct ExtraTrustList {
    bool enabled = true;
    std::string url{};
    std::vector<std::uint8_t> certificate{}; // DER
    friend bool operator==(const ExtraTrustList&, const ExtraTrustList&) = default;
};

struct Preferences {
    std::uint8_t scale_step = 0; // 100 % + 25 % per step, 0 to 4
    bool reopen = false;
    bool autosave = true;
    std::uint32_t autosave_minutes = 2;
    std::optional<std::filesystem::path> folder{};
    bool reduce_motion = false;
    std::string tsa{};
    bool revocation_network = true;
    bool updates = true;
    std::string update_url{};
    bool guide = false;
    bool initial_view = true;
    std::array<Rgb, 3> compare_colors = default_compare_colors;
    bool night = false;
    NightTone night_tone = NightTone::SoftDark;
    SignDateStyle sign_date = SignDateStyle::Numeric;
    bool editable_blocks = true;
    bool field_names = false;
    bool ocr_edit_warning = true;
    InterfaceLevel interface_level = InterfaceLevel::Simple;
    OfficeSuite office = OfficeSuite::Auto;
    std::optional<std::filesystem::path> libreoffice{};
    std::string sign_server{};
    // Held in memory only: the system keyring keeps it between runs.
    std::optional<std::string> sign_key{};
    std::vector<std::vector<std::uint8_t>> trust{}; // DER certificates
    bool eutl_eu = true;
    std::vector<std::string> eutl_off{}; // ascending byte order, no repeats
    std::vector<ExtraTrustList> eutl_extra{};
    std::string update_skip{};
    std::vector<std::string> unknown_lines{};
};

std::string write_preferences_text(const Preferences& preferences);
Preferences parse_preferences_text(std::string_view text);

} // namespace quorvane::app::preferences
