#include "core/src/document/open.hpp"

#include "core/src/document/appearance_pass.hpp"
#include "core/src/engine/engine_lock.hpp"
#include "core/src/engine/load_with_repairs.hpp"
#include "core/src/object_io/flat_page_tree.hpp"
#include "core/src/pdf/syntax.hpp"
#include "core/src/support/logging.hpp"

#include <algorithm>
#include <functional>
#include <string_view>
#include <utility>

namespace quorvane::core::document {

namespace {

bool contains(std::span<const std::uint8_t> bytes, std::string_view needle) {
    const std::boyer_moore_horspool_searcher searcher(needle.begin(), needle.end());
    return std::search(bytes.begin(), bytes.end(), searcher) != bytes.end();
}

// "/Image" as a whole name: /ImageB, /ImageC and /ImageI of procedure sets
// do not count.
bool names_image(std::span<const std::uint8_t> bytes) {
    constexpr std::string_view needle = "/Image";
    const std::boyer_moore_horspool_searcher searcher(needle.begin(), needle.end());
    auto from = bytes.begin();
    for (;;) {
        const auto found = std::search(from, bytes.end(), searcher);
        if (found == bytes.end()) {
            return false;
        }
        const auto after = found + static_cast<std::ptrdiff_t>(needle.size());
        if (after == bytes.end() || !pdf::is_pdf_regular(*after)) {
            return true;
        }
        from = found + 1;
    }
}

} // namespace

ByteFacts read_byte_facts(std::span<const std::uint8_t> bytes) {
    const bool object_streams = contains(bytes, "/ObjStm");
    ByteFacts facts;
    facts.names_links = object_streams || contains(bytes, "/Link") || contains(bytes, "/Dests");
    facts.names_images = names_image(bytes);
    facts.may_use_user_unit = object_streams || contains(bytes, "/UserUnit");
    facts.wants_appearance_pass =
        (object_streams || contains(bytes, "/NeedAppearances")) && !contains(bytes, "/ByteRange");
    return facts;
}

bool bytes_may_use_user_unit(std::span<const std::uint8_t> bytes) {
    return contains(bytes, "/UserUnit") || contains(bytes, "/ObjStm");
}

std::expected<OpenDocument, error::CoreError> open_document_with_engine(
    const engine::PdfEngine& engine,
    std::vector<std::uint8_t> bytes,
    const std::optional<std::string>& password) {
    const ByteFacts facts = read_byte_facts(bytes);
    const std::uint64_t input_length = bytes.size();

    engine::EngineLockGuard lock = engine::acquire_engine_lock();
    auto loaded = engine::load_document_into_engine(
        engine, std::move(bytes), password, object_io::engine_load_steps());
    if (!loaded) {
        return std::unexpected(std::move(loaded.error()));
    }

    std::vector<AppearanceRecord> records;
    if (facts.wants_appearance_pass && (*loaded)->form_handle() != nullptr) {
        // The pass reads the bytes the engine accepted, which the loaded
        // document keeps anyway: the file is never held twice.
        auto pass = run_appearance_pass(engine, (*loaded)->bytes(), password);
        if (!pass) {
            support::logger("quorvane_core::engine")
                ->warn(
                    "apparences manquantes du formulaire non créées : {}",
                    error::to_string(pass.error()));
        } else if (pass->document) {
            *loaded = std::move(pass->document); // the first document is closed here
            records = std::move(pass->records);
        }
    }

    OpenDocument handle =
        new_open_document(engine, std::move(*loaded), password, false, facts.may_use_user_unit);
    if (handle.signature_state.tag == signatures::SignatureTag::Signed) {
        handle.signature_state.signed_length = input_length;
    }
    handle.appearances_created = std::move(records);
    if (!facts.names_links) {
        handle.link_free_at = handle.engine_document->structural_changes.load();
    }
    if (!facts.names_images) {
        handle.image_free_at = handle.edit_counter;
    }
    engine::release_engine_lock(std::move(lock));
    return handle;
}

} // namespace quorvane::core::document
