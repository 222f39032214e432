#include "core/src/text_edit/fonts/predefined_cmap.hpp"

#include "core/src/font_mapping/glyph_names.hpp"
#include "core/src/support/utf8.hpp"
#include "core/src/text_edit/fonts/font_cache.hpp"
#include "core/src/text_edit/fonts/font_dict.hpp"

#include <algorithm>
#include <array>
#include <mutex>

namespace quorvane::core::text_edit::fonts {

namespace {

constexpr std::array<std::string_view, predefined_cmap_count> predefined_cmap_names = {
    "GB-EUC-H",
    "GB-EUC-V",
    "GBpc-EUC-H",
    "GBpc-EUC-V",
    "GBK-EUC-H",
    "GBK-EUC-V",
    "GBKp-EUC-H",
    "GBKp-EUC-V",
    "GBK2K-H",
    "GBK2K-V",
    "UniGB-UCS2-H",
    "UniGB-UCS2-V",
    "UniGB-UTF16-H",
    "UniGB-UTF16-V",
    "B5pc-H",
    "B5pc-V",
    "HKscs-B5-H",
    "HKscs-B5-V",
    "ETen-B5-H",
    "ETen-B5-V",
    "ETenms-B5-H",
    "ETenms-B5-V",
    "CNS-EUC-H",
    "CNS-EUC-V",
    "UniCNS-UCS2-H",
    "UniCNS-UCS2-V",
    "UniCNS-UTF16-H",
    "UniCNS-UTF16-V",
    "83pv-RKSJ-H",
    "90ms-RKSJ-H",
    "90ms-RKSJ-V",
    "90msp-RKSJ-H",
    "90msp-RKSJ-V",
    "90pv-RKSJ-H",
    "Add-RKSJ-H",
    "Add-RKSJ-V",
    "EUC-H",
    "EUC-V",
    "Ext-RKSJ-H",
    "Ext-RKSJ-V",
    "H",
    "V",
    "UniJIS-UCS2-H",
    "UniJIS-UCS2-V",
    "UniJIS-UCS2-HW-H",
    "UniJIS-UCS2-HW-V",
    "UniJIS-UTF16-H",
    "UniJIS-UTF16-V",
    "KSC-EUC-H",
    "KSC-EUC-V",
    "KSCms-UHC-H",
    "KSCms-UHC-V",
    "KSCms-UHC-HW-H",
    "KSCms-UHC-HW-V",
    "KSCpc-EUC-H",
    "UniKS-UCS2-H",
    "UniKS-UCS2-V",
    "UniKS-UTF16-H",
    "UniKS-UTF16-V"};

struct RowSlot {
    std::once_flag once{};
    PredefinedCMapRow row{};
};

std::array<RowSlot, predefined_cmap_count>& row_slots() {
    static std::array<RowSlot, predefined_cmap_count> slots;
    return slots;
}

PredefinedCMapRow build_row(std::size_t index) {
    PredefinedCMapRow row;
    row.name = predefined_cmap_names[index];
    const auto bytes = font_mapping::embedded_font_data("cmap/" + std::string(row.name));
    const CMap parsed =
        parse_cmap_stream({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    if (parsed.use_cmap) {
        row.parent = predefined_cmap_index(*parsed.use_cmap);
    }
    auto add = [&](std::uint32_t low, std::uint32_t high, std::uint32_t first) {
        if (high <= 0xFFFF) {
            row.narrow.push_back({low, high, first});
        } else {
            row.wide.push_back({low, high, first});
        }
    };
    for (const CidRange& r : parsed.cid_ranges) {
        add(r.low, r.high, r.first_cid);
    }
    for (const auto& [key, cid] : parsed.cid_chars) {
        add(key.value, key.value, cid);
    }
    auto by_low = [](const PredefinedRange& a, const PredefinedRange& b) { return a.low < b.low; };
    std::ranges::stable_sort(row.narrow, by_low);
    std::ranges::stable_sort(row.wide, by_low);
    return row;
}

std::optional<std::uint32_t>
find_in(const std::vector<PredefinedRange>& ranges, std::uint32_t code) {
    auto it = std::upper_bound(
        ranges.begin(), ranges.end(), code, [](std::uint32_t c, const PredefinedRange& r) {
            return c < r.low;
        });
    // Ranges are disjoint in the published data; look back a few in case of overlap.
    for (int steps = 0; it != ranges.begin() && steps < 4; ++steps) {
        --it;
        if (it->low <= code && code <= it->high) {
            return it->first_cid + (code - it->low);
        }
    }
    return std::nullopt;
}

using Pairs = std::vector<std::pair<std::string, std::string>>;

std::string bytes_of(std::initializer_list<unsigned> values) {
    std::string out;
    for (const unsigned v : values) {
        out.push_back(static_cast<char>(v));
    }
    return out;
}

std::optional<std::vector<CodespaceRange>> codespace_for_stem(std::string_view stem) {
    auto pairs = [](std::initializer_list<std::pair<std::string, std::string>> list) {
        return codespace_ranges_from_pairs(Pairs(list));
    };
    const std::string b00 = bytes_of({0x00}), b80 = bytes_of({0x80});
    if (stem.find("RKSJ") != std::string_view::npos) {
        return pairs(
            {{b00, b80},
             {bytes_of({0xA0}), bytes_of({0xDF})},
             {bytes_of({0xFD}), bytes_of({0xFF})},
             {bytes_of({0x81, 0x40}), bytes_of({0x9F, 0xFC})},
             {bytes_of({0xE0, 0x40}), bytes_of({0xFC, 0xFC})}});
    }
    if ((stem.size() >= 3 && stem.starts_with("GBK")) ||
        stem.find("B5") != std::string_view::npos) {
        return pairs({{b00, b80}, {bytes_of({0x81, 0x40}), bytes_of({0xFE, 0xFE})}});
    }
    if (stem == "CNS-EUC") {
        return pairs(
            {{b00, b80},
             {bytes_of({0xA1, 0xA1}), bytes_of({0xFE, 0xFE})},
             {bytes_of({0x8E, 0xA1, 0xA1, 0xA1}), bytes_of({0x8E, 0xA2, 0xFE, 0xFE})}});
    }
    if (stem == "KSCms-UHC" || stem == "KSCms-UHC-HW") {
        return pairs({{b00, b80}, {bytes_of({0x81, 0x41}), bytes_of({0xFE, 0xFE})}});
    }
    if (stem.find("EUC") != std::string_view::npos) {
        return pairs(
            {{b00, b80},
             {bytes_of({0x8E, 0xA0}), bytes_of({0x8E, 0xDF})},
             {bytes_of({0xA1, 0xA1}), bytes_of({0xFE, 0xFE})},
             {bytes_of({0x8F, 0xA1, 0xA1}), bytes_of({0x8F, 0xFE, 0xFE})}});
    }
    if (stem.empty() || stem == "GB" || stem == "KSC" || stem == "CNS1" || stem == "CNS2" ||
        stem == "Hojo" || stem == "Hanyang") {
        return pairs({{bytes_of({0x21, 0x21}), bytes_of({0x7E, 0x7E})}});
    }
    return std::nullopt;
}

void merge_base(CMap& cmap, const CMap& base) {
    if (cmap.codespace.empty()) {
        cmap.codespace = base.codespace;
    } else {
        for (const CodespaceRange& r : base.codespace) {
            if (std::ranges::find(cmap.codespace, r) == cmap.codespace.end()) {
                cmap.codespace.push_back(r);
            }
        }
    }
    for (const auto& [key, cid] : base.cid_chars) {
        cmap.cid_chars.try_emplace(key, cid);
    }
    for (const auto& [key, cid] : base.notdef_chars) {
        cmap.notdef_chars.try_emplace(key, cid);
    }
    for (const auto& [key, text] : base.bf_chars) {
        if (cmap.bf_chars.try_emplace(key, text).second) {
            cmap.bf_char_lengths[key.length] = true;
        }
    }
    cmap.cid_ranges.insert(cmap.cid_ranges.end(), base.cid_ranges.begin(), base.cid_ranges.end());
    cmap.notdef_ranges.insert(
        cmap.notdef_ranges.end(), base.notdef_ranges.begin(), base.notdef_ranges.end());
    cmap.bf_ranges.insert(cmap.bf_ranges.end(), base.bf_ranges.begin(), base.bf_ranges.end());
    if (!cmap.predefined) {
        cmap.predefined = base.predefined;
    }
}

} // namespace

std::string_view unicode_form_name(UnicodeForm form) {
    switch (form) {
    case UnicodeForm::Ucs2:
        return "Ucs2";
    case UnicodeForm::Utf16:
        return "Utf16";
    case UnicodeForm::Utf8:
        return "Utf8";
    case UnicodeForm::Utf32:
        return "Utf32";
    }
    return "";
}

std::optional<std::size_t> predefined_cmap_index(std::string_view name) {
    const auto it = std::ranges::find(predefined_cmap_names, name);
    if (it == predefined_cmap_names.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(it - predefined_cmap_names.begin());
}

const PredefinedCMapRow& predefined_cmap_row(std::size_t index) {
    RowSlot& slot = row_slots()[index];
    std::call_once(slot.once, [&] { slot.row = build_row(index); });
    return slot.row;
}

std::optional<std::uint32_t> predefined_code_to_cid(std::size_t row, std::uint32_t code) {
    std::optional<std::size_t> current = row;
    for (int level = 0; level <= 7 && current; ++level) {
        if (*current >= predefined_cmap_count) {
            return std::nullopt;
        }
        const PredefinedCMapRow& r = predefined_cmap_row(*current);
        if (const auto cid = find_in(code <= 0xFFFF ? r.narrow : r.wide, code)) {
            return cid;
        }
        current = r.parent;
    }
    return std::nullopt;
}

std::optional<PredefinedCMap> predefined_cmap(std::string_view name) {
    PredefinedCMap result;
    result.cmap.vertical = name.ends_with("-V") || name == "V";
    if (name == "Identity-H" || name == "Identity-V") {
        result.cmap.codespace.push_back({bytes_of({0, 0}), bytes_of({0xFF, 0xFF})});
        result.cmap.cid_ranges.push_back(CidRange{2, 0, 0xFFFF, 0});
        result.has_cid_mapping = true;
        return result;
    }
    std::string_view stem;
    if (name == "H" || name == "V") {
        stem = {};
    } else if (name.ends_with("-H") || name.ends_with("-V")) {
        stem = name.substr(0, name.size() - 2);
    } else {
        return std::nullopt;
    }
    const std::string_view before =
        name.size() >= 2 ? name.substr(0, name.size() - 2) : std::string_view();
    if (name.size() >= 5 && name.starts_with("Uni")) {
        Pairs pairs;
        if (before.ends_with("UCS2") || (name.size() > 8 && before.ends_with("UCS2-HW"))) {
            result.unicode_form = UnicodeForm::Ucs2;
            pairs = {{bytes_of({0, 0}), bytes_of({0xFF, 0xFF})}};
        } else if (before.ends_with("UTF16")) {
            result.unicode_form = UnicodeForm::Utf16;
            pairs = {
                {bytes_of({0, 0}), bytes_of({0xD7, 0xFF})},
                {bytes_of({0xE0, 0}), bytes_of({0xFF, 0xFF})},
                {bytes_of({0xD8, 0, 0xDC, 0}), bytes_of({0xDB, 0xFF, 0xDF, 0xFF})}};
        } else if (before.ends_with("UTF8")) {
            result.unicode_form = UnicodeForm::Utf8;
            pairs = {
                {bytes_of({0}), bytes_of({0x7F})},
                {bytes_of({0xC0, 0x80}), bytes_of({0xDF, 0xBF})},
                {bytes_of({0xE0, 0x80, 0x80}), bytes_of({0xEF, 0xBF, 0xBF})},
                {bytes_of({0xF0, 0x80, 0x80, 0x80}), bytes_of({0xF7, 0xBF, 0xBF, 0xBF})}};
        } else if (before.ends_with("UTF32")) {
            result.unicode_form = UnicodeForm::Utf32;
            pairs = {{bytes_of({0, 0, 0, 0}), bytes_of({0, 0x10, 0xFF, 0xFF})}};
        } else {
            return std::nullopt;
        }
        result.cmap.codespace = codespace_ranges_from_pairs(pairs);
    } else {
        auto codespace = codespace_for_stem(stem);
        if (!codespace) {
            return std::nullopt;
        }
        result.cmap.codespace = std::move(*codespace);
    }
    if (const auto index = predefined_cmap_index(name)) {
        result.cmap.predefined = index;
        result.has_cid_mapping = true;
    }
    return result;
}

std::optional<EncodingCMap>
load_encoding_cmap(const pdf::Document& document, const pdf::Object* value, unsigned depth) {
    if (value == nullptr) {
        return std::nullopt;
    }
    if (const auto name = value->as_name()) {
        const std::string label = support::utf8_lossy(*name);
        auto predefined = predefined_cmap(label);
        if (!predefined) {
            return std::nullopt;
        }
        return EncodingCMap{
            std::move(predefined->cmap),
            predefined->has_cid_mapping,
            predefined->unicode_form,
            label};
    }
    const auto stream = value->as_stream();
    if (!stream || depth > 8) {
        return std::nullopt;
    }
    const auto data = decode_font_stream(document, **stream);
    if (!data) {
        return std::nullopt;
    }
    EncodingCMap result;
    result.cmap = parse_cmap_stream(*data);
    std::optional<EncodingCMap> base;
    if (const pdf::Object* use = dict_entry(document, (*stream)->dict, "UseCMap")) {
        base = load_encoding_cmap(document, use, depth + 1);
    } else if (result.cmap.use_cmap) {
        const pdf::Object name{pdf::Name{*result.cmap.use_cmap}};
        base = load_encoding_cmap(document, &name, depth + 1);
    }
    bool base_maps_cids = false;
    if (base) {
        merge_base(result.cmap, base->cmap);
        result.unicode_form = base->unicode_form;
        base_maps_cids = base->has_cid_mapping;
    }
    result.has_cid_mapping = !result.cmap.cid_chars.empty() || result.cmap.predefined.has_value() ||
                             !result.cmap.cid_ranges.empty() || base_maps_cids;
    result.label = result.has_cid_mapping ? "CMap incorporée" : "CMap incorporée sans CID";
    return result;
}

} // namespace quorvane::core::text_edit::fonts
