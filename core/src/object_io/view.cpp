#include "core/src/object_io/view.hpp"

#include "core/src/engine/engine_lock.hpp"
#include "core/src/object_io/object_io.hpp"
#include "core/src/object_io/page_listing.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace quorvane::core::object_io {

namespace {

// The engine's write callback: every block is appended to the buffer.
struct BufferWriter : FPDF_FILEWRITE {
    std::vector<std::uint8_t>* buffer = nullptr;
};

int append_block(FPDF_FILEWRITE* self, const void* data, unsigned long size) {
    auto* writer = static_cast<BufferWriter*>(self);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    try {
        writer->buffer->insert(writer->buffer->end(), bytes, bytes + size);
    } catch (...) {
        // No exception may cross the engine's C frames.
        return 0;
    }
    return 1;
}

// The engine may write "%PDF-1.0" for a 2.0 file: put the file's major digit back.
void fix_header_major_version(std::vector<std::uint8_t>& bytes, int version) {
    int major = 0;
    int minor = 0;
    if (version == 20) {
        major = 2;
    } else if (version >= 10 && version <= 17) {
        return;
    } else if (version >= 0 && version <= 2559) {
        major = version / 10;
        minor = version % 10;
    } else {
        return;
    }
    if (major < 2 || major > 9 || bytes.size() < 8) {
        return;
    }
    const std::string expected = fmt::format("%PDF-1.{}", minor);
    if (!std::equal(expected.begin(), expected.end(), bytes.begin())) {
        return;
    }
    bytes[5] = static_cast<std::uint8_t>('0' + major);
}

// The engine's write of the document into `buffer`: with `flags`, or at the
// output version the document asks for. False when the engine refuses.
bool engine_write(
    const engine::LoadedPdfiumDocument& document,
    FPDF_DWORD flags,
    std::vector<std::uint8_t>& buffer) {
    using engine::PdfiumFunctions;
    BufferWriter writer;
    writer.version = 1;
    writer.WriteBlock = &append_block;
    writer.buffer = &buffer;
    const engine::PdfiumBindings& bindings = document.bindings();
    return (document.output_version
                ? bindings.call<&PdfiumFunctions::FPDF_SaveWithVersion>(
                      document.handle(), &writer, flags, *document.output_version)
                : bindings.call<&PdfiumFunctions::FPDF_SaveAsCopy>(
                      document.handle(), &writer, flags)) != 0;
}

} // namespace

std::optional<std::vector<std::uint8_t>>
save_pdfium_document_incrementally(const engine::LoadedPdfiumDocument& document) {
    std::vector<std::uint8_t> buffer;
    if (document.output_version || !engine_write(document, FPDF_INCREMENTAL, buffer)) {
        return std::nullopt;
    }
    return buffer;
}

std::expected<std::vector<std::uint8_t>, error::EngineError>
save_pdfium_document_to_bytes(const engine::LoadedPdfiumDocument& document) {
    using engine::PdfiumFunctions;
    std::vector<std::uint8_t> buffer;
    const bool saved = engine_write(document, 0, buffer);
    if (!saved) {
        return std::unexpected(error::EngineError{
            .kind = error::EngineError::Kind::Pdfium,
            .code = error::PdfiumErrorCode::Unknown,
            .what = {}});
    }
    int version = 0;
    if (document.bindings().call<&PdfiumFunctions::FPDF_GetFileVersion>(
            document.handle(), &version) != 0) {
        fix_header_major_version(buffer, version);
    }
    return buffer;
}

std::expected<ObjectLevelView, error::CoreError> object_level_view(
    const engine::EngineDocument& document,
    const std::optional<std::string>& password,
    std::uint64_t generation) {
    std::vector<std::uint8_t> bytes;
    int engine_pages = 0;
    {
        engine::EngineLockGuard lock = engine::acquire_engine_lock();
        // The file as loaded with the changes since appended keeps every
        // earlier revision (and what signs it) as an unchanged prefix for the
        // updates written on top of the view; a document the engine cannot
        // extend that way is written out whole.
        if (auto extended = save_pdfium_document_incrementally(document.document())) {
            bytes = std::move(*extended);
        } else {
            auto saved = save_pdfium_document_to_bytes(document.document());
            if (!saved) {
                return std::unexpected(error::CoreError{error::EngineFailure{saved.error()}});
            }
            bytes = std::move(*saved);
        }
        // As the engine's page count is read everywhere: a negative answer counts as 0.
        engine_pages = std::max(document.document().page_count(), 0);
    }

    ObjectLevelView view;
    view.generation = generation;
    auto source = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    std::optional<std::string_view> pw;
    if (password) {
        pw = *password;
    }
    auto loaded = load_object_document(*source, pw);
    if (!loaded) {
        view.problem = fmt::format(
            "document illisible au niveau des objets : {}", error::to_string(loaded.error()));
    } else {
        view.document = std::move(loaded->document);
        view.encryption = std::move(loaded->encryption);
        auto pages = collect_page_tree_object_ids(view.document);
        if (pages) {
            view.page_ids = std::move(*pages);
        }
        if (static_cast<std::int64_t>(view.page_ids.size()) != engine_pages) {
            view.problem = fmt::format(
                "arbre des pages lu différemment ({} pages au lieu de {})",
                view.page_ids.size(),
                engine_pages);
        }
    }
    view.source = std::move(source);
    return view;
}

} // namespace quorvane::core::object_io
