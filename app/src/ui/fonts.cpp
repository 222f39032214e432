#include "app/src/ui/fonts.hpp"

#include <algorithm>

namespace quorvane::app::ui {

FontData FontData::from_static(std::span<const std::uint8_t> bytes) {
    FontData d;
    d.bytes = bytes;
    return d;
}

FontData FontData::from_owned(std::vector<std::uint8_t> bytes) {
    auto owned = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    FontData d;
    d.bytes = std::span<const std::uint8_t>(*owned);
    d.owner = std::move(owned);
    return d;
}

FontDefinitions FontDefinitions::builtin() {
    FontDefinitions defs;
    for (const char* name :
         {"Inter-Regular",
          "Inter-Medium",
          "Inter-SemiBold",
          "Hack",
          "phosphor",
          "phosphor-fill",
          "NotoSansSymbols2-Regular",
          "NotoSansSymbols-Regular"}) {
        defs.font_data.emplace(name, FontData::from_static(embedded_font(name)));
    }
    const std::vector<std::string> symbols = {
        "NotoSansSymbols2-Regular", "NotoSansSymbols-Regular"};
    const auto family = [&](FontFamily f, std::vector<std::string> faces) {
        faces.insert(faces.end(), symbols.begin(), symbols.end());
        defs.families.emplace_back(std::move(f), std::move(faces));
    };
    family(FontFamily::proportional(), {"Inter-Regular", "phosphor"});
    family(FontFamily::monospace(), {"Hack", "Inter-Regular"});
    family(FontFamily::named("phosphor"), {"phosphor", "Inter-Regular"});
    family(FontFamily::named("phosphor-fill"), {"phosphor-fill", "Inter-Regular"});
    return defs;
}

const std::vector<std::string>* FontDefinitions::faces_of(const FontFamily& family) const {
    const auto it =
        std::ranges::find_if(families, [&](const auto& f) { return f.first == family; });
    return it == families.end() ? nullptr : &it->second;
}

bool FontDefinitions::has_family(const FontFamily& family) const {
    return faces_of(family) != nullptr;
}

} // namespace quorvane::app::ui
