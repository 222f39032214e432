// The Fluent translation format as the program's message files use it:
// messages and terms, multi-line patterns, placeables holding string and
// number literals, variables, message and term references, nested
// placeables and select expressions with a default variant. Attributes are
// read and kept; functions (NUMBER(), DATETIME()) are not part of the
// program's files and are reported as syntax errors.
//
// The parser takes untrusted text: it never throws, bounds its recursion,
// and skips an entry it cannot read up to the next line that starts an
// entry, keeping every entry that did parse.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quorvane::app::i18n::fluent {

struct Pattern;
struct SelectExpression;

struct StringLiteral {
    std::string value{}; // escapes decoded
};
struct NumberLiteral {
    std::string source{}; // as written: "-1.50"
    double value = 0;
};
struct VariableReference {
    std::string name{};
};
struct MessageReference {
    std::string id{};
    std::string attribute{}; // empty: the value
};
struct TermReference {
    std::string id{}; // without the leading "-"
    std::string attribute{};
};
struct Placeable;

using Expression = std::variant<
    StringLiteral,
    NumberLiteral,
    VariableReference,
    MessageReference,
    TermReference,
    std::shared_ptr<Placeable>,
    std::shared_ptr<SelectExpression>>;

struct Placeable {
    Expression expression{};
};

using PatternElement = std::variant<std::string, Placeable>;

struct Pattern {
    std::vector<PatternElement> elements{};
};

struct Variant {
    // An identifier key ("one", "other") or a number key ("0").
    bool numeric_key = false;
    std::string key{};
    double number = 0;
    Pattern value{};
    bool is_default = false;
};

struct SelectExpression {
    Expression selector{};
    std::vector<Variant> variants{};
};

struct Attribute {
    std::string id{};
    Pattern value{};
};

struct Entry {
    bool is_term = false;
    std::string id{}; // without the leading "-" of a term
    bool has_value = false;
    Pattern value{};
    std::vector<Attribute> attributes{};
};

struct SyntaxError {
    std::size_t line = 0; // 1-based line where the unreadable entry began
    std::string message{};
};

struct Resource {
    std::vector<Entry> entries{};
    std::vector<SyntaxError> errors{};
};

// Reads a whole resource. Lines may end with "\n" or "\r\n".
Resource parse_resource(std::string_view text);

} // namespace quorvane::app::i18n::fluent
