// The value model of the object layer: PDF objects as plain values.
// Copying an object copies the whole tree beneath it; references are ids, not
// pointers, so a value never dangles. Dictionaries keep insertion order,
// because the writers show entries in that order.
#pragma once

#include "core/src/pdf/error.hpp"
#include "core/src/pdf/object_id.hpp"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace quorvane::core::pdf {

enum class Kind : std::uint8_t {
    Null,
    Boolean,
    Integer,
    Real,
    Name,
    String,
    Array,
    Dictionary,
    Stream,
    Reference,
};

// "Null", "Boolean", "Integer", "Real", "Name", "String", "Array", "Dictionary",
// "Stream", "Reference" (static storage).
[[nodiscard]] std::string_view kind_name(Kind kind) noexcept;

// A name's bytes without the leading '/' and with #xx escapes decoded.
struct Name {
    std::string bytes{};
    friend bool operator==(const Name&, const Name&) = default;
};

// Whether a string was written (and is to be written) as (literal) or <hex>.
enum class StringFormat : std::uint8_t { Literal, Hexadecimal };

struct String {
    std::string bytes{};
    StringFormat format = StringFormat::Literal;
    friend bool operator==(const String&, const String&) = default;
};

class Object;

// Array::items and Stream::dict have no default member initialiser: one would
// need Object complete here (clang rejects it); value-initialisation still
// gives them empty.
struct Array {
    std::vector<Object> items;
    friend bool operator==(const Array&, const Array&);
};

// Insertion-ordered: set() replaces a present key's value in place and
// appends a new key at the end.
class Dictionary {
public:
    using Entry = std::pair<std::string, Object>;
    using const_iterator = std::vector<Entry>::const_iterator;
    using iterator = std::vector<Entry>::iterator;

    Dictionary() = default;
    // The entries in order, as set() one by one would leave them (a repeated
    // key keeps its first place and its last value), in time linear in their
    // number: for readers of large dictionaries.
    [[nodiscard]] static Dictionary from_entries(std::vector<Entry> entries);

    [[nodiscard]] const Object* get(std::string_view key) const noexcept;
    [[nodiscard]] Object* get_mut(std::string_view key) noexcept;
    [[nodiscard]] bool has(std::string_view key) const noexcept;
    // The value, or ObjectError::Code::DictKey naming the key.
    [[nodiscard]] std::expected<const Object*, ObjectError> require(std::string_view key) const;
    void set(std::string key, Object value);
    std::optional<Object> remove(std::string_view key);
    [[nodiscard]] std::size_t size() const noexcept;
    [[nodiscard]] bool empty() const noexcept;

    // (key, value) in order. Iterating mutably may change values, not keys' order.
    [[nodiscard]] const_iterator begin() const noexcept;
    [[nodiscard]] const_iterator end() const noexcept;
    [[nodiscard]] iterator begin() noexcept;
    [[nodiscard]] iterator end() noexcept;

    friend bool operator==(const Dictionary&, const Dictionary&);

private:
    std::vector<Entry> entries_;
};

struct Stream {
    Dictionary dict;
    std::string content{};           // stored bytes: filters kept, encryption removed
    bool allows_compression = true;

    // A stream of `content` whose /Length is set to its size (appended last
    // when the dictionary has no /Length, else replaced in place).
    [[nodiscard]] static Stream with_content(Dictionary dict, std::string content);
    // Replaces the bytes and sets /Length to their size (in place when present).
    void set_content(std::string new_content);

    friend bool operator==(const Stream&, const Stream&);
};

class Object {
public:
    using Value = std::variant<
        std::monostate,
        bool,
        std::int64_t,
        float,
        Name,
        String,
        Array,
        Dictionary,
        Stream,
        ObjectId>;

    Value value{};

    Object() = default;
    // Any alternative converts: Object{true}, Object{std::int64_t{5}}, Object{5},
    // Object{1.5f}, Object{Name{"Type"}}, Object{ObjectId{3, 0}} …
    template <class T>
        requires(!std::is_same_v<std::remove_cvref_t<T>, Object> &&
                 std::is_constructible_v<Value, T &&>)
    Object(T&& v) // NOLINT(google-explicit-constructor): values convert naturally
        : value(std::forward<T>(v)) {}

    [[nodiscard]] Kind kind() const noexcept;
    [[nodiscard]] bool is_null() const noexcept;

    // Each accessor fails with ObjectError::Code::ObjectType naming the
    // expected and the found kind. None of them follows references.
    [[nodiscard]] std::expected<bool, ObjectError> as_bool() const;
    [[nodiscard]] std::expected<std::int64_t, ObjectError> as_integer() const;
    [[nodiscard]] std::expected<float, ObjectError> as_number() const; // integer or real
    [[nodiscard]] std::expected<std::string_view, ObjectError> as_name() const;
    [[nodiscard]] std::expected<const String*, ObjectError> as_string() const;
    [[nodiscard]] std::expected<const Array*, ObjectError> as_array() const;
    // A Stream is not a Dictionary here; use as_stream()->dict.
    [[nodiscard]] std::expected<const Dictionary*, ObjectError> as_dict() const;
    [[nodiscard]] std::expected<const Stream*, ObjectError> as_stream() const;
    [[nodiscard]] std::expected<ObjectId, ObjectError> as_reference() const;

    [[nodiscard]] std::expected<String*, ObjectError> as_string_mut();
    [[nodiscard]] std::expected<Array*, ObjectError> as_array_mut();
    [[nodiscard]] std::expected<Dictionary*, ObjectError> as_dict_mut();
    [[nodiscard]] std::expected<Stream*, ObjectError> as_stream_mut();

    friend bool operator==(const Object&, const Object&);
};

// The dictionary of a dictionary object, or a stream's own dictionary; null
// for anything else.
[[nodiscard]] const Dictionary* dictionary_of(const Object& object) noexcept;

} // namespace quorvane::core::pdf
