#include "core/src/text_edit/fonts/cmap.hpp"

#include "core/src/font_mapping/glyph_names.hpp"
#include "core/src/pdf/syntax.hpp"
#include "core/src/support/utf8.hpp"
#include "core/src/text_edit/fonts/font_cache.hpp"

#include <charconv>
#include <cmath>
#include <deque>

namespace quorvane::core::text_edit::fonts {

namespace {

bool is_delimiter(char c) {
    return pdf::is_pdf_delimiter(c) || pdf::is_pdf_whitespace(c);
}

std::optional<double> parse_number(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    const char first = text.front();
    if (!((first >= '0' && first <= '9') || first == '+' || first == '-' || first == '.')) {
        return std::nullopt;
    }
    if (first == '+') {
        text.remove_prefix(1);
        if (text.empty() || text.front() == '-' || text.front() == '+') {
            return std::nullopt;
        }
    }
    double value = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

bool is_hex(const CMapToken& t) {
    return t.kind == CMapTokenKind::HexString;
}

std::optional<std::uint32_t> cid_number(const CMapToken& t) {
    if (t.kind != CMapTokenKind::Number || !std::isfinite(t.number) || t.number < 0 ||
        t.number > 4294967295.0) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(t.number);
}

std::optional<std::string> name_text(std::string_view name) {
    return font_mapping::glyph_name_to_unicode(name, false);
}

void read_codespace(CMap& cmap, const std::vector<CMapToken>& section) {
    std::vector<const CMapToken*> hex;
    for (const CMapToken& t : section) {
        if (is_hex(t)) {
            hex.push_back(&t);
        }
    }
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        if (auto range = codespace_range_from(hex[i]->text, hex[i + 1]->text)) {
            cmap.codespace.push_back(std::move(*range));
        }
    }
}

void read_cid_chars(
    std::unordered_map<CodeKey, std::uint32_t, CodeKeyHash>& map,
    const std::vector<CMapToken>& section) {
    for (std::size_t k = 0; k + 1 < section.size(); ++k) {
        const CMapToken& code = section[k];
        if (!is_hex(code) || code.text.empty() || code.text.size() > 4) {
            continue;
        }
        if (const auto cid = cid_number(section[k + 1])) {
            map.insert_or_assign(
                CodeKey{static_cast<std::uint8_t>(code.text.size()), code_value(code.text)}, *cid);
        }
    }
}

void read_cid_ranges(std::vector<CidRange>& ranges, const std::vector<CMapToken>& section) {
    for (std::size_t k = 0; k + 2 < section.size(); ++k) {
        const CMapToken& low = section[k];
        const CMapToken& high = section[k + 1];
        if (!is_hex(low) || !is_hex(high)) {
            continue;
        }
        const auto cid = cid_number(section[k + 2]);
        if (!cid || low.text.empty() || low.text.size() > 4 || high.text.size() > 4) {
            continue;
        }
        const std::uint32_t lo = code_value(low.text);
        const std::uint32_t hi = code_value(high.text);
        if (hi < lo) {
            continue;
        }
        ranges.push_back(CidRange{static_cast<std::uint8_t>(low.text.size()), lo, hi, *cid});
    }
}

void read_bf_chars(CMap& cmap, const std::vector<CMapToken>& section) {
    std::size_t k = 0;
    while (k + 1 < section.size()) {
        const CMapToken& source = section[k];
        if (!is_hex(source)) {
            ++k;
            continue;
        }
        const CMapToken& destination = section[k + 1];
        std::optional<std::string> text;
        bool taken = true;
        if (destination.kind == CMapTokenKind::HexString) {
            text = utf16be_to_text(destination.text);
        } else if (destination.kind == CMapTokenKind::Name) {
            text = name_text(destination.text);
        } else {
            taken = false;
        }
        if (!taken) {
            ++k;
            continue;
        }
        k += 2;
        if (!text || source.text.empty() || source.text.size() > 4) {
            continue;
        }
        const auto length = static_cast<std::uint8_t>(source.text.size());
        cmap.bf_chars.insert_or_assign(CodeKey{length, code_value(source.text)}, std::move(*text));
        cmap.bf_char_lengths[length] = true;
    }
}

void read_bf_ranges(CMap& cmap, const std::vector<CMapToken>& section) {
    std::size_t j = 0;
    while (j + 2 < section.size()) {
        if (!is_hex(section[j]) || !is_hex(section[j + 1])) {
            ++j;
            continue;
        }
        const CMapToken& target = section[j + 2];
        std::optional<BfTarget> value;
        std::size_t next = j + 3;
        if (target.kind == CMapTokenKind::ArrayStart) {
            std::vector<std::string> texts;
            std::size_t e = j + 3;
            for (; e < section.size() && section[e].kind != CMapTokenKind::ArrayEnd; ++e) {
                if (section[e].kind == CMapTokenKind::HexString) {
                    texts.push_back(utf16be_to_text(section[e].text));
                } else if (section[e].kind == CMapTokenKind::Name) {
                    texts.push_back(name_text(section[e].text).value_or(std::string()));
                }
            }
            next = e < section.size() ? e + 1 : e;
            value = BfTarget{std::move(texts)};
        } else if (target.kind == CMapTokenKind::HexString) {
            value = BfTarget{utf16be_to_text(target.text)};
        } else if (target.kind == CMapTokenKind::Name) {
            if (auto text = name_text(target.text)) {
                value = BfTarget{std::move(*text)};
            }
        } else {
            ++j;
            continue;
        }
        if (value) {
            if (auto range =
                    bf_range_from(section[j].text, section[j + 1].text, std::move(*value))) {
                cmap.bf_ranges.push_back(std::move(*range));
            }
        }
        j = next;
    }
}

void handle_keyword(
    CMap& cmap, std::string_view keyword, const std::deque<CMapToken>& window, CMapCursor& cursor) {
    if (keyword == "def") {
        if (window.size() >= 2) {
            const CMapToken& key = window[window.size() - 2];
            const CMapToken& value = window.back();
            if (key.kind == CMapTokenKind::Name && key.text == "CMapName" &&
                value.kind == CMapTokenKind::Name) {
                cmap.name = value.text;
            } else if (
                key.kind == CMapTokenKind::Name && key.text == "WMode" &&
                value.kind == CMapTokenKind::Number) {
                cmap.vertical = value.number == 1;
            }
        }
    } else if (keyword == "usecmap") {
        if (!window.empty() && window.back().kind == CMapTokenKind::Name) {
            cmap.use_cmap = window.back().text;
        }
    } else if (keyword == "begincodespacerange") {
        read_codespace(cmap, read_cmap_section(cursor));
    } else if (keyword == "begincidchar") {
        read_cid_chars(cmap.cid_chars, read_cmap_section(cursor));
    } else if (keyword == "beginnotdefchar") {
        read_cid_chars(cmap.notdef_chars, read_cmap_section(cursor));
    } else if (keyword == "begincidrange") {
        read_cid_ranges(cmap.cid_ranges, read_cmap_section(cursor));
    } else if (keyword == "beginnotdefrange") {
        read_cid_ranges(cmap.notdef_ranges, read_cmap_section(cursor));
    } else if (keyword == "beginbfchar") {
        read_bf_chars(cmap, read_cmap_section(cursor));
    } else if (keyword == "beginbfrange") {
        read_bf_ranges(cmap, read_cmap_section(cursor));
    }
}

// The text with its last character advanced by `offset`.
std::string advance_last_character(const std::string& text, std::uint32_t offset) {
    if (text.empty()) {
        return text;
    }
    std::size_t start = text.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0U) == 0x80U) {
        --start;
    }
    const auto last = first_character(std::string_view(text).substr(start));
    const std::uint64_t sum =
        std::uint64_t{static_cast<std::uint32_t>(last.value_or(0xFFFD))} + offset;
    std::string out = text.substr(0, start);
    const bool valid = sum <= 0x10FFFF && !(sum >= 0xD800 && sum <= 0xDFFF);
    support::append_utf8(out, valid ? static_cast<char32_t>(sum) : U'\uFFFD');
    return out;
}

std::optional<std::string> range_text(const BfRange& range, std::uint32_t code) {
    const std::uint32_t offset = code - range.low;
    if (const auto* one = std::get_if<std::string>(&range.target)) {
        return advance_last_character(*one, offset);
    }
    const auto& list = std::get<std::vector<std::string>>(range.target);
    if (offset >= list.size()) {
        return std::nullopt;
    }
    return list[offset];
}

} // namespace

std::uint32_t code_value(std::string_view bytes) {
    std::uint32_t value = 0;
    for (const char c : bytes.substr(0, 4)) {
        value = (value << 8U) | static_cast<unsigned char>(c);
    }
    return value;
}

std::optional<CMapToken> next_cmap_token(CMapCursor& cursor) {
    const std::string_view data = cursor.data;
    std::size_t& pos = cursor.pos;
    while (pos < data.size()) {
        const char c = data[pos];
        if (pdf::is_pdf_whitespace(c) || c == ')' || c == '{' || c == '}') {
            ++pos;
            continue;
        }
        if (c == '%') {
            while (pos < data.size() && data[pos] != '\n' && data[pos] != '\r') {
                ++pos;
            }
            continue;
        }
        if (c == '>') {
            if (pos + 1 < data.size() && data[pos + 1] == '>') {
                pos += 2;
                return CMapToken{CMapTokenKind::DictEnd, {}, 0};
            }
            ++pos;
            continue;
        }
        break;
    }
    if (pos >= data.size()) {
        return std::nullopt;
    }
    const char c = data[pos];
    if (c == '(') {
        auto decoded = pdf::read_pdf_literal_string(data, pos + 1, pdf::LineEnds::AsLineFeed);
        pos = std::max(decoded.end, pos + 1);
        return CMapToken{CMapTokenKind::LiteralString, std::move(decoded.bytes), 0};
    }
    if (c == '<') {
        if (pos + 1 < data.size() && data[pos + 1] == '<') {
            pos += 2;
            return CMapToken{CMapTokenKind::DictStart, {}, 0};
        }
        auto decoded = pdf::read_pdf_hex_string(data, pos + 1, pdf::HexJunk::Skip);
        pos = std::max(decoded.end, pos + 1);
        return CMapToken{CMapTokenKind::HexString, std::move(decoded.bytes), 0};
    }
    if (c == '[') {
        ++pos;
        return CMapToken{CMapTokenKind::ArrayStart, {}, 0};
    }
    if (c == ']') {
        ++pos;
        return CMapToken{CMapTokenKind::ArrayEnd, {}, 0};
    }
    if (c == '/') {
        pdf::ReadBytes name = pdf::read_pdf_name(data, pos + 1);
        pos = name.end;
        return CMapToken{CMapTokenKind::Name, support::utf8_lossy(name.bytes), 0};
    }
    const std::size_t start = pos;
    while (pos < data.size() && !is_delimiter(data[pos])) {
        ++pos;
    }
    const std::string_view regular = data.substr(start, pos - start);
    if (const auto number = parse_number(regular)) {
        return CMapToken{CMapTokenKind::Number, {}, *number};
    }
    return CMapToken{CMapTokenKind::Keyword, support::utf8_lossy(regular), 0};
}

std::vector<CMapToken> read_cmap_section(CMapCursor& cursor) {
    std::vector<CMapToken> tokens;
    while (auto token = next_cmap_token(cursor)) {
        if (token->kind == CMapTokenKind::Keyword && token->text.size() >= 3 &&
            token->text.starts_with("end")) {
            break;
        }
        tokens.push_back(std::move(*token));
    }
    return tokens;
}

CMap parse_cmap_stream(std::string_view bytes) {
    CMap cmap;
    CMapCursor cursor{bytes, 0};
    std::deque<CMapToken> window;
    while (auto token = next_cmap_token(cursor)) {
        if (token->kind == CMapTokenKind::Keyword && token->text.size() >= 3 &&
            token->text.size() <= 19) {
            handle_keyword(cmap, token->text, window, cursor);
            window.clear();
            continue;
        }
        window.push_back(std::move(*token));
        if (window.size() > 4) {
            window.pop_front();
        }
    }
    return cmap;
}

std::optional<CodespaceRange> codespace_range_from(std::string_view low, std::string_view high) {
    if (low.size() != high.size() || low.empty() || low.size() > 4) {
        return std::nullopt;
    }
    return CodespaceRange{std::string(low), std::string(high)};
}

std::optional<BfRange> bf_range_from(std::string_view low, std::string_view high, BfTarget target) {
    if (low.empty() || low.size() > 4 || high.size() > 4) {
        return std::nullopt;
    }
    // Bounds of different lengths are compared by value (an empty high
    // bound reads as 0).
    const std::uint32_t lo = code_value(low);
    const std::uint32_t hi = code_value(high);
    if (hi < lo) {
        return std::nullopt;
    }
    return BfRange{std::move(target), static_cast<std::uint8_t>(low.size()), lo, hi};
}

std::vector<CodespaceRange>
codespace_ranges_from_pairs(const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::vector<CodespaceRange> ranges;
    for (const auto& [low, high] : pairs) {
        if (auto range = codespace_range_from(low, high)) {
            ranges.push_back(std::move(*range));
        }
    }
    return ranges;
}

std::string utf16be_to_text(std::string_view bytes) {
    std::string out;
    if (bytes.size() == 1) {
        support::append_utf8(out, static_cast<char32_t>(static_cast<unsigned char>(bytes[0])));
        return out;
    }
    std::vector<std::uint16_t> units;
    units.reserve(bytes.size() / 2 + 1);
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        const auto hi = static_cast<unsigned char>(bytes[i]);
        const auto lo = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0U;
        units.push_back(static_cast<std::uint16_t>((hi << 8U) | lo));
    }
    for (std::size_t i = 0; i < units.size(); ++i) {
        const std::uint16_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            const char32_t cp = 0x10000 + ((char32_t{u} - 0xD800) << 10U) + (units[i + 1] - 0xDC00);
            support::append_utf8(out, cp);
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            support::append_utf8(out, U'\uFFFD');
        } else {
            support::append_utf8(out, char32_t{u});
        }
    }
    return out;
}

bool cmap_has_bf_entries(const CMap& cmap) {
    return !cmap.bf_chars.empty() || !cmap.bf_ranges.empty();
}

std::optional<std::string>
cmap_text_for_code(const CMap& cmap, std::uint32_t code, std::size_t length) {
    const auto n = static_cast<std::uint8_t>(std::min<std::size_t>(length, 4));
    if (const auto found = cmap.bf_chars.find(CodeKey{n, code}); found != cmap.bf_chars.end()) {
        return found->second;
    }
    if (!cmap.bf_chars.empty() && !cmap.bf_char_lengths[n]) {
        for (std::uint8_t l = 1; l <= 4; ++l) {
            const bool fits = l == 4 || code < (std::uint64_t{1} << (8U * l));
            if (!fits || !cmap.bf_char_lengths[l]) {
                continue;
            }
            if (const auto found = cmap.bf_chars.find(CodeKey{l, code});
                found != cmap.bf_chars.end()) {
                return found->second;
            }
        }
    }
    for (const BfRange& range : cmap.bf_ranges) {
        if (range.code_len == n && range.low <= code && code <= range.high) {
            return range_text(range, code);
        }
    }
    for (const BfRange& range : cmap.bf_ranges) {
        if (range.low <= code && code <= range.high) {
            return range_text(range, code);
        }
    }
    return std::nullopt;
}

} // namespace quorvane::core::text_edit::fonts
