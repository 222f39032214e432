#include "core/src/metadata/xmp_dates.hpp"

#include <algorithm>
#include <cstddef>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace quorvane::core::metadata {

namespace {

struct Range {
    std::size_t begin = 0;
    std::size_t end = 0;
};

struct Attribute {
    std::string_view name;
    Range value; // between the quotes
};

struct Tag {
    enum class Kind { Start, Empty, End } kind = Kind::Start;
    std::string_view name;
    std::vector<Attribute> attributes;
    std::size_t begin = 0; // offset of '<'
    std::size_t end = 0;   // offset after '>'
};

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool is_name_char(char c) {
    return !is_space(c) && c != '>' && c != '/' && c != '=' && c != '<' && c != '"' && c != '\'';
}

std::pair<std::string_view, std::string_view> split_name(std::string_view name) {
    const std::size_t colon = name.find(':');
    if (colon == std::string_view::npos) {
        return {std::string_view(), name};
    }
    return {name.substr(0, colon), name.substr(colon + 1)};
}

// The namespace declarations in scope, innermost last; "" is the default.
class Scopes {
public:
    void push(const Tag& tag, std::string_view text) {
        std::map<std::string, std::string, std::less<>> declared;
        for (const Attribute& a : tag.attributes) {
            const std::string_view value = text.substr(a.value.begin, a.value.end - a.value.begin);
            if (a.name == "xmlns") {
                declared[""] = std::string(value);
            } else if (a.name.starts_with("xmlns:")) {
                declared[std::string(a.name.substr(6))] = std::string(value);
            }
        }
        scopes_.push_back(std::move(declared));
    }
    void pop() {
        if (!scopes_.empty()) {
            scopes_.pop_back();
        }
    }
    [[nodiscard]] std::optional<std::string_view> resolve(std::string_view prefix) const {
        for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it) {
            if (const auto found = it->find(prefix); found != it->end()) {
                return std::string_view(found->second);
            }
        }
        return std::nullopt;
    }

private:
    std::vector<std::map<std::string, std::string, std::less<>>> scopes_;
};

bool is_date_name(const Scopes& scopes, std::string_view name, bool attribute) {
    const auto [prefix, local] = split_name(name);
    if (local != "ModifyDate" && local != "MetadataDate") {
        return false;
    }
    if (attribute && prefix.empty()) {
        return false;
    }
    const std::optional<std::string_view> uri = scopes.resolve(prefix);
    if (uri) {
        return *uri == xmp_basic_namespace;
    }
    return prefix == "xmp" || prefix == "xap";
}

// Reads the tag whose '<' is at `at`; an error text when it is malformed.
std::expected<Tag, std::string> read_tag(std::string_view text, std::size_t at) {
    Tag tag;
    tag.begin = at;
    std::size_t pos = at + 1;
    if (pos < text.size() && text[pos] == '/') {
        tag.kind = Tag::Kind::End;
        ++pos;
    }
    const std::size_t name_begin = pos;
    while (pos < text.size() && is_name_char(text[pos])) {
        ++pos;
    }
    if (pos == name_begin) {
        return std::unexpected("nom de balise manquant à l'octet " + std::to_string(at));
    }
    tag.name = text.substr(name_begin, pos - name_begin);
    for (;;) {
        while (pos < text.size() && is_space(text[pos])) {
            ++pos;
        }
        if (pos >= text.size()) {
            return std::unexpected("balise non fermée à l'octet " + std::to_string(at));
        }
        if (text[pos] == '>') {
            tag.end = pos + 1;
            return tag;
        }
        if (text[pos] == '/' && tag.kind == Tag::Kind::Start && pos + 1 < text.size() &&
            text[pos + 1] == '>') {
            tag.kind = Tag::Kind::Empty;
            tag.end = pos + 2;
            return tag;
        }
        if (tag.kind == Tag::Kind::End) {
            return std::unexpected("balise de fin mal formée à l'octet " + std::to_string(at));
        }
        const std::size_t attr_begin = pos;
        while (pos < text.size() && is_name_char(text[pos])) {
            ++pos;
        }
        const std::string_view name = text.substr(attr_begin, pos - attr_begin);
        while (pos < text.size() && is_space(text[pos])) {
            ++pos;
        }
        if (name.empty() || pos >= text.size() || text[pos] != '=') {
            return std::unexpected("attribut mal formé à l'octet " + std::to_string(attr_begin));
        }
        ++pos;
        while (pos < text.size() && is_space(text[pos])) {
            ++pos;
        }
        if (pos >= text.size() || (text[pos] != '"' && text[pos] != '\'')) {
            return std::unexpected("valeur d'attribut sans guillemets à l'octet " +
                                   std::to_string(pos));
        }
        const char quote = text[pos];
        const std::size_t close = text.find(quote, pos + 1);
        if (close == std::string_view::npos) {
            return std::unexpected("valeur d'attribut non fermée à l'octet " + std::to_string(pos));
        }
        tag.attributes.push_back(Attribute{name, Range{pos + 1, close}});
        pos = close + 1;
    }
}

// Where the markup that starts at `at` and is not a tag (comment, CDATA,
// processing instruction, declaration) ends, or none when it is a tag.
std::optional<std::size_t> skip_other_markup(std::string_view text, std::size_t at) {
    const std::string_view rest = text.substr(at);
    const auto past = [&](std::string_view close) -> std::size_t {
        const std::size_t found = text.find(close, at);
        return found == std::string_view::npos ? text.size() : found + close.size();
    };
    if (rest.starts_with("<!--")) {
        return past("-->");
    }
    if (rest.starts_with("<![CDATA[")) {
        return past("]]>");
    }
    if (rest.starts_with("<?")) {
        return past("?>");
    }
    if (rest.starts_with("<!")) {
        // A declaration, with an internal subset in brackets.
        int depth = 0;
        for (std::size_t pos = at + 2; pos < text.size(); ++pos) {
            if (text[pos] == '[') {
                ++depth;
            } else if (text[pos] == ']') {
                --depth;
            } else if (text[pos] == '>' && depth <= 0) {
                return pos + 1;
            }
        }
        return text.size();
    }
    return std::nullopt;
}

// The byte ranges of every date value of the packet.
std::expected<std::vector<Range>, std::string> date_ranges(std::string_view text) {
    enum class DateState { None, Clean, Spoiled };
    std::vector<Range> ranges;
    std::vector<std::string_view> open; // element names, for matching end tags
    Scopes scopes;
    DateState state = DateState::None;
    std::size_t date_depth = 0;
    std::size_t content_begin = 0;
    std::size_t pos = 0;
    while ((pos = text.find('<', pos)) != std::string_view::npos) {
        if (const auto skipped = skip_other_markup(text, pos)) {
            pos = *skipped;
            continue;
        }
        auto tag = read_tag(text, pos);
        if (!tag) {
            return std::unexpected(std::move(tag.error()));
        }
        pos = tag->end;
        if (tag->kind == Tag::Kind::End) {
            if (open.empty() || open.back() != tag->name) {
                return std::unexpected(
                    "balise de fin </" + std::string(tag->name) + "> sans début correspondant");
            }
            if (state != DateState::None && open.size() == date_depth) {
                if (state == DateState::Clean) {
                    ranges.push_back(Range{content_begin, tag->begin});
                }
                state = DateState::None;
            }
            open.pop_back();
            scopes.pop();
            continue;
        }
        scopes.push(*tag, text);
        for (const Attribute& a : tag->attributes) {
            if (is_date_name(scopes, a.name, true)) {
                ranges.push_back(a.value);
            }
        }
        if (tag->kind == Tag::Kind::Empty) {
            if (state != DateState::None) {
                state = DateState::Spoiled;
            }
            scopes.pop();
            continue;
        }
        open.push_back(tag->name);
        if (state == DateState::None && is_date_name(scopes, tag->name, false)) {
            state = DateState::Clean;
            date_depth = open.size();
            content_begin = tag->end;
        } else if (state != DateState::None) {
            state = DateState::Spoiled;
        }
    }
    return ranges;
}

// Keeps the packet's length through the spaces that pad it before its
// closing processing instruction, where they are enough.
std::string keep_padding(std::string text, std::size_t old_length) {
    const std::size_t end_pi = text.rfind("<?xpacket end");
    if (end_pi == std::string::npos || text.size() == old_length) {
        return text;
    }
    std::size_t run_begin = end_pi;
    while (run_begin > 0 && is_space(text[run_begin - 1])) {
        --run_begin;
    }
    const std::string_view run = std::string_view(text).substr(run_begin, end_pi - run_begin);
    const auto spaces = static_cast<std::size_t>(std::ranges::count(run, ' '));
    if (spaces == 0) {
        return text;
    }
    if (text.size() > old_length) {
        std::size_t to_drop = text.size() - old_length;
        if (spaces < to_drop) {
            return text;
        }
        std::string rebuilt;
        for (const char c : run) {
            if (c == ' ' && to_drop > 0) {
                --to_drop;
                continue;
            }
            rebuilt.push_back(c);
        }
        return text.replace(run_begin, run.size(), rebuilt);
    }
    const std::size_t first_space = run_begin + run.find(' ');
    return text.insert(first_space, old_length - text.size(), ' ');
}

} // namespace

std::expected<std::string, std::string>
update_xmp_dates(std::string_view packet, std::string_view date) {
    auto ranges = date_ranges(packet);
    if (!ranges) {
        return std::unexpected(std::move(ranges.error()));
    }
    std::ranges::stable_sort(*ranges, {}, &Range::begin);
    std::string out;
    out.reserve(packet.size());
    std::size_t copied = 0;
    for (const Range& r : *ranges) {
        out.append(packet.substr(copied, r.begin - copied));
        out.append(date);
        copied = r.end;
    }
    out.append(packet.substr(copied));
    return keep_padding(std::move(out), packet.size());
}

bool is_valid_utf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 0;
        char32_t value = 0;
        if (b < 0x80) {
            ++i;
            continue;
        }
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
            value = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            value = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            value = b & 0x07;
        } else {
            return false;
        }
        if (i + length > bytes.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto c = static_cast<unsigned char>(bytes[i + k]);
            if ((c & 0xC0) != 0x80) {
                return false;
            }
            value = (value << 6) | (c & 0x3F);
        }
        const bool overlong = (length == 3 && value < 0x800) || (length == 4 && value < 0x10000);
        if (overlong || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

} // namespace quorvane::core::metadata
