// Fuzzes the object layer's loading of file bytes: parsing, cross-reference
// tables and streams, object streams, recovery and decryption. Each input is
// loaded without a password and with the password "user" (the one the
// encrypted seeds use). Checks the invariants every loaded document keeps:
// object numbers within the limit, max_id at or above every number, and
// reference chains that resolve or fail without looping.
#include "core/src/pdf/layer.hpp"
#include "core/src/support/logging.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

namespace {

using quorvane::core::pdf::Document;
using quorvane::core::pdf::Limits;
using quorvane::core::pdf::Object;
using quorvane::core::pdf::ObjectId;

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void check_document(const Document& doc) {
    const Limits limits;
    for (const auto& [id, object] : doc.objects) {
        check(id.number <= limits.max_object_number);
        check(id.number <= doc.max_id);
        // Resolving any stored reference ends, in a value or an error.
        if (std::holds_alternative<ObjectId>(object.value)) {
            (void)doc.dereference(object);
        }
    }
    (void)doc.catalog();
    (void)doc.is_encrypted();
}

void load(std::span<const std::uint8_t> bytes, std::optional<std::string_view> password) {
    auto loaded = quorvane::core::pdf::layer_parse(bytes, password);
    if (loaded) {
        check_document(loaded->document);
        if (loaded->encryption) {
            check(!loaded->document.trailer.has("Encrypt"));
        }
    } else {
        check(!loaded.error().message().empty());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        quorvane::core::support::logger("quorvane_core::pdf")->set_level(spdlog::level::off);
        return true;
    }();
    (void)quiet;
    const std::span<const std::uint8_t> bytes(data, size);
    load(bytes, std::nullopt);
    load(bytes, "user");
    return 0;
}
