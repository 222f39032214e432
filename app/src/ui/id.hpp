// Widget and feature identities: 64-bit hashes of stable keys (a name, an
// object number, an annotation id), never of row positions, so state kept
// under an id follows its object from pass to pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace quorvane::app::ui {

class Id {
public:
    // The null id: "no widget". Every id made from a key is non-zero.
    constexpr Id() = default;

    [[nodiscard]] static Id of(std::string_view key);
    [[nodiscard]] static Id of(std::uint64_t key);
    // An id given as a raw value (for example one read back from storage);
    // 0 gives the null id.
    [[nodiscard]] static constexpr Id from_value(std::uint64_t value) {
        Id id;
        id.value_ = value;
        return id;
    }

    // A child id: the same salt under two different parents gives two ids.
    [[nodiscard]] Id with(std::string_view salt) const;
    [[nodiscard]] Id with(std::uint64_t salt) const;

    [[nodiscard]] constexpr std::uint64_t value() const { return value_; }
    [[nodiscard]] constexpr bool is_null() const { return value_ == 0; }
    explicit constexpr operator bool() const { return value_ != 0; }

    friend constexpr bool operator==(Id, Id) = default;
    friend constexpr auto operator<=>(Id, Id) = default;

private:
    std::uint64_t value_ = 0;
};

} // namespace quorvane::app::ui

template <>
struct std::hash<quorvane::app::ui::Id> {
    std::size_t operator()(quorvane::app::ui::Id id) const noexcept {
        return static_cast<std::size_t>(id.value());
    }
};
