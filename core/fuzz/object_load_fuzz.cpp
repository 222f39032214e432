// Fuzzes the engine's object-level loading and writing: file bytes to a
// decrypted object-level document (repaired copy, owner-password recovery,
// the page-tree repair of a root without /Kids), the page-tree reading and
// flat rebuild, pruning, and serialisation. Each input is loaded without a
// password, with "user" and with "owner" (the passwords of the encrypted
// seeds). Checks that every error is a value with a text, that a decrypted
// document has no /Encrypt, and that whatever is written is read again with
// the same password without a fault.
#include "core/src/object_io/object_io.hpp"
#include "core/src/object_io/page_listing.hpp"
#include "core/src/object_io/page_tree.hpp"
#include "core/src/object_io/pruning.hpp"
#include "core/src/support/logging.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

namespace {

namespace object_io = quorvane::core::object_io;

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

std::size_t listed_pages(const quorvane::core::pdf::Document& document) {
    auto pages = object_io::collect_page_tree_object_ids(document);
    return pages ? pages->size() : 0;
}

void load(std::span<const std::uint8_t> bytes, std::optional<std::string_view> password) {
    auto loaded = object_io::load_object_document(bytes, password);
    if (!loaded) {
        check(!quorvane::core::error::to_string(loaded.error()).empty());
        return;
    }
    if (loaded->encryption) {
        check(!loaded->document.trailer.has("Encrypt"));
    }

    // The flat rebuild from whatever the reading found.
    quorvane::core::pdf::Document rebuilt = loaded->document;
    const object_io::PageTreeReading reading = object_io::page_tree_page_ids(rebuilt);
    const auto pages = object_io::page_records_of(reading.pages);
    if (object_io::repair_page_tree_structure(rebuilt, pages, reading.intermediate_nodes)) {
        check(object_io::page_tree_page_ids(rebuilt).pages.size() == pages.size());
    }
    quorvane::core::pdf::Document pruned = loaded->document;
    (void)object_io::prune_unreachable_objects(pruned);

    auto written = object_io::serialize_object_document(std::move(*loaded));
    if (!written) {
        check(!quorvane::core::error::to_string(written.error()).empty());
        return;
    }
    // The full write leaves out objects typed /ObjStm, /XRef or /Linearized,
    // which damaged files may use as pages or even as their catalog, so the
    // written file may read differently; it must still read without a fault.
    auto reloaded = object_io::load_object_document(*written, password);
    if (reloaded) {
        (void)listed_pages(reloaded->document);
    } else {
        check(!quorvane::core::error::to_string(reloaded.error()).empty());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        for (const char* target : {"quorvane_core::pdf", "quorvane_core::object_io"}) {
            quorvane::core::support::logger(target)->set_level(spdlog::level::off);
        }
        return true;
    }();
    (void)quiet;
    const std::span<const std::uint8_t> bytes(data, size);
    load(bytes, std::nullopt);
    load(bytes, "user");
    load(bytes, "owner");
    return 0;
}
