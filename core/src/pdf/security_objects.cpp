// Per-object encryption and decryption of the standard security handler.
#include "core/src/pdf/crypto.hpp"
#include "core/src/pdf/security.hpp"
#include "core/src/pdf/security_algorithms.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace quorvane::core::pdf {

namespace {

// Objects built in code are not depth-checked by a parser: the walk stops here
// rather than exhaust the stack.
constexpr std::size_t max_walk_depth = 512;

enum class Direction : std::uint8_t { Decrypt, Encrypt };

std::optional<std::string_view> name_value_of(const Dictionary& dict, std::string_view key) {
    const Object* value = dict.get(key);
    if (value == nullptr) {
        return std::nullopt;
    }
    auto n = value->as_name();
    return n ? std::optional<std::string_view>(*n) : std::nullopt;
}

CryptMethod named_method(const DocumentEncryption& e, std::string_view name) {
    const auto it = e.crypt_filters.find(std::string(name));
    if (it != e.crypt_filters.end()) {
        return it->second;
    }
    return name == "Identity" ? CryptMethod::None : CryptMethod::Unknown;
}

// ISO 32000-2 7.6.2 exempts the hexadecimal /Contents of a signature dictionary.
bool is_signature_dictionary(const Dictionary& dict) {
    const auto type = name_value_of(dict, "Type");
    if (type) {
        return *type == "Sig" || *type == "DocTimeStamp";
    }
    return dict.has("ByteRange");
}

bool is_exempt_signature_contents(bool signature, std::string_view key, const Object& value) {
    if (!signature || key != "Contents") {
        return false;
    }
    const auto* s = std::get_if<String>(&value.value);
    return s != nullptr && s->format == StringFormat::Hexadecimal;
}

// The method of a stream's data: the crypt filter a leading /Crypt filter names
// in its /DecodeParms (Identity when none), else /StmF.
CryptMethod stream_data_method(const DocumentEncryption& e, const Dictionary& dict) {
    if (e.v < 4) {
        return stream_method(e);
    }
    const Object* filter = dict.get("Filter");
    const Object* first_filter = filter;
    const Object* parms = dict.get("DecodeParms");
    if (filter != nullptr) {
        if (const auto* filters = std::get_if<Array>(&filter->value)) {
            first_filter = filters->items.empty() ? nullptr : &filters->items.front();
            if (parms != nullptr) {
                const auto* parm_array = std::get_if<Array>(&parms->value);
                parms = (parm_array == nullptr || parm_array->items.empty())
                            ? nullptr
                            : &parm_array->items.front();
            }
        }
    }
    if (first_filter == nullptr) {
        return stream_method(e);
    }
    auto first_name = first_filter->as_name();
    if (!first_name || *first_name != "Crypt") {
        return stream_method(e);
    }
    std::string_view crypt_filter = "Identity";
    if (parms != nullptr) {
        if (const auto* parm_dict = std::get_if<Dictionary>(&parms->value)) {
            crypt_filter = name_value_of(*parm_dict, "Name").value_or("Identity");
        }
    }
    return named_method(e, crypt_filter);
}

class Walker {
public:
    Walker(const DocumentEncryption& encryption, ObjectId id, Direction direction)
        : encryption_(encryption)
        , id_(id)
        , direction_(direction) {}

    std::expected<void, ObjectError> object(Object& object, std::size_t depth) {
        if (depth > max_walk_depth) {
            return failure(fmt::format("objects nested deeper than {} levels", max_walk_depth));
        }
        if (auto* s = std::get_if<String>(&object.value)) {
            return transform(string_method(encryption_), s->bytes);
        }
        if (auto* a = std::get_if<Array>(&object.value)) {
            for (Object& item : a->items) {
                auto r = this->object(item, depth + 1);
                if (!r) {
                    return r;
                }
            }
            return {};
        }
        if (auto* d = std::get_if<Dictionary>(&object.value)) {
            return dictionary(*d, depth);
        }
        if (auto* s = std::get_if<Stream>(&object.value)) {
            return stream(*s, depth);
        }
        return {};
    }

private:
    std::expected<void, ObjectError> dictionary(Dictionary& dict, std::size_t depth) {
        const bool signature = is_signature_dictionary(dict);
        for (auto& [key, value] : dict) {
            if (is_exempt_signature_contents(signature, key, value)) {
                continue;
            }
            auto r = object(value, depth + 1);
            if (!r) {
                return r;
            }
        }
        return {};
    }

    std::expected<void, ObjectError> stream(Stream& stream, std::size_t depth) {
        const auto type = name_value_of(stream.dict, "Type");
        if (type == "XRef") {
            return {}; // cross-reference streams are never encrypted
        }
        auto r = dictionary(stream.dict, depth);
        if (!r) {
            return r;
        }
        if (type == "Metadata" && encryption_.v >= 4 && !encryption_.encrypt_metadata) {
            return {};
        }
        const std::size_t stored_size = stream.content.size();
        std::string content = std::move(stream.content);
        r = transform(stream_data_method(encryption_, stream.dict), content);
        // /Length follows a change of size (AES); an unchanged size keeps the
        // entry as it is, an indirect length included.
        if (content.size() != stored_size) {
            stream.set_content(std::move(content));
        } else {
            stream.content = std::move(content);
        }
        return r;
    }

    std::expected<void, ObjectError> transform(CryptMethod method, std::string& data) {
        if (method == CryptMethod::None) {
            return {};
        }
        auto key = key_for(method);
        if (!key) {
            return std::unexpected(key.error());
        }
        std::expected<std::string, CryptoError> out;
        if (method == CryptMethod::Rc4) {
            out = rc4(*key, data);
        } else if (direction_ == Direction::Decrypt) {
            out = aes_decrypt(*key, data);
        } else {
            out = aes_encrypt(*key, data);
        }
        if (!out) {
            return failure(out.error().message);
        }
        data = std::move(*out);
        return {};
    }

    static std::expected<std::string, CryptoError>
    aes_decrypt(std::string_view key, std::string_view data) {
        if (data.empty()) {
            return std::string{};
        }
        if (data.size() % 16 != 0) {
            return std::unexpected(CryptoError{
                fmt::format("AES data of {} bytes is not a multiple of 16", data.size())});
        }
        return aes_cbc_decrypt(key, data.substr(0, 16), data.substr(16), CbcPadding::Pkcs7);
    }

    static std::expected<std::string, CryptoError>
    aes_encrypt(std::string_view key, std::string_view data) {
        auto iv = random_bytes(16);
        if (!iv) {
            return iv;
        }
        auto cipher = aes_cbc_encrypt(key, *iv, data, CbcPadding::Pkcs7);
        if (!cipher) {
            return cipher;
        }
        return *iv + *cipher;
    }

    // Keys are derived once per object and method.
    std::expected<std::string_view, ObjectError> key_for(CryptMethod method) {
        const auto slot = static_cast<std::size_t>(method);
        if (method == CryptMethod::Unknown) {
            return failure("unknown crypt filter method");
        }
        if (method == CryptMethod::AesV3) {
            if (encryption_.file_key.size() != 32) {
                return failure(fmt::format(
                    "AESV3 needs a 32-byte file key, not {} bytes", encryption_.file_key.size()));
            }
            return std::string_view(encryption_.file_key);
        }
        if (!keys_[slot]) {
            if (encryption_.file_key.empty()) {
                return failure("no file key");
            }
            auto key = object_key_r2_to_r4(
                encryption_.file_key, id_.number, id_.generation, method == CryptMethod::AesV2);
            if (!key) {
                return failure(key.error().message);
            }
            keys_[slot] = std::move(*key);
        }
        return std::string_view(*keys_[slot]);
    }

    std::unexpected<ObjectError> failure(std::string_view what) const {
        std::string detail = fmt::format("object {} {}: {}", id_.number, id_.generation, what);
        return std::unexpected(
            direction_ == Direction::Decrypt ? ObjectError::decryption(std::move(detail))
                                             : ObjectError::encryption(std::move(detail)));
    }

    const DocumentEncryption& encryption_;
    ObjectId id_;
    Direction direction_;
    std::array<std::optional<std::string>, 5> keys_{}; // indexed by CryptMethod
};

std::expected<void, ObjectError>
walk(const DocumentEncryption& encryption, ObjectId id, Object& object, Direction direction) {
    if (encryption.encrypt_dict_id == id) {
        return {}; // the encryption dictionary's own strings are stored in clear
    }
    Walker walker(encryption, id, direction);
    return walker.object(object, 0);
}

} // namespace

std::expected<void, ObjectError>
decrypt_object(const DocumentEncryption& encryption, ObjectId id, Object& object) {
    return walk(encryption, id, object, Direction::Decrypt);
}

std::expected<void, ObjectError>
encrypt_object(const DocumentEncryption& encryption, ObjectId id, Object& object) {
    return walk(encryption, id, object, Direction::Encrypt);
}

std::expected<DocumentEncryption, ObjectError>
encryption_with_free_dict_id(const Document& document, const DocumentEncryption& encryption) {
    DocumentEncryption copy = encryption;
    if (copy.encrypt_dict_id && document.find(*copy.encrypt_dict_id) == nullptr) {
        return copy;
    }
    std::uint32_t highest = document.max_id;
    if (!document.objects.empty()) {
        highest = std::max(highest, document.objects.rbegin()->first.number);
    }
    if (highest == UINT32_MAX) {
        return std::unexpected(ObjectError::write("no object number left for /Encrypt"));
    }
    copy.encrypt_dict_id = ObjectId{highest + 1, 0};
    return copy;
}

std::expected<void, ObjectError>
encrypt_document(Document& document, const DocumentEncryption& given) {
    if (document.is_encrypted()) {
        return std::unexpected(ObjectError::encryption("document is already encrypted"));
    }
    // After renumbering, the record's old id may hold a real object: never
    // overwrite it with the dictionary.
    auto placed = encryption_with_free_dict_id(document, given);
    if (!placed) {
        return std::unexpected(placed.error());
    }
    const DocumentEncryption& encryption = *placed;
    for (auto& [id, object] : document.objects) {
        auto r = encrypt_object(encryption, id, object);
        if (!r) {
            return r;
        }
    }
    const ObjectId dict_id = *encryption.encrypt_dict_id;
    document.set_object(dict_id, encryption.encrypt_dictionary());
    document.trailer.set("Encrypt", dict_id);
    return {};
}

} // namespace quorvane::core::pdf
