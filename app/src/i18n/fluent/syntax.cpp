#include "app/src/i18n/fluent/syntax.hpp"

#include <unicode/utf8.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>

namespace quorvane::app::i18n::fluent {

namespace {

constexpr int max_depth = 32;

struct ParseFailure {
    std::string message;
};

// Raw pieces of a pattern before the common indentation is removed.
struct Indent {
    std::size_t newlines = 0;
    std::size_t width = 0;
};
using RawElement = std::variant<std::string, Placeable, Indent>;

bool is_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_identifier_char(char c) {
    return is_letter(c) || is_digit(c) || c == '_' || c == '-';
}

class Parser {
public:
    explicit Parser(std::string_view text)
        : text_(text) {}

    Resource parse() {
        Resource resource;
        while (!at_end()) {
            const char c = peek();
            if (c == '\n' || c == ' ' || c == '\r') {
                skip_blank_line_or_junk(resource);
                continue;
            }
            if (c == '#') {
                skip_line();
                continue;
            }
            const std::size_t start = pos_;
            const std::size_t line = line_of(start);
            if (is_letter(c) || c == '-') {
                std::optional<ParseFailure> failure;
                Entry entry = parse_entry(failure);
                if (!failure) {
                    resource.entries.push_back(std::move(entry));
                    continue;
                }
                resource.errors.push_back({line, failure->message});
                pos_ = start; // the junk runs from the entry's own line
            } else {
                resource.errors.push_back({line, "entrée illisible"});
            }
            skip_junk();
        }
        return resource;
    }

private:
    [[nodiscard]] bool at_end() const { return pos_ >= text_.size(); }
    [[nodiscard]] char peek(std::size_t ahead = 0) const {
        return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0';
    }
    [[nodiscard]] std::size_t line_of(std::size_t at) const {
        return 1 + static_cast<std::size_t>(std::count(
                       text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
    }
    // Length of a line end at `at` (1 for "\n", 2 for "\r\n", 0 otherwise).
    [[nodiscard]] std::size_t line_end_at(std::size_t at) const {
        if (at < text_.size() && text_[at] == '\n') {
            return 1;
        }
        if (at + 1 < text_.size() && text_[at] == '\r' && text_[at + 1] == '\n') {
            return 2;
        }
        return 0;
    }
    [[nodiscard]] bool at_line_end() const { return line_end_at(pos_) > 0; }

    void skip_line() {
        while (!at_end() && peek() != '\n') {
            ++pos_;
        }
        if (!at_end()) {
            ++pos_;
        }
    }
    // Junk ends before the next line that starts an entry or a comment.
    void skip_junk() {
        skip_line();
        while (!at_end() && !(is_letter(peek()) || peek() == '-' || peek() == '#')) {
            skip_line();
        }
    }
    // A line of blanks is skipped; an indented line outside any entry is junk.
    void skip_blank_line_or_junk(Resource& resource) {
        const std::size_t start = pos_;
        while (peek() == ' ') {
            ++pos_;
        }
        if (at_end()) {
            return;
        }
        if (const std::size_t n = line_end_at(pos_)) {
            pos_ += n;
            return;
        }
        resource.errors.push_back({line_of(start), "ligne indentée hors de toute entrée"});
        skip_junk();
    }
    void skip_blank_inline() {
        while (peek() == ' ') {
            ++pos_;
        }
    }
    // Spaces and line ends.
    void skip_blank() {
        for (;;) {
            if (peek() == ' ') {
                ++pos_;
            } else if (const std::size_t n = line_end_at(pos_)) {
                pos_ += n;
            } else {
                return;
            }
        }
    }

    std::optional<std::string> identifier() {
        if (!is_letter(peek())) {
            return std::nullopt;
        }
        const std::size_t start = pos_;
        while (is_identifier_char(peek())) {
            ++pos_;
        }
        return std::string(text_.substr(start, pos_ - start));
    }

    Entry parse_entry(std::optional<ParseFailure>& failure) {
        Entry entry;
        if (peek() == '-') {
            entry.is_term = true;
            ++pos_;
        }
        auto id = identifier();
        if (!id) {
            failure = ParseFailure{"identifiant attendu"};
            return entry;
        }
        entry.id = std::move(*id);
        skip_blank_inline();
        if (peek() != '=') {
            failure = ParseFailure{"« = » attendu après « " + entry.id + " »"};
            return entry;
        }
        ++pos_;
        skip_blank_inline();
        auto value = parse_pattern(0, failure);
        if (failure) {
            return entry;
        }
        if (value) {
            entry.has_value = true;
            entry.value = std::move(*value);
        }
        parse_attributes(entry, failure);
        if (failure) {
            return entry;
        }
        if (entry.is_term && !entry.has_value) {
            failure = ParseFailure{"terme sans valeur : -" + entry.id};
            return entry;
        }
        if (!entry.has_value && entry.attributes.empty()) {
            failure = ParseFailure{"message sans valeur : " + entry.id};
            return entry;
        }
        if (!at_end()) {
            if (const std::size_t n = line_end_at(pos_)) {
                pos_ += n;
            } else {
                failure = ParseFailure{"fin de ligne attendue"};
            }
        }
        return entry;
    }

    void parse_attributes(Entry& entry, std::optional<ParseFailure>& failure) {
        for (;;) {
            const std::size_t save = pos_;
            const std::size_t n = line_end_at(pos_);
            if (n == 0) {
                return;
            }
            pos_ += n;
            skip_blank();
            if (peek() != '.') {
                pos_ = save;
                return;
            }
            ++pos_;
            auto id = identifier();
            if (!id) {
                failure = ParseFailure{"nom d'attribut attendu"};
                return;
            }
            skip_blank_inline();
            if (peek() != '=') {
                failure = ParseFailure{"« = » attendu après « ." + *id + " »"};
                return;
            }
            ++pos_;
            skip_blank_inline();
            auto value = parse_pattern(0, failure);
            if (failure) {
                return;
            }
            if (!value) {
                failure = ParseFailure{"attribut sans valeur : " + *id};
                return;
            }
            entry.attributes.push_back({std::move(*id), std::move(*value)});
        }
    }

    // At a line end: whether the pattern goes on on a following line, and
    // with which indentation. Leaves the position after the indentation
    // when it does, untouched when it does not.
    std::optional<Indent> continuation() {
        const std::size_t save = pos_;
        Indent indent;
        for (;;) {
            const std::size_t n = line_end_at(pos_);
            if (n == 0) {
                break;
            }
            pos_ += n;
            ++indent.newlines;
            std::size_t spaces = 0;
            while (peek(spaces) == ' ') {
                ++spaces;
            }
            if (line_end_at(pos_ + spaces) > 0) {
                pos_ += spaces; // a blank line inside the pattern
                continue;
            }
            indent.width = spaces;
            pos_ += spaces;
            break;
        }
        const char c = peek();
        const bool goes_on = indent.newlines > 0 && indent.width > 0 && !at_end() && c != '}' &&
                             c != '[' && c != '*' && c != '.';
        if (!goes_on) {
            pos_ = save;
            return std::nullopt;
        }
        return indent;
    }

    // A pattern, or none when the text holds none here (an empty value).
    std::optional<Pattern> parse_pattern(int depth, std::optional<ParseFailure>& failure) {
        std::vector<RawElement> raw;
        bool first_line_empty = false;
        if (at_line_end() || at_end()) {
            auto indent = continuation();
            if (!indent) {
                return std::nullopt;
            }
            first_line_empty = true;
            raw.emplace_back(*indent);
        }
        for (;;) {
            const char c = peek();
            if (at_end()) {
                break;
            }
            if (c == '{') {
                auto placeable = parse_placeable(depth, failure);
                if (failure) {
                    return std::nullopt;
                }
                raw.emplace_back(std::move(*placeable));
                continue;
            }
            if (c == '}') {
                failure = ParseFailure{"accolade fermante isolée"};
                return std::nullopt;
            }
            if (at_line_end()) {
                auto indent = continuation();
                if (!indent) {
                    break;
                }
                raw.emplace_back(*indent);
                continue;
            }
            const std::size_t start = pos_;
            while (!at_end() && peek() != '{' && peek() != '}' && !at_line_end()) {
                ++pos_;
            }
            raw.emplace_back(std::string(text_.substr(start, pos_ - start)));
        }
        return finish_pattern(std::move(raw), first_line_empty);
    }

    // Removes the indentation common to the pattern's lines, joins texts and
    // drops the blanks that end the pattern.
    static Pattern finish_pattern(std::vector<RawElement> raw, bool first_line_empty) {
        std::size_t common = SIZE_MAX;
        for (const auto& e : raw) {
            if (const auto* indent = std::get_if<Indent>(&e)) {
                common = std::min(common, indent->width);
            }
        }
        Pattern pattern;
        bool first = true;
        for (auto& e : raw) {
            std::string text;
            if (auto* indent = std::get_if<Indent>(&e)) {
                const std::size_t newlines = (first && first_line_empty) ? 0 : indent->newlines;
                text = std::string(newlines, '\n') + std::string(indent->width - common, ' ');
            } else if (auto* s = std::get_if<std::string>(&e)) {
                text = std::move(*s);
            } else {
                pattern.elements.emplace_back(std::move(std::get<Placeable>(e)));
                first = false;
                continue;
            }
            first = false;
            if (!pattern.elements.empty()) {
                if (auto* last = std::get_if<std::string>(&pattern.elements.back())) {
                    *last += text;
                    continue;
                }
            }
            pattern.elements.emplace_back(std::move(text));
        }
        if (!pattern.elements.empty()) {
            if (auto* last = std::get_if<std::string>(&pattern.elements.back())) {
                while (!last->empty() &&
                       (last->back() == ' ' || last->back() == '\n' || last->back() == '\r')) {
                    last->pop_back();
                }
                if (last->empty()) {
                    pattern.elements.pop_back();
                }
            }
        }
        return pattern;
    }

    std::optional<Placeable> parse_placeable(int depth, std::optional<ParseFailure>& failure) {
        if (depth >= max_depth) {
            failure = ParseFailure{"imbrication trop profonde"};
            return std::nullopt;
        }
        ++pos_; // "{"
        skip_blank();
        auto expression = parse_inline_expression(depth + 1, failure);
        if (failure) {
            return std::nullopt;
        }
        skip_blank();
        if (peek() == '-' && peek(1) == '>') {
            pos_ += 2;
            auto select = std::make_shared<SelectExpression>();
            select->selector = std::move(*expression);
            parse_variants(*select, depth + 1, failure);
            if (failure) {
                return std::nullopt;
            }
            expression = std::move(select);
            skip_blank();
        }
        if (peek() != '}') {
            failure = ParseFailure{"« } » attendue"};
            return std::nullopt;
        }
        ++pos_;
        return Placeable{std::move(*expression)};
    }

    void parse_variants(SelectExpression& select, int depth, std::optional<ParseFailure>& failure) {
        skip_blank_inline();
        std::size_t defaults = 0;
        for (;;) {
            skip_blank();
            bool is_default = false;
            if (peek() == '*') {
                is_default = true;
                ++pos_;
            }
            if (peek() != '[') {
                if (is_default) {
                    failure = ParseFailure{"« [ » attendu après « * »"};
                    return;
                }
                break;
            }
            ++pos_;
            skip_blank();
            Variant variant;
            variant.is_default = is_default;
            if (is_digit(peek()) || peek() == '-') {
                auto number = parse_number(failure);
                if (failure) {
                    return;
                }
                variant.numeric_key = true;
                variant.key = number->source;
                variant.number = number->value;
            } else if (auto id = identifier()) {
                variant.key = std::move(*id);
            } else {
                failure = ParseFailure{"clé de variante attendue"};
                return;
            }
            skip_blank();
            if (peek() != ']') {
                failure = ParseFailure{"« ] » attendu"};
                return;
            }
            ++pos_;
            skip_blank_inline();
            auto value = parse_pattern(depth, failure);
            if (failure) {
                return;
            }
            if (!value) {
                failure = ParseFailure{"variante sans valeur : " + variant.key};
                return;
            }
            variant.value = std::move(*value);
            defaults += is_default ? 1 : 0;
            select.variants.push_back(std::move(variant));
        }
        if (select.variants.empty()) {
            failure = ParseFailure{"sélecteur sans variante"};
        } else if (defaults != 1) {
            failure = ParseFailure{"un sélecteur demande exactement une variante par défaut"};
        }
    }

    std::optional<NumberLiteral> parse_number(std::optional<ParseFailure>& failure) {
        const std::size_t start = pos_;
        if (peek() == '-') {
            ++pos_;
        }
        if (!is_digit(peek())) {
            failure = ParseFailure{"nombre attendu"};
            return std::nullopt;
        }
        while (is_digit(peek())) {
            ++pos_;
        }
        if (peek() == '.' && is_digit(peek(1))) {
            ++pos_;
            while (is_digit(peek())) {
                ++pos_;
            }
        }
        NumberLiteral number;
        number.source = std::string(text_.substr(start, pos_ - start));
        const char* begin = number.source.data();
        std::from_chars(begin, begin + number.source.size(), number.value);
        return number;
    }

    std::optional<StringLiteral> parse_string(std::optional<ParseFailure>& failure) {
        ++pos_; // opening quote
        StringLiteral literal;
        for (;;) {
            if (at_end() || at_line_end()) {
                failure = ParseFailure{"chaîne non terminée"};
                return std::nullopt;
            }
            const char c = peek();
            ++pos_;
            if (c == '"') {
                return literal;
            }
            if (c != '\\') {
                literal.value += c;
                continue;
            }
            const char e = peek();
            ++pos_;
            if (e == '\\' || e == '"') {
                literal.value += e;
            } else if (e == 'u' || e == 'U') {
                const std::size_t digits = e == 'u' ? 4 : 6;
                std::uint32_t code = 0;
                const char* begin = text_.data() + pos_;
                if (pos_ + digits > text_.size() ||
                    std::from_chars(begin, begin + digits, code, 16).ptr != begin + digits) {
                    failure = ParseFailure{"échappement Unicode illisible"};
                    return std::nullopt;
                }
                pos_ += digits;
                if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
                    code = 0xFFFD;
                }
                std::uint8_t buffer[4];
                std::int32_t length = 0;
                U8_APPEND_UNSAFE(buffer, length, code);
                literal.value.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
            } else {
                failure = ParseFailure{"échappement inconnu"};
                return std::nullopt;
            }
        }
    }

    std::optional<Expression>
    parse_inline_expression(int depth, std::optional<ParseFailure>& failure) {
        const char c = peek();
        if (c == '"') {
            auto s = parse_string(failure);
            return s ? std::optional<Expression>(std::move(*s)) : std::nullopt;
        }
        if (is_digit(c) || (c == '-' && is_digit(peek(1)))) {
            auto n = parse_number(failure);
            return n ? std::optional<Expression>(std::move(*n)) : std::nullopt;
        }
        if (c == '$') {
            ++pos_;
            auto name = identifier();
            if (!name) {
                failure = ParseFailure{"nom de variable attendu"};
                return std::nullopt;
            }
            return Expression{VariableReference{std::move(*name)}};
        }
        if (c == '{') {
            auto inner = parse_placeable(depth, failure);
            if (!inner) {
                return std::nullopt;
            }
            return Expression{std::make_shared<Placeable>(std::move(*inner))};
        }
        const bool term = c == '-';
        if (term) {
            ++pos_;
        }
        auto id = identifier();
        if (!id) {
            failure = ParseFailure{"expression attendue"};
            return std::nullopt;
        }
        std::string attribute;
        if (peek() == '.') {
            ++pos_;
            auto name = identifier();
            if (!name) {
                failure = ParseFailure{"nom d'attribut attendu"};
                return std::nullopt;
            }
            attribute = std::move(*name);
        }
        skip_blank_inline();
        if (peek() == '(') {
            failure = ParseFailure{"fonctions et arguments non pris en charge : " + *id};
            return std::nullopt;
        }
        if (term) {
            return Expression{TermReference{std::move(*id), std::move(attribute)}};
        }
        return Expression{MessageReference{std::move(*id), std::move(attribute)}};
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

} // namespace

Resource parse_resource(std::string_view text) {
    return Parser(text).parse();
}

} // namespace quorvane::app::i18n::fluent
