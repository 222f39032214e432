// Small sfnt font files made by the tests: a 'name' table with chosen
// records, an OS/2 table with chosen fields, and collections of such faces.
#pragma once

#include "core/src/font_mapping/sfnt_writer.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::core::font_mapping::test_fonts {

struct Name {
    std::uint16_t id = 1;
    std::string text{}; // ASCII; written as UTF-16BE, or as bytes on platform 1
    std::uint16_t platform = 3;
    std::uint16_t encoding = 1;
    std::uint16_t language = 0x0409;
};

inline void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

inline void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v >> 16);
    put16(out, v & 0xFFFF);
}

inline void set16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    out[at] = static_cast<std::uint8_t>(v >> 8);
    out[at + 1] = static_cast<std::uint8_t>(v);
}

inline std::vector<std::uint8_t> name_table(const std::vector<Name>& names) {
    std::vector<std::uint8_t> storage;
    std::vector<std::uint8_t> table;
    put16(table, 0);
    put16(table, static_cast<std::uint32_t>(names.size()));
    put16(table, static_cast<std::uint32_t>(6 + 12 * names.size()));
    for (const Name& n : names) {
        const std::size_t offset = storage.size();
        for (const char c : n.text) {
            if (n.platform != 1) {
                storage.push_back(0);
            }
            storage.push_back(static_cast<std::uint8_t>(c));
        }
        put16(table, n.platform);
        put16(table, n.encoding);
        put16(table, n.language);
        put16(table, n.id);
        put16(table, static_cast<std::uint32_t>(storage.size() - offset));
        put16(table, static_cast<std::uint32_t>(offset));
    }
    table.insert(table.end(), storage.begin(), storage.end());
    return table;
}

struct Os2 {
    std::uint16_t version = 4;
    std::uint16_t weight = 400;
    std::uint16_t fs_type = 0;
    std::uint16_t fs_selection = 0;
    std::uint8_t family_class = 0; // high byte of sFamilyClass
    std::uint8_t panose_family = 0;
    std::uint8_t panose_serif = 0;
};

inline std::vector<std::uint8_t> os2_table(const Os2& o) {
    std::vector<std::uint8_t> t(96, 0);
    set16(t, 0, o.version);
    set16(t, 4, o.weight);
    set16(t, 8, o.fs_type);
    t[30] = o.family_class;
    t[32] = o.panose_family;
    t[33] = o.panose_serif;
    set16(t, 62, o.fs_selection);
    return t;
}

inline std::vector<std::uint8_t> head_table(std::uint16_t mac_style) {
    std::vector<std::uint8_t> t(54, 0);
    set16(t, 0, 1);
    set16(t, 18, 1000);
    set16(t, 44, mac_style);
    return t;
}

inline std::vector<std::uint8_t> post_table(bool fixed_pitch) {
    std::vector<std::uint8_t> t(32, 0);
    set16(t, 0, 3);
    t[15] = fixed_pitch ? 1 : 0;
    return t;
}

struct Face {
    std::vector<Name> names{};
    std::optional<Os2> os2 = Os2{};
    std::optional<std::uint16_t> mac_style{};
    bool fixed_pitch = false;
    std::string outline = "glyf"; // "glyf", "CFF " or "" for none
    SfntTag version{0, 1, 0, 0};
};

inline std::vector<SfntTable> face_tables(const Face& face) {
    auto tag = [](std::string_view t) {
        return SfntTag{
            std::uint8_t(t[0]), std::uint8_t(t[1]), std::uint8_t(t[2]), std::uint8_t(t[3])};
    };
    std::vector<SfntTable> tables;
    tables.push_back({tag("name"), name_table(face.names)});
    if (face.os2) {
        tables.push_back({tag("OS/2"), os2_table(*face.os2)});
    }
    if (face.mac_style) {
        tables.push_back({tag("head"), head_table(*face.mac_style)});
    }
    tables.push_back({tag("post"), post_table(face.fixed_pitch)});
    if (!face.outline.empty()) {
        tables.push_back({tag(face.outline), std::vector<std::uint8_t>(8, 0)});
    }
    return tables;
}

inline std::string face_file(const Face& face) {
    const auto bytes = write_sfnt_font_file(face.version, face_tables(face));
    return {bytes->begin(), bytes->end()};
}

// A face of family `family` with subfamily `subfamily` and the PostScript name.
inline Face named(std::string family, std::string subfamily = "Regular") {
    Face f;
    f.names = {{1, family}, {2, subfamily}, {6, family + "-" + subfamily}};
    return f;
}

// A "ttcf" collection: `announced` faces in the header, the given faces'
// directories at the first offsets (the others point at the first face).
inline std::string collection(const std::vector<Face>& faces, std::uint32_t announced) {
    std::vector<std::vector<std::uint8_t>> singles;
    for (const Face& f : faces) {
        singles.push_back(*write_sfnt_font_file(f.version, face_tables(f)));
    }
    std::vector<std::uint8_t> out = {'t', 't', 'c', 'f', 0, 1, 0, 0};
    put32(out, announced);
    const std::size_t header = 12 + 4 * std::size_t{announced};
    std::vector<std::uint32_t> offsets;
    std::size_t at = header;
    for (const auto& s : singles) {
        offsets.push_back(static_cast<std::uint32_t>(at));
        at += s.size();
    }
    for (std::uint32_t i = 0; i < announced; ++i) {
        put32(out, i < offsets.size() ? offsets[i] : offsets.front());
    }
    for (std::size_t i = 0; i < singles.size(); ++i) {
        std::vector<std::uint8_t> s = singles[i];
        // Table offsets of a collection count from the start of the file.
        const std::size_t count = (std::size_t{s[4]} << 8) | s[5];
        for (std::size_t r = 0; r < count; ++r) {
            const std::size_t field = 12 + 16 * r + 8;
            std::uint32_t value = (std::uint32_t{s[field]} << 24) |
                                  (std::uint32_t{s[field + 1]} << 16) |
                                  (std::uint32_t{s[field + 2]} << 8) | s[field + 3];
            value += offsets[i];
            s[field] = std::uint8_t(value >> 24);
            s[field + 1] = std::uint8_t(value >> 16);
            s[field + 2] = std::uint8_t(value >> 8);
            s[field + 3] = std::uint8_t(value);
        }
        out.insert(out.end(), s.begin(), s.end());
    }
    return {out.begin(), out.end()};
}

} // namespace quorvane::core::font_mapping::test_fonts
