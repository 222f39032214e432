#include "app/src/clipboard/clipboard.hpp"
#include "app/src/clipboard/siphash.hpp"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace quorvane::app::clipboard {
namespace {

// The reference vectors of SipHash-2-4 (key 00 01 … 0f, message 00 01 … n-1)
// check the rounds and the padding the fingerprint's SipHash-1-3 shares.
TEST(SipHasher, MatchesTheReferenceVectorsOfSipHash24) {
    const std::uint64_t key0 = 0x0706050403020100ull;
    const std::uint64_t key1 = 0x0f0e0d0c0b0a0908ull;
    struct Case {
        std::size_t length;
        std::uint64_t hash;
    };
    const Case cases[] = {
        {0, 0x726fdb47dd0e0e31ull},
        {1, 0x74f839c593dc67fdull},
        {15, 0xa129ca6149be45e5ull},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> message(c.length);
        std::iota(message.begin(), message.end(), std::uint8_t{0});
        SipHasher whole(key0, key1, 2, 4);
        whole.write(message);
        EXPECT_EQ(whole.finish(), c.hash) << c.length;
        // Written in pieces, the same value.
        SipHasher pieces(key0, key1, 2, 4);
        for (const auto byte : message) {
            pieces.write(std::span<const std::uint8_t>(&byte, 1));
        }
        EXPECT_EQ(pieces.finish(), c.hash) << c.length;
    }
}

// The expected values are SipHash-1-3 with a zero key over the same bytes as
// computed by CPython's own hash of bytes (PYTHONHASHSEED=0), an independent
// implementation.
TEST(ClipboardImageFingerprint, IsSipHash13OfTheSizesAndBytes) {
    EXPECT_EQ(clipboard_image_fingerprint(1, 1, {255, 0, 0, 255}), 0xd4eced2aed95fefbull);
    EXPECT_EQ(clipboard_image_fingerprint(2, 1, {0, 0, 0, 255, 9, 8, 7, 6}), 0x9dd88679357329b9ull);
    // Size matters even with the same bytes.
    EXPECT_NE(
        clipboard_image_fingerprint(1, 2, {0, 0, 0, 255, 9, 8, 7, 6}),
        clipboard_image_fingerprint(2, 1, {0, 0, 0, 255, 9, 8, 7, 6}));
}

} // namespace
} // namespace quorvane::app::clipboard
