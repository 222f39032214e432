// Fuzzes what the listener reads from later launches: any bytes either parse
// into entries that, written again, give the same bytes, or are dropped
// whole; each entry is classified as a link or a path without crashing.
#include "app/src/open_requests/message.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvane::app::open_requests;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto entries = parse_open_message(bytes);
    if (entries) {
        if (build_open_message(*entries) != bytes) {
            std::abort();
        }
        for (const std::string& entry : *entries) {
            (void)normalize_open_request(entry);
            (void)absolute_document_path(entry, "/cwd");
        }
    } else if (entries.error() != size) {
        std::abort();
    }
    return 0;
}
