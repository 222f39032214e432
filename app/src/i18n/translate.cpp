#include "app/src/i18n/translate.hpp"

#include "app/src/i18n/fluent/bundle.hpp"
#include "app/src/i18n/number_format.hpp"
#include "app/src/i18n/typography.hpp"
#include "core/src/support/logging.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <cmath>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace quorvane::app::i18n {

// The message files, compiled in (cmake/embed.cmake).
std::span<const std::uint8_t> embedded_locale(std::string_view name);

namespace {

constexpr std::size_t argument_cache_limit = 512;

auto log() {
    return core::support::logger("quorvane_app::i18n");
}

// Static texts outlive their thread: their addresses identify them to the
// automation layer for the rest of the program. Only a cache miss takes
// this lock.
std::string_view keep_forever(std::string text) {
    static std::mutex lock;
    static auto* store = new std::deque<std::string>(); // never freed, by design
    const std::lock_guard guard(lock);
    store->push_back(std::move(text));
    return store->back();
}

struct ArgKey {
    std::string name;
    std::variant<double, std::string> value;
};

struct CacheKey {
    UiLanguage language;
    std::string id;
    std::vector<ArgKey> args;
};

bool same_args(const std::vector<ArgKey>& a, std::span<const FluentArg> b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].name != b[i].name || a[i].value.index() != b[i].value.index()) {
            return false;
        }
        if (const auto* n = std::get_if<double>(&a[i].value)) {
            if (!(*n == std::get<double>(b[i].value))) { // NaN never matches
                return false;
            }
        } else if (std::get<std::string>(a[i].value) != std::get<std::string>(b[i].value)) {
            return false;
        }
    }
    return true;
}

std::size_t hash_of(UiLanguage language, std::string_view id, std::span<const FluentArg> args) {
    std::size_t h = std::hash<std::string_view>{}(id) ^
                    (static_cast<std::size_t>(language) * 0x9E3779B97F4A7C15ull);
    for (const FluentArg& arg : args) {
        h = h * 31 + std::hash<std::string_view>{}(arg.name);
        if (const auto* n = std::get_if<double>(&arg.value)) {
            h = h * 31 + std::hash<double>{}(*n);
        } else {
            h = h * 31 + std::hash<std::string>{}(std::get<std::string>(arg.value));
        }
    }
    return h;
}

struct ThreadState {
    UiLanguage language = UiLanguage::French;
    std::vector<std::pair<UiLanguage, std::unique_ptr<fluent::Bundle>>> bundles;
    std::map<std::pair<UiLanguage, std::string>, std::string_view, std::less<>> static_texts;
    std::unordered_multimap<std::size_t, std::pair<CacheKey, std::string>> arg_cache;
    std::size_t arg_cache_size = 0;
    std::map<const char*, std::pair<std::string, std::string_view>> addresses;
    bool recording = false;
    std::map<std::string, std::string, std::less<>> recorded;
    std::map<std::string, std::string, std::less<>> recorded_static;
};

ThreadState& state() {
    thread_local ThreadState s;
    return s;
}

std::string_view file_name(UiLanguage language) {
    switch (language) {
    case UiLanguage::French:
        return "fr";
    case UiLanguage::English:
        return "en";
    case UiLanguage::German:
        return "de";
    case UiLanguage::Spanish:
        return "es";
    case UiLanguage::Italian:
        return "it";
    }
    return "fr";
}

std::unique_ptr<fluent::Bundle> build_bundle(UiLanguage language) {
    const std::string_view code = language_code(language);
    const std::string text = fix_typography(language, embedded_messages(language));
    fluent::Resource resource = fluent::parse_resource(text);
    if (!resource.errors.empty()) {
        std::vector<std::string> listed;
        for (const auto& e : resource.errors) {
            listed.push_back(fmt::format("ligne {} : {}", e.line, e.message));
        }
        log()->error("catalogue {} invalide : {}", code, fmt::join(listed, " ; "));
    }
    auto bundle = std::make_unique<fluent::Bundle>(std::string(code), [language](double value) {
        return format_number_value(language, value);
    });
    const auto duplicates = bundle->add_resource(std::move(resource));
    if (!duplicates.empty()) {
        log()->error("catalogue {} : messages en double : {}", code, fmt::join(duplicates, ", "));
    }
    return bundle;
}

const fluent::Bundle& bundle_for(UiLanguage language) {
    auto& bundles = state().bundles;
    for (const auto& [lang, bundle] : bundles) {
        if (lang == language) {
            return *bundle;
        }
    }
    bundles.emplace_back(language, build_bundle(language));
    return *bundles.back().second;
}

std::vector<fluent::Arg> to_fluent_args(std::span<const FluentArg> args) {
    std::vector<fluent::Arg> out;
    out.reserve(args.size());
    for (const FluentArg& arg : args) {
        out.push_back({std::string(arg.name), arg.value});
    }
    return out;
}

void record_in(
    std::map<std::string, std::string, std::less<>>& map,
    std::string_view id,
    std::string_view text) {
    const auto it = map.find(text);
    if (it == map.end()) {
        map.emplace(std::string(text), std::string(id));
    } else if (it->second != id) {
        it->second.clear();
    }
}

} // namespace

UiLanguage thread_language() {
    return state().language;
}

void set_thread_language(UiLanguage language) {
    state().language = language;
}

std::span<const UiLanguage> fallback_chain(UiLanguage language) {
    static constexpr UiLanguage french[] = {UiLanguage::French};
    static constexpr UiLanguage english[] = {UiLanguage::English, UiLanguage::French};
    static constexpr UiLanguage german[] = {
        UiLanguage::German, UiLanguage::English, UiLanguage::French};
    static constexpr UiLanguage spanish[] = {
        UiLanguage::Spanish, UiLanguage::English, UiLanguage::French};
    static constexpr UiLanguage italian[] = {
        UiLanguage::Italian, UiLanguage::English, UiLanguage::French};
    switch (language) {
    case UiLanguage::French:
        return french;
    case UiLanguage::English:
        return english;
    case UiLanguage::German:
        return german;
    case UiLanguage::Spanish:
        return spanish;
    case UiLanguage::Italian:
        return italian;
    }
    return french;
}

std::string_view embedded_messages(UiLanguage language) {
    const auto bytes = embedded_locale(file_name(language));
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::vector<std::string> message_ids(UiLanguage language) {
    return bundle_for(language).message_ids();
}

std::optional<std::string> format_message_in_language(
    UiLanguage language, std::string_view id, std::span<const FluentArg> args) {
    const fluent::Bundle& bundle = bundle_for(language);
    std::vector<std::string> errors;
    auto text = bundle.format(id, to_fluent_args(args), errors);
    if (text && !errors.empty()) {
        log()->warn(
            "message « {} » ({}) : {}", id, language_code(language), fmt::join(errors, " ; "));
    }
    return text;
}

std::string translate_with_fallback(std::string_view id, std::span<const FluentArg> args) {
    for (const UiLanguage language : fallback_chain(thread_language())) {
        if (auto text = format_message_in_language(language, id, args)) {
            return std::move(*text);
        }
    }
    log()->error("message « {} » introuvable", id);
    return std::string(id);
}

std::string_view tr(std::string_view id) {
    ThreadState& s = state();
    const auto key = std::make_pair(s.language, std::string(id));
    if (const auto it = s.static_texts.find(key); it != s.static_texts.end()) {
        record_text_message_id(id, it->second, true);
        return it->second;
    }
    const std::string_view text = keep_forever(translate_with_fallback(id, {}));
    s.static_texts.emplace(key, text);
    s.addresses[text.data()] = {std::string(id), text};
    record_text_message_id(id, text, true);
    return text;
}

std::string tr_args(std::string_view id, std::span<const FluentArg> args) {
    if (args.empty()) {
        return std::string(tr(id));
    }
    ThreadState& s = state();
    const std::size_t h = hash_of(s.language, id, args);
    const auto [first, last] = s.arg_cache.equal_range(h);
    for (auto it = first; it != last; ++it) {
        const CacheKey& key = it->second.first;
        if (key.language == s.language && key.id == id && same_args(key.args, args)) {
            record_text_message_id(id, it->second.second, false);
            return it->second.second;
        }
    }
    std::string text = translate_with_fallback(id, args);
    if (s.arg_cache_size >= argument_cache_limit) {
        s.arg_cache.clear();
        s.arg_cache_size = 0;
    }
    CacheKey key{s.language, std::string(id), {}};
    for (const FluentArg& arg : args) {
        key.args.push_back({std::string(arg.name), arg.value});
    }
    s.arg_cache.emplace(h, std::make_pair(std::move(key), text));
    ++s.arg_cache_size;
    record_text_message_id(id, text, false);
    return text;
}

void set_text_recording(bool on) {
    state().recording = on;
}

void record_text_message_id(std::string_view id, std::string_view text, bool is_static) {
    ThreadState& s = state();
    if (!s.recording) {
        return;
    }
    if (is_static) {
        record_in(s.recorded_static, id, text);
    }
    record_in(s.recorded, id, text);
}

std::optional<std::string> recorded_message_id(std::string_view text) {
    const auto& recorded = state().recorded;
    const auto it = recorded.find(text);
    if (it == recorded.end()) {
        return std::nullopt;
    }
    return it->second;
}

void clear_recorded_texts() {
    state().recorded.clear();
    state().recorded_static.clear();
}

std::optional<std::string> lookup_text_address(const char* address, std::size_t length) {
    const auto& addresses = state().addresses;
    const auto it = addresses.find(address);
    if (it == addresses.end() || it->second.second.size() != length) {
        return std::nullopt;
    }
    return it->second.first;
}

} // namespace quorvane::app::i18n
