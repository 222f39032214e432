#include "app/src/i18n/fluent/bundle.hpp"

#include "app/src/i18n/number_format.hpp"

namespace quorvane::app::i18n::fluent {

namespace {

constexpr int max_resolve_depth = 32;

} // namespace

PluralCategory plural_category(std::string_view code, std::string_view decimal) {
    if (!decimal.empty() && decimal.front() == '-') {
        decimal.remove_prefix(1);
    }
    const std::size_t dot = decimal.find('.');
    const std::string_view integer = decimal.substr(0, dot);
    const std::size_t fraction_digits =
        dot == std::string_view::npos ? 0 : decimal.size() - dot - 1;
    for (const char c : integer) {
        if (c < '0' || c > '9') {
            return PluralCategory::Other;
        }
    }
    std::string_view trimmed = integer;
    while (trimmed.size() > 1 && trimmed.front() == '0') {
        trimmed.remove_prefix(1);
    }
    const bool integer_is_0 = trimmed == "0" || trimmed.empty();
    const bool integer_is_1 = trimmed == "1";
    if (code == "fr") {
        // i = 0,1
        return (integer_is_0 || integer_is_1) ? PluralCategory::One : PluralCategory::Other;
    }
    if (code == "es") {
        // n = 1: the value, whatever its written fraction digits.
        bool fraction_zero = true;
        if (dot != std::string_view::npos) {
            for (const char c : decimal.substr(dot + 1)) {
                fraction_zero = fraction_zero && c == '0';
            }
        }
        return (integer_is_1 && fraction_zero) ? PluralCategory::One : PluralCategory::Other;
    }
    // en, de, it: i = 1 and v = 0
    return (integer_is_1 && fraction_digits == 0) ? PluralCategory::One : PluralCategory::Other;
}

Bundle::Bundle(std::string locale, NumberFormatter formatter)
    : locale_(std::move(locale))
    , formatter_(std::move(formatter)) {}

std::vector<std::string> Bundle::add_resource(Resource resource) {
    std::vector<std::string> duplicates;
    for (Entry& entry : resource.entries) {
        auto& table = entry.is_term ? terms_ : messages_;
        const std::string key = entry.id;
        if (!table.emplace(key, std::move(entry)).second) {
            duplicates.push_back(key);
        }
    }
    return duplicates;
}

bool Bundle::has_message(std::string_view id) const {
    return messages_.find(id) != messages_.end();
}

std::vector<std::string> Bundle::message_ids() const {
    std::vector<std::string> ids;
    ids.reserve(messages_.size());
    for (const auto& [id, entry] : messages_) {
        ids.push_back(id);
    }
    return ids;
}

class Resolver {
public:
    Resolver(const Bundle& bundle, const std::vector<Arg>& args, std::vector<std::string>& errors)
        : bundle_(bundle)
        , args_(args)
        , errors_(errors) {}

    void pattern(const Pattern& p, std::string& out, int depth) {
        if (depth > max_resolve_depth) {
            errors_.push_back("références trop profondes ou circulaires");
            out += "???";
            return;
        }
        for (const PatternElement& element : p.elements) {
            if (const auto* text = std::get_if<std::string>(&element)) {
                out += *text;
            } else {
                expression(std::get<Placeable>(element).expression, out, depth);
            }
        }
    }

private:
    // The value an expression stands for, when a selector needs it.
    Value value_of(const Expression& e, int depth) {
        if (const auto* number = std::get_if<NumberLiteral>(&e)) {
            return number->value;
        }
        if (const auto* variable = std::get_if<VariableReference>(&e)) {
            if (const Arg* arg = find_arg(variable->name)) {
                return arg->value;
            }
            errors_.push_back("variable inconnue : $" + variable->name);
            return std::string("{$" + variable->name + "}");
        }
        std::string text;
        expression(e, text, depth);
        return text;
    }

    const Arg* find_arg(std::string_view name) const {
        for (const Arg& arg : args_) {
            if (arg.name == name) {
                return &arg;
            }
        }
        return nullptr;
    }

    void write_value(const Value& value, std::string& out) {
        if (const auto* number = std::get_if<double>(&value)) {
            out += bundle_.formatter_ ? bundle_.formatter_(*number) : plain_decimal_text(*number);
        } else {
            out += std::get<std::string>(value);
        }
    }

    void reference(
        const Entry* entry,
        std::string_view attribute,
        std::string_view shown,
        std::string& out,
        int depth) {
        if (entry == nullptr) {
            errors_.push_back("référence inconnue : " + std::string(shown));
            out += "{" + std::string(shown) + "}";
            return;
        }
        if (attribute.empty()) {
            if (!entry->has_value) {
                errors_.push_back("message sans valeur : " + std::string(shown));
                out += "{" + std::string(shown) + "}";
                return;
            }
            pattern(entry->value, out, depth + 1);
            return;
        }
        for (const Attribute& a : entry->attributes) {
            if (a.id == attribute) {
                pattern(a.value, out, depth + 1);
                return;
            }
        }
        errors_.push_back(
            "attribut inconnu : " + std::string(shown) + "." + std::string(attribute));
        out += "{" + std::string(shown) + "." + std::string(attribute) + "}";
    }

    void expression(const Expression& e, std::string& out, int depth) {
        if (depth > max_resolve_depth) {
            errors_.push_back("références trop profondes ou circulaires");
            out += "???";
            return;
        }
        if (const auto* s = std::get_if<StringLiteral>(&e)) {
            out += s->value;
        } else if (const auto* n = std::get_if<NumberLiteral>(&e)) {
            write_value(n->value, out);
        } else if (std::holds_alternative<VariableReference>(e)) {
            write_value(value_of(e, depth), out);
        } else if (const auto* m = std::get_if<MessageReference>(&e)) {
            const auto it = bundle_.messages_.find(m->id);
            reference(
                it == bundle_.messages_.end() ? nullptr : &it->second,
                m->attribute,
                m->id,
                out,
                depth);
        } else if (const auto* t = std::get_if<TermReference>(&e)) {
            const auto it = bundle_.terms_.find(t->id);
            reference(
                it == bundle_.terms_.end() ? nullptr : &it->second,
                t->attribute,
                "-" + t->id,
                out,
                depth);
        } else if (const auto* inner = std::get_if<std::shared_ptr<Placeable>>(&e)) {
            expression((*inner)->expression, out, depth + 1);
        } else {
            select(*std::get<std::shared_ptr<SelectExpression>>(e), out, depth);
        }
    }

    void select(const SelectExpression& s, std::string& out, int depth) {
        const Value selector = value_of(s.selector, depth + 1);
        const Variant* chosen = nullptr;
        if (const auto* number = std::get_if<double>(&selector)) {
            for (const Variant& v : s.variants) {
                if (v.numeric_key && v.number == *number) {
                    chosen = &v;
                    break;
                }
            }
            if (chosen == nullptr) {
                static constexpr const char* names[] = {
                    "zero", "one", "two", "few", "many", "other"};
                const auto category = plural_category(bundle_.locale_, plain_decimal_text(*number));
                const std::string_view name = names[static_cast<int>(category)];
                for (const Variant& v : s.variants) {
                    if (!v.numeric_key && v.key == name) {
                        chosen = &v;
                        break;
                    }
                }
            }
        } else {
            const auto& text = std::get<std::string>(selector);
            for (const Variant& v : s.variants) {
                if (!v.numeric_key && v.key == text) {
                    chosen = &v;
                    break;
                }
            }
        }
        if (chosen == nullptr) {
            for (const Variant& v : s.variants) {
                if (v.is_default) {
                    chosen = &v;
                    break;
                }
            }
        }
        if (chosen != nullptr) {
            pattern(chosen->value, out, depth + 1);
        }
    }

    const Bundle& bundle_;
    const std::vector<Arg>& args_;
    std::vector<std::string>& errors_;
};

std::optional<std::string> Bundle::format(
    std::string_view id, const std::vector<Arg>& args, std::vector<std::string>& errors) const {
    const auto it = messages_.find(id);
    if (it == messages_.end() || !it->second.has_value) {
        return std::nullopt;
    }
    const Pattern& value = it->second.value;
    if (value.elements.size() == 1) {
        if (const auto* text = std::get_if<std::string>(&value.elements.front())) {
            return *text;
        }
    }
    std::string out;
    Resolver(*this, args, errors).pattern(value, out, 0);
    return out;
}

} // namespace quorvane::app::i18n::fluent
