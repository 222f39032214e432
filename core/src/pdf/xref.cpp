#include "core/src/pdf/xref.hpp"

#include <fmt/format.h>

#include <limits>
#include <set>
#include <utility>

namespace quorvane::core::pdf {

namespace {

bool is_keyword(const Token& t, std::string_view word) {
    return t.kind == TokenKind::Keyword && t.text == word;
}

// One section's entries in file order, before merging.
struct Section {
    std::vector<std::pair<std::uint32_t, XrefEntry>> entries{};
    Dictionary trailer{};
    bool is_stream = false;
};

struct Reader {
    std::span<const std::uint8_t> bytes;
    const Limits& limits;
    detail::DecodeBudget& budget;
    const detail::EndstreamIndex* endstreams;
    detail::ParseBudget* work;

    std::expected<Section, ObjectError> section(std::uint64_t offset) {
        if (offset >= bytes.size()) {
            return std::unexpected(parse_error_at("cross-reference offset beyond the end of the file",
                                                  static_cast<std::size_t>(offset)));
        }
        const auto at = static_cast<std::size_t>(offset);
        Lexer lexer(bytes, at);
        auto first = lexer.peek();
        if (first && is_keyword(*first, "xref")) {
            (void)lexer.next();
            auto t = table(lexer);
            if (work != nullptr) {
                work->charge(lexer.position() - at);
            }
            return t;
        }
        return stream(at);
    }

    // Subsections "first count" of 20-byte entries, then "trailer" and its dictionary.
    std::expected<Section, ObjectError> table(Lexer& lexer) {
        Section s;
        for (;;) {
            auto t = lexer.next();
            if (!t) {
                return std::unexpected(t.error());
            }
            if (is_keyword(*t, "trailer")) {
                break;
            }
            auto count = lexer.next();
            if (t->kind != TokenKind::Integer || !count || count->kind != TokenKind::Integer ||
                t->integer < 0 || count->integer < 0) {
                return std::unexpected(parse_error_at("invalid cross-reference subsection", t->offset));
            }
            auto read = subsection(lexer, t->integer, count->integer, s);
            if (!read) {
                return std::unexpected(read.error());
            }
        }
        auto trailer = parse_direct_object(lexer, limits);
        if (!trailer) {
            return std::unexpected(trailer.error());
        }
        auto* dict = std::get_if<Dictionary>(&trailer->value);
        if (dict == nullptr) {
            return std::unexpected(parse_error_at("trailer is not a dictionary", lexer.position()));
        }
        s.trailer = std::move(*dict);
        return s;
    }

    std::expected<void, ObjectError>
    subsection(Lexer& lexer, std::int64_t first, std::int64_t count, Section& s) {
        for (std::int64_t i = 0; i < count; ++i) {
            auto offset = lexer.peek();
            if (offset && is_keyword(*offset, "trailer")) {
                return {}; // the count was overstated: the trailer ends the table
            }
            offset = lexer.next();
            auto generation = lexer.next();
            auto kind = lexer.next();
            if (!offset || !generation || !kind || offset->kind != TokenKind::Integer ||
                generation->kind != TokenKind::Integer || kind->kind != TokenKind::Keyword ||
                (kind->text != "n" && kind->text != "f") || offset->integer < 0 ||
                generation->integer < 0) {
                const std::size_t at = offset ? offset->offset : lexer.position();
                return std::unexpected(parse_error_at("invalid cross-reference entry", at));
            }
            // Some writers number the first subsection from 1 while starting it
            // with object 0's free entry.
            if (i == 0 && first == 1 && kind->text == "f" && generation->integer == 65535 &&
                offset->integer == 0) {
                first = 0;
            }
            const std::int64_t number = first + i;
            if (number > static_cast<std::int64_t>(limits.max_object_number)) {
                continue; // ignored, as the recovery scan ignores it
            }
            if (!detail::acceptable_number(number, limits)) {
                continue;
            }
            XrefEntry e;
            if (kind->text == "n" && offset->integer > 0 && generation->integer <= 65535) {
                e.type = XrefEntryType::InFile;
                e.offset = static_cast<std::uint64_t>(offset->integer);
                e.generation = static_cast<std::uint16_t>(generation->integer);
            }
            s.entries.emplace_back(static_cast<std::uint32_t>(number), e);
        }
        return {};
    }

    std::expected<Section, ObjectError> stream(std::size_t at) {
        auto object = detail::parse_indirect_object(bytes, at, limits, {}, endstreams, work);
        if (!object) {
            return std::unexpected(object.error());
        }
        auto* st = std::get_if<Stream>(&object->object.value);
        if (st == nullptr || !st->dict.has("W")) {
            return std::unexpected(parse_error_at("expected a cross-reference table or stream", at));
        }
        Section s;
        s.is_stream = true;
        auto read = stream_entries(*st, at, s);
        if (!read) {
            return std::unexpected(read.error());
        }
        s.trailer = std::move(st->dict);
        return s;
    }

    std::expected<void, ObjectError> stream_entries(const Stream& st, std::size_t at, Section& s) {
        std::size_t widths[3] = {0, 0, 0};
        const Object* w = st.dict.get("W");
        auto w_array = w->as_array();
        if (!w_array || (*w_array)->items.size() < 3) {
            return std::unexpected(parse_error_at("invalid /W in cross-reference stream", at));
        }
        std::size_t entry_size = 0;
        for (std::size_t i = 0; i < 3; ++i) {
            auto v = (*w_array)->items[i].as_integer();
            if (!v || *v < 0 || static_cast<std::uint64_t>(*v) > limits.max_xref_field_bytes) {
                return std::unexpected(parse_error_at("invalid /W in cross-reference stream", at));
            }
            widths[i] = static_cast<std::size_t>(*v);
            entry_size += widths[i];
        }
        if (entry_size == 0) {
            return std::unexpected(parse_error_at("invalid /W in cross-reference stream", at));
        }
        std::vector<std::pair<std::int64_t, std::int64_t>> ranges;
        if (const Object* index = st.dict.get("Index")) {
            auto items = index->as_array();
            if (!items || (*items)->items.size() % 2 != 0) {
                return std::unexpected(parse_error_at("invalid /Index in cross-reference stream", at));
            }
            for (std::size_t i = 0; i + 1 < (*items)->items.size(); i += 2) {
                auto first = (*items)->items[i].as_integer();
                auto count = (*items)->items[i + 1].as_integer();
                if (!first || !count || *first < 0 || *count < 0) {
                    return std::unexpected(
                        parse_error_at("invalid /Index in cross-reference stream", at));
                }
                ranges.emplace_back(*first, *count);
            }
        } else {
            const Object* size = st.dict.get("Size");
            auto n = size != nullptr ? size->as_integer() : std::expected<std::int64_t, ObjectError>{0};
            if (!n || *n < 0) {
                return std::unexpected(parse_error_at("invalid /Size in cross-reference stream", at));
            }
            ranges.emplace_back(0, *n);
        }
        auto data = detail::decode_structure_stream(st, limits, budget);
        if (!data) {
            return std::unexpected(data.error());
        }
        std::size_t pos = 0;
        for (const auto& [first, count] : ranges) {
            for (std::int64_t i = 0; i < count; ++i) {
                if (data->size() - pos < entry_size) {
                    return {}; // fewer entries than announced: keep those present
                }
                std::uint64_t fields[3] = {0, 0, 0};
                for (std::size_t f = 0; f < 3; ++f) {
                    for (std::size_t b = 0; b < widths[f]; ++b) {
                        fields[f] = (fields[f] << 8) | static_cast<std::uint8_t>((*data)[pos++]);
                    }
                }
                const std::int64_t number = first + i;
                if (number > static_cast<std::int64_t>(limits.max_object_number)) {
                    continue; // ignored, as the recovery scan ignores it
                }
                add_stream_entry(number, widths[0] == 0 ? 1 : fields[0], fields, widths, s);
            }
        }
        return {};
    }

    void add_stream_entry(std::int64_t number,
                          std::uint64_t type,
                          const std::uint64_t (&fields)[3],
                          const std::size_t (&widths)[3],
                          Section& s) const {
        if (!detail::acceptable_number(number, limits)) {
            return;
        }
        XrefEntry e;
        if (type == 1) {
            const std::uint64_t generation = widths[2] == 0 ? 0 : fields[2];
            if (fields[1] == 0 || generation > std::numeric_limits<std::uint16_t>::max()) {
                return;
            }
            e.type = XrefEntryType::InFile;
            e.offset = fields[1];
            e.generation = static_cast<std::uint16_t>(generation);
        } else if (type == 2) {
            if (!detail::acceptable_number(static_cast<std::int64_t>(std::min<std::uint64_t>(
                                               fields[1], std::numeric_limits<std::int64_t>::max())),
                                           limits) ||
                fields[2] > std::numeric_limits<std::uint32_t>::max()) {
                return;
            }
            e.type = XrefEntryType::InObjectStream;
            e.compressed = CompressedRef{
                .stream_number = static_cast<std::uint32_t>(fields[1]),
                .index = static_cast<std::uint32_t>(fields[2])};
        } else if (type != 0) {
            return; // unknown entry types are read as null references: no entry
        }
        s.entries.emplace_back(static_cast<std::uint32_t>(number), e);
    }
};

std::optional<std::uint64_t> offset_entry(const Dictionary& trailer, std::string_view key) {
    const Object* v = trailer.get(key);
    if (v == nullptr) {
        return std::nullopt;
    }
    auto n = v->as_integer();
    if (!n || *n < 0) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(*n);
}

// Entries of section `index`: the newest entry of a number wins, except that
// a section's /XRefStm entries replace the free entries of its own table
// (hybrid files list their compressed objects as free in the table).
void merge(XrefTable& table,
           std::map<std::uint32_t, std::size_t>& owner,
           std::size_t index,
           const Section& s,
           bool from_xref_stm) {
    for (const auto& [number, entry] : s.entries) {
        const auto it = table.entries.find(number);
        if (it == table.entries.end()) {
            table.entries.emplace(number, entry);
            owner[number] = index;
        } else if (from_xref_stm && owner[number] == index && it->second.type == XrefEntryType::Free) {
            it->second = entry;
        }
    }
}

} // namespace

std::optional<std::uint64_t> find_startxref(std::span<const std::uint8_t> bytes) {
    const auto* chars = reinterpret_cast<const char*>(bytes.data());
    const std::string_view text(chars, bytes.size());
    const auto at = text.rfind("startxref");
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    Lexer lexer(bytes, at + 9);
    auto t = lexer.next();
    if (!t || t->kind != TokenKind::Integer || t->integer < 0) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(t->integer);
}

std::expected<XrefTable, ObjectError> read_xref(
    std::span<const std::uint8_t> bytes,
    std::uint64_t offset,
    const Limits& limits,
    detail::DecodeBudget& budget,
    const detail::EndstreamIndex* endstreams,
    detail::ParseBudget* work) {
    Reader reader{bytes, limits, budget, endstreams, work};
    XrefTable table;
    std::map<std::uint32_t, std::size_t> owner;
    std::set<std::uint64_t> visited;
    std::optional<std::uint64_t> next = offset;
    while (next) {
        if (!visited.insert(*next).second) {
            table.warnings.push_back(fmt::format("cross-reference /Prev loop at offset {}", *next));
            break;
        }
        if (table.sections >= limits.max_xref_sections) {
            table.warnings.push_back(
                fmt::format("more than {} cross-reference sections", limits.max_xref_sections));
            break;
        }
        auto s = reader.section(*next);
        if (!s) {
            return std::unexpected(s.error());
        }
        const std::size_t index = table.sections++;
        if (index == 0) {
            table.trailer = s->trailer;
            table.form = s->is_stream ? XrefForm::Stream : XrefForm::Table;
        }
        merge(table, owner, index, *s, false);
        if (!s->is_stream) {
            if (const auto stm = offset_entry(s->trailer, "XRefStm"); stm && visited.insert(*stm).second) {
                auto hybrid = reader.section(*stm);
                if (!hybrid || !hybrid->is_stream) {
                    return std::unexpected(
                        hybrid ? parse_error_at("/XRefStm is not a cross-reference stream",
                                                static_cast<std::size_t>(*stm))
                               : hybrid.error());
                }
                merge(table, owner, index, *hybrid, true);
            }
        }
        next = offset_entry(s->trailer, "Prev");
    }
    return table;
}

} // namespace quorvane::core::pdf
