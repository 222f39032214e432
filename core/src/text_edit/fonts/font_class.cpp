#include "core/src/text_edit/fonts/font_class.hpp"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>

namespace quorvane::core::text_edit::fonts {

namespace {

bool contains_any(const std::string& name, std::initializer_list<std::string_view> words) {
    return std::ranges::any_of(
        words, [&](std::string_view w) { return name.find(w) != std::string::npos; });
}

} // namespace

std::uint8_t substitute_font_class(const FontInfo& info) {
    std::string name = info.name;
    for (char& c : name) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    if (contains_any(name, {"calibri", "carlito"})) {
        return 3;
    }
    if (contains_any(name, {"cambria", "caladea"})) {
        return 4;
    }
    if (info.fixed_pitch || contains_any(
                                name,
                                {"courier",
                                 "mono",
                                 "cousine",
                                 "monaco",
                                 "lucidaconsole",
                                 "lucida console",
                                 "typewriter",
                                 "andalemono",
                                 "letter gothic",
                                 "lettergothic"})) {
        return 2;
    }
    if (contains_any(name, {"arial", "helvetica", "arimo", "liberationsans"})) {
        return 0;
    }
    if (contains_any(name, {"times", "tinos", "liberationserif"})) {
        return 1;
    }
    const bool serif_family = contains_any(
        name,
        {"palatino",
         "bookantiqua",
         "book antiqua",
         "centuryschoolbook",
         "century schoolbook",
         "minion",
         "bodoni",
         "baskerville",
         "caslon",
         "didot",
         "constantia",
         "bookman",
         "goudy",
         "plantin",
         "sabon",
         "utopia",
         "charter",
         "cheltenham",
         "cochin",
         "hoefler"});
    if (serif_family && !contains_any(name, {"sans", "gothic", "grotesk", "grotesque"})) {
        return 1;
    }
    if (name.find("noto") != std::string::npos) {
        return 5;
    }
    return info.serif ? 1 : 0;
}

} // namespace quorvane::core::text_edit::fonts
