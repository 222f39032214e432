// A set of Fluent messages in one language and the formatting of a message
// with named arguments: variables, message and term references, selectors
// (exact key first, then the number's plural category in the bundle's
// language, then the default variant). A placeable that cannot be resolved
// is written as its own source ("{$name}", "{id}") and reported; formatting
// never fails and never recurses without bound.
#pragma once

#include "app/src/i18n/fluent/syntax.hpp"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quorvane::app::i18n::fluent {

// An argument value: a number or a text.
using Value = std::variant<double, std::string>;

struct Arg {
    std::string name{};
    Value value{};
};

enum class PluralCategory : unsigned char { Zero, One, Two, Few, Many, Other };

// The cardinal plural category of the number written `decimal` (plain
// decimal form, "-1.50" keeps its visible fraction digits) in the language
// `code` ("fr", "en", "de", "es", "it"; any other code uses the English rule).
PluralCategory plural_category(std::string_view code, std::string_view decimal);

// Writes a number for display (the bundle's number formatter).
using NumberFormatter = std::function<std::string(double)>;

class Bundle {
public:
    Bundle(std::string locale, NumberFormatter formatter);

    // Adds the resource's entries; an id defined earlier keeps its first
    // definition and is listed in the result.
    std::vector<std::string> add_resource(Resource resource);

    [[nodiscard]] bool has_message(std::string_view id) const;
    [[nodiscard]] const std::string& locale() const { return locale_; }

    // The message's value formatted with `args`, or none when there is no
    // such message or it has no value. Problems go to `errors`.
    std::optional<std::string> format(
        std::string_view id, const std::vector<Arg>& args, std::vector<std::string>& errors) const;

    // Every message id, in no particular order.
    [[nodiscard]] std::vector<std::string> message_ids() const;

private:
    friend class Resolver;
    std::string locale_;
    NumberFormatter formatter_;
    std::map<std::string, Entry, std::less<>> messages_;
    std::map<std::string, Entry, std::less<>> terms_;
};

} // namespace quorvane::app::i18n::fluent
