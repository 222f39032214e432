// Fuzzes the reader and writer of the storage file. Arbitrary bytes are
// parsed and salvaged; a map that comes out is written and read again and
// must be the same map, written the same way; small inputs are salvaged a
// second time by the salvage rule taken literally and must agree.
#include "app/src/ui/ron.hpp"

#include "app/tests/support/ron_literal_salvage.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using quorvane::app::ui::parse_ron_map;
using quorvane::app::ui::RonLimits;
using quorvane::app::ui::salvage_ron_map;
using quorvane::app::ui::StorageMap;
using quorvane::app::ui::valid_utf8_prefix_length;
using quorvane::app::ui::write_ron_map;

// Small limits keep each run short; they are exercised like the real ones.
constexpr RonLimits fuzz_limits{.max_input_bytes = std::size_t{1} << 20, .max_entries = 4096};
constexpr std::size_t literal_salvage_max_bytes = 1024;

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// Writing a map and reading it back gives the map and the same text again.
void check_round_trip(const StorageMap& map) {
    const std::string written = write_ron_map(map);
    check(valid_utf8_prefix_length(written) == written.size());
    const auto again = parse_ron_map(written);
    check(again.has_value());
    check(*again == map);
    check(write_ron_map(*again) == written);
}

StorageMap literal_salvage(std::string_view bytes) {
    return quorvane::testing::literal_salvage(bytes, fuzz_limits);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const auto parsed = parse_ron_map(bytes, fuzz_limits);
    if (parsed) {
        check(valid_utf8_prefix_length(bytes) == bytes.size());
        check_round_trip(*parsed);
    }

    const StorageMap salvaged = salvage_ron_map(bytes, fuzz_limits);
    check_round_trip(salvaged);
    if (size <= literal_salvage_max_bytes) {
        check(salvaged == literal_salvage(bytes));
    }

    // Any bytes as a key and a value: the writer repairs what is not UTF-8,
    // so the file always reads back, and valid text comes back unchanged.
    const std::size_t half = size / 2;
    const StorageMap raw{{std::string(bytes.substr(0, half)), std::string(bytes.substr(half))}};
    const std::string written = write_ron_map(raw);
    const auto reread = parse_ron_map(written);
    check(reread.has_value() && reread->size() == 1);
    if (valid_utf8_prefix_length(bytes.substr(0, half)) == half &&
        valid_utf8_prefix_length(bytes.substr(half)) == size - half) {
        check(*reread == raw);
    }
    return 0;
}
