// SipHash with a chosen number of compression and finalisation rounds
// (SipHash-1-3 for image fingerprints; SipHash-2-4 checks the rounds against
// the published vectors).
#pragma once

#include <cstdint>
#include <span>

namespace quorvane::app::clipboard {

class SipHasher {
public:
    SipHasher(std::uint64_t key0, std::uint64_t key1, int compression_rounds, int final_rounds);
    void write(std::span<const std::uint8_t> bytes);
    void write_u64_le(std::uint64_t value);
    [[nodiscard]] std::uint64_t finish() const;

private:
    void compress(std::uint64_t block);
    std::uint64_t v_[4];
    std::uint64_t tail_ = 0;    // bytes not yet compressed, little-endian
    std::size_t tail_size_ = 0; // how many
    std::uint64_t length_ = 0;  // bytes written in all
    int compression_rounds_;
    int final_rounds_;
};

} // namespace quorvane::app::clipboard
