// State kept from pass to pass under ids.
//
// Temporary memory holds values of any type under (id, type); it lives as long
// as the context. Persistent memory holds values that have a text codec; it is
// written into the key-value storage (under the key "ui") at each save point
// and read back when the window opens, so it survives restarts. Hover and drag
// state never go there: only what the user chose (open sections, widths).
#pragma once

#include "app/src/ui/id.hpp"
#include "app/src/ui/types.hpp"

#include <any>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>

namespace quorvane::app::ui {

// How long widget state outlives its widget, in passes.
inline constexpr std::uint64_t keep_while_shown = 2;
inline constexpr std::uint64_t keep_for_long = 100'000;

// Text form of a persisted value: `name` tells the type apart in the stored
// text, encode/decode turn a value into text and back (decode answers none
// for text it cannot read, which then reads as missing).
template <class T>
struct Codec;

template <>
struct Codec<bool> {
    static constexpr std::string_view name = "bool";
    static std::string encode(bool v) { return v ? "1" : "0"; }
    static std::optional<bool> decode(std::string_view s);
};
template <>
struct Codec<std::int64_t> {
    static constexpr std::string_view name = "i64";
    static std::string encode(std::int64_t v) { return std::to_string(v); }
    static std::optional<std::int64_t> decode(std::string_view s);
};
template <>
struct Codec<std::uint64_t> {
    static constexpr std::string_view name = "u64";
    static std::string encode(std::uint64_t v) { return std::to_string(v); }
    static std::optional<std::uint64_t> decode(std::string_view s);
};
template <>
struct Codec<int> {
    static constexpr std::string_view name = "i32";
    static std::string encode(int v) { return std::to_string(v); }
    static std::optional<int> decode(std::string_view s);
};
template <>
struct Codec<float> {
    static constexpr std::string_view name = "f32";
    static std::string encode(float v);
    static std::optional<float> decode(std::string_view s);
};
template <>
struct Codec<double> {
    static constexpr std::string_view name = "f64";
    static std::string encode(double v);
    static std::optional<double> decode(std::string_view s);
};
template <>
struct Codec<std::string> {
    static constexpr std::string_view name = "str";
    static std::string encode(const std::string& v) { return v; }
    static std::optional<std::string> decode(std::string_view s) { return std::string(s); }
};
template <>
struct Codec<Vec2> {
    static constexpr std::string_view name = "vec2";
    static std::string encode(Vec2 v);
    static std::optional<Vec2> decode(std::string_view s);
};

class Memory {
public:
    // ---- temporary memory
    template <class T>
    [[nodiscard]] const T* get_temp(Id id) const {
        const auto it = temp_.find(Key{id, std::type_index(typeid(T))});
        return it == temp_.end() ? nullptr : std::any_cast<T>(&it->second);
    }
    template <class T>
    [[nodiscard]] T* get_temp_mut(Id id) {
        const auto it = temp_.find(Key{id, std::type_index(typeid(T))});
        return it == temp_.end() ? nullptr : std::any_cast<T>(&it->second);
    }
    // The value under id, inserting T{} when there is none.
    template <class T>
    T& get_temp_or_default(Id id) {
        auto [it, inserted] = temp_.try_emplace(Key{id, std::type_index(typeid(T))});
        if (inserted) {
            it->second.template emplace<T>();
        }
        return *std::any_cast<T>(&it->second);
    }
    template <class T>
    T& get_temp_or_insert(Id id, T value) {
        auto [it, inserted] = temp_.try_emplace(Key{id, std::type_index(typeid(T))});
        if (inserted) {
            it->second.template emplace<T>(std::move(value));
        }
        return *std::any_cast<T>(&it->second);
    }
    template <class T>
    void insert_temp(Id id, T value) {
        temp_[Key{id, std::type_index(typeid(T))}] = std::move(value);
    }
    // Takes the value out (it is no longer stored).
    template <class T>
    std::optional<T> take_temp(Id id) {
        const auto it = temp_.find(Key{id, std::type_index(typeid(T))});
        if (it == temp_.end()) {
            return std::nullopt;
        }
        std::optional<T> out(std::move(*std::any_cast<T>(&it->second)));
        temp_.erase(it);
        return out;
    }
    template <class T>
    void remove_temp(Id id) {
        temp_.erase(Key{id, std::type_index(typeid(T))});
    }

    // ---- state the toolkit keeps for its widgets: dropped once the widget
    // has gone unused for `keep_passes` passes (a text field's cursor when the
    // field is no longer shown; a scroll offset or an area's size after a long
    // while, so ids that come and go do not pile up).
    template <class T>
    T& widget_state(Id id, std::uint64_t pass, std::uint64_t keep_passes) {
        T& value = get_temp_or_default<T>(id);
        track(Key{id, std::type_index(typeid(T))}, pass, keep_passes);
        return value;
    }
    template <class T>
    void put_widget_state(Id id, T value, std::uint64_t pass, std::uint64_t keep_passes) {
        insert_temp<T>(id, std::move(value));
        track(Key{id, std::type_index(typeid(T))}, pass, keep_passes);
    }
    // Drops the widget state unused since `keep_passes` before `pass`.
    void forget_unused(std::uint64_t pass);

    // ---- persistent memory (survives restarts through the storage)
    template <class T>
    [[nodiscard]] std::optional<T> get_persisted(Id id) const {
        const auto it = persisted_.find(persisted_key(id, Codec<T>::name));
        if (it == persisted_.end()) {
            return std::nullopt;
        }
        return Codec<T>::decode(it->second);
    }
    template <class T>
    void insert_persisted(Id id, const T& value) {
        persisted_[persisted_key(id, Codec<T>::name)] = Codec<T>::encode(value);
    }
    template <class T>
    void remove_persisted(Id id) {
        persisted_.erase(persisted_key(id, Codec<T>::name));
    }

    // The text that holds every persisted value (the value of the storage key
    // "ui"), and its reading. Unreadable lines are skipped, so a damaged text
    // keeps what it can; text from a newer format is ignored whole.
    [[nodiscard]] std::string persisted_text() const;
    void load_persisted_text(std::string_view text);
    [[nodiscard]] std::size_t persisted_count() const { return persisted_.size(); }

    // ---- drop-downs: one open per window, plus the submenus opened from it
    [[nodiscard]] bool is_popup_open(Id popup) const {
        return open_popup_ == popup && !popup.is_null();
    }
    [[nodiscard]] bool any_popup_open() const { return open_popup_.has_value(); }
    [[nodiscard]] std::optional<Id> open_popup_id() const { return open_popup_; }
    void open_popup(Id popup) { open_popup_ = popup; }
    void close_popup() { open_popup_.reset(); }
    void toggle_popup(Id popup) {
        if (is_popup_open(popup)) {
            close_popup();
        } else {
            open_popup(popup);
        }
    }

    // Counters for the checks that memory stays flat over many passes.
    [[nodiscard]] std::size_t temp_count() const { return temp_.size(); }

    // Removes every temporary value (not the persisted ones).
    void clear_temp() {
        temp_.clear();
        used_.clear();
    }

private:
    struct Key {
        Id id{};
        std::type_index type;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const noexcept {
            return std::hash<Id>{}(k.id) ^ (k.type.hash_code() * 0x9e3779b97f4a7c15ULL);
        }
    };
    static std::string persisted_key(Id id, std::string_view type_name);
    struct Use {
        std::uint64_t last_pass = 0;
        std::uint64_t keep = 0;
    };
    void track(const Key& key, std::uint64_t pass, std::uint64_t keep) {
        used_.insert_or_assign(key, Use{pass, keep});
    }

    std::unordered_map<Key, std::any, KeyHash> temp_{};
    std::unordered_map<Key, Use, KeyHash> used_{};
    std::map<std::string, std::string, std::less<>> persisted_{}; // "hex-id type" -> encoded value
    std::optional<Id> open_popup_{};
};

} // namespace quorvane::app::ui
