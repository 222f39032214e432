// RunLengthDecode (ISO 32000-2, 7.4.5): a length byte 0-127 copies the next
// length + 1 bytes, 129-255 repeats the next byte 257 - length times, 128 ends.
#include "core/src/pdf/filter_output.hpp"
#include "core/src/pdf/filters.hpp"

#include <algorithm>
#include <cstdint>

namespace quorvane::core::pdf {

std::expected<std::string, ObjectError> run_length_decode(std::string_view input, std::size_t cap) {
    FilterOutput out(cap, input.size() * 2);
    std::size_t pos = 0;
    while (pos < input.size()) {
        const auto length = static_cast<std::uint8_t>(input[pos++]);
        if (length == 128) {
            break;
        }
        bool fits = true;
        if (length < 128) {
            // A literal run cut short by the end of the data gives what is there.
            const std::size_t count = std::min<std::size_t>(length + 1u, input.size() - pos);
            fits = out.append(input.substr(pos, count));
            pos += count;
        } else {
            if (pos >= input.size()) {
                break;
            }
            const auto byte = static_cast<std::uint8_t>(input[pos++]);
            fits = out.repeat(byte, 257u - length);
        }
        if (!fits) {
            return std::unexpected(out.limit_error());
        }
    }
    return out.take();
}

} // namespace quorvane::core::pdf
