#include "core/src/pdf/layer.hpp"

#include "core/src/pdf/parser.hpp"
#include "core/src/support/logging.hpp"

#include <string>
#include <utility>

namespace quorvane::core::pdf {

namespace {

constexpr std::string_view log_target = "quorvane_core::pdf";

void log_warnings(const ParsedFile& file) {
    if (file.warnings.empty()) {
        return;
    }
    auto log = support::logger(log_target);
    for (std::size_t i = 0; i < file.warnings.size(); ++i) {
        // The first line of a recovered file says why it was recovered.
        if (i == 0 && file.recovered) {
            log->warn("{}", file.warnings[i]);
        } else {
            log->debug("{}", file.warnings[i]);
        }
    }
}

// The id of the encryption dictionary, when /Encrypt is a reference to one.
std::optional<ObjectId> encryption_dictionary_id(const Document& doc) {
    const Object* encrypt = doc.trailer.get("Encrypt");
    if (encrypt == nullptr) {
        return std::nullopt;
    }
    auto id = encrypt->as_reference();
    if (!id) {
        return std::nullopt;
    }
    const Object* target = doc.find(*id);
    if (target == nullptr || !target->as_dict()) {
        return std::nullopt;
    }
    return *id;
}

// The first string of the trailer's /ID, or empty.
std::string first_file_id(const Document& doc) {
    const Object* id = doc.trailer.get("ID");
    if (id == nullptr) {
        return {};
    }
    auto resolved = doc.dereference(*id);
    if (!resolved) {
        return {};
    }
    auto array = resolved->object->as_array();
    if (!array || (*array)->items.empty()) {
        return {};
    }
    auto first = doc.dereference((*array)->items.front());
    if (!first) {
        return {};
    }
    auto s = first->object->as_string();
    return s ? (*s)->bytes : std::string{};
}

void decrypt_all(Document& doc, const DocumentEncryption& encryption, ObjectId dict_id) {
    std::size_t failed = 0;
    for (auto& [id, object] : doc.objects) {
        if (id == dict_id) {
            continue;
        }
        Object copy = object;
        auto r = decrypt_object(encryption, id, copy);
        if (r) {
            object = std::move(copy);
        } else if (failed++ == 0) {
            support::logger(log_target)->warn(
                "object {} {} kept as stored: {}", id.number, id.generation, r.error().message());
        }
    }
    if (failed > 1) {
        support::logger(log_target)->warn("{} objects kept as stored after decryption errors", failed);
    }
}

} // namespace

std::expected<ObjectLevelDocument, ObjectError> layer_parse(
    std::span<const std::uint8_t> bytes,
    std::optional<std::string_view> password,
    const Limits& limits) {
    auto file = parse_file(bytes, limits);
    if (!file) {
        return std::unexpected(file.error());
    }
    ObjectLevelDocument result;
    const std::optional<ObjectId> dict_id = encryption_dictionary_id(file->document);
    if (!dict_id) {
        expand_object_streams(*file, limits);
        log_warnings(*file);
        result.document = std::move(file->document);
        return result;
    }

    const Dictionary& encrypt_dict = std::get<Dictionary>(file->document.find(*dict_id)->value);
    const std::string first_id = first_file_id(file->document);
    auto encryption = authenticate_encryption(encrypt_dict, first_id, "", PasswordRoles::UserOnly);
    if (!encryption && password) {
        encryption =
            authenticate_encryption(encrypt_dict, first_id, *password, PasswordRoles::UserThenOwner);
        if (!encryption) {
            return std::unexpected(encryption.error());
        }
    }
    if (!encryption) {
        support::logger(log_target)->warn("PDF is encrypted and requires a password");
        expand_object_streams(*file, limits);
        log_warnings(*file);
        result.document = std::move(file->document);
        return result;
    }

    encryption->encrypt_dict_id = *dict_id;
    // Object streams are encrypted as a whole: decrypt them before reading them.
    decrypt_all(file->document, *encryption, *dict_id);
    expand_object_streams(*file, limits);
    log_warnings(*file);
    file->document.trailer.remove("Encrypt");
    file->document.remove_object(*dict_id);
    result.document = std::move(file->document);
    result.encryption = std::move(*encryption);
    return result;
}

} // namespace quorvane::core::pdf
