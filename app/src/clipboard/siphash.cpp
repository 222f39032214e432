#include "app/src/clipboard/siphash.hpp"

#include <bit>

namespace quorvane::app::clipboard {
namespace {

void sip_round(std::uint64_t (&v)[4]) {
    v[0] += v[1];
    v[1] = std::rotl(v[1], 13);
    v[1] ^= v[0];
    v[0] = std::rotl(v[0], 32);
    v[2] += v[3];
    v[3] = std::rotl(v[3], 16);
    v[3] ^= v[2];
    v[0] += v[3];
    v[3] = std::rotl(v[3], 21);
    v[3] ^= v[0];
    v[2] += v[1];
    v[1] = std::rotl(v[1], 17);
    v[1] ^= v[2];
    v[2] = std::rotl(v[2], 32);
}

} // namespace

SipHasher::SipHasher(std::uint64_t key0, std::uint64_t key1, int compression_rounds, int final_rounds)
    : v_{key0 ^ 0x736f6d6570736575ull, key1 ^ 0x646f72616e646f6dull, key0 ^ 0x6c7967656e657261ull,
         key1 ^ 0x7465646279746573ull}
    , compression_rounds_(compression_rounds)
    , final_rounds_(final_rounds) {}

void SipHasher::compress(std::uint64_t block) {
    v_[3] ^= block;
    for (int i = 0; i < compression_rounds_; ++i) {
        sip_round(v_);
    }
    v_[0] ^= block;
}

void SipHasher::write(std::span<const std::uint8_t> bytes) {
    for (const std::uint8_t byte : bytes) {
        tail_ |= static_cast<std::uint64_t>(byte) << (8 * tail_size_);
        if (++tail_size_ == 8) {
            compress(tail_);
            tail_ = 0;
            tail_size_ = 0;
        }
    }
    length_ += bytes.size();
}

void SipHasher::write_u64_le(std::uint64_t value) {
    std::uint8_t bytes[8];
    for (int i = 0; i < 8; ++i) {
        bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
    write(bytes);
}

std::uint64_t SipHasher::finish() const {
    SipHasher state = *this;
    const std::uint64_t last = ((length_ & 0xffu) << 56) | tail_;
    state.compress(last);
    state.v_[2] ^= 0xff;
    for (int i = 0; i < final_rounds_; ++i) {
        sip_round(state.v_);
    }
    return state.v_[0] ^ state.v_[1] ^ state.v_[2] ^ state.v_[3];
}

} // namespace quorvane::app::clipboard
