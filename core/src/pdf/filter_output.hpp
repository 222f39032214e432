// The output buffer every decoder writes through: it refuses to grow past the
// caller's cap, so a decompression bomb stops at the cap without allocating more.
#pragma once

#include "core/src/pdf/error.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvane::core::pdf {

class FilterOutput {
public:
    // `expected_size` is a guess of the decoded size; at most `cap` is reserved.
    FilterOutput(std::size_t cap, std::size_t expected_size)
        : cap_(cap) {
        bytes_.reserve(std::min(cap, expected_size));
    }

    // Each returns false, leaving the buffer unchanged, when the bytes would
    // take it past the cap.
    [[nodiscard]] bool put(std::uint8_t byte) {
        if (bytes_.size() >= cap_) {
            return false;
        }
        bytes_.push_back(static_cast<char>(byte));
        return true;
    }
    [[nodiscard]] bool append(std::string_view more) {
        if (more.size() > cap_ - bytes_.size()) {
            return false;
        }
        bytes_.append(more);
        return true;
    }
    [[nodiscard]] bool repeat(std::uint8_t byte, std::size_t count) {
        if (count > cap_ - bytes_.size()) {
            return false;
        }
        bytes_.append(count, static_cast<char>(byte));
        return true;
    }

    [[nodiscard]] std::size_t size() const noexcept { return bytes_.size(); }
    [[nodiscard]] std::size_t room() const noexcept { return cap_ - bytes_.size(); }
    [[nodiscard]] std::size_t cap() const noexcept { return cap_; }
    [[nodiscard]] std::string& bytes() noexcept { return bytes_; }
    [[nodiscard]] std::string take() noexcept { return std::move(bytes_); }
    [[nodiscard]] ObjectError limit_error() const { return ObjectError::decode_limit(cap_); }

private:
    std::string bytes_;
    std::size_t cap_;
};

} // namespace quorvane::core::pdf
