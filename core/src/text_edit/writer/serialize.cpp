#include "core/src/text_edit/writer/serialize.hpp"

#include <utility>

namespace quorvane::core::text_edit::writer {

error::CoreError incremental_update_error(const pdf::IncrementalError& failure) {
    switch (failure.kind) {
    case pdf::IncrementalError::Kind::MissingStartxref:
        return error::core_error_damaged_structure("table des références croisées introuvable");
    case pdf::IncrementalError::Kind::Encryption:
        return error::core_error_damaged_structure("chiffrement : " + failure.cause.message());
    case pdf::IncrementalError::Kind::MissingEncryptReference:
        return error::core_error_damaged_structure("dictionnaire /Encrypt introuvable");
    }
    return error::core_error_damaged_structure(failure.message());
}

std::expected<std::vector<std::uint8_t>, error::CoreError> build_incremental_update_section(
    std::span<const std::uint8_t> file,
    std::span<const ChangedObject> objects,
    const IncrementalUpdateContext& context) {
    auto section = pdf::build_incremental_update_section(file, objects, context);
    if (!section) {
        return std::unexpected(incremental_update_error(section.error()));
    }
    return std::move(*section);
}

std::expected<std::vector<std::uint8_t>, error::CoreError> append_incremental_update(
    std::span<const std::uint8_t> file,
    std::span<const ChangedObject> objects,
    const IncrementalUpdateContext& context) {
    auto appended = pdf::append_incremental_update(file, objects, context);
    if (!appended) {
        return std::unexpected(incremental_update_error(appended.error()));
    }
    return std::move(*appended);
}

} // namespace quorvane::core::text_edit::writer
