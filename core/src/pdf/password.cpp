#include "core/src/pdf/password.hpp"

#include "core/src/pdf/text_string.hpp"

#include <fmt/format.h>
#include <unicode/urename.h>
#include <unicode/usprep.h>
#include <unicode/ustring.h>
#include <unicode/utypes.h>

#include <limits>
#include <memory>
#include <vector>

namespace quorvane::core::pdf {

namespace {

struct ProfileClose {
    void operator()(UStringPrepProfile* p) const noexcept { usprep_close(p); }
};
using Profile = std::unique_ptr<UStringPrepProfile, ProfileClose>;

struct CachedProfile {
    Profile profile{};
    UErrorCode status = U_ZERO_ERROR;
};

// ICU profiles are immutable once opened and usable from several threads, so
// one is opened on first use and kept for the process.
const CachedProfile& sasl_profile() {
    static const CachedProfile cached = [] {
        CachedProfile c;
        c.profile.reset(usprep_openByType(USPREP_RFC4013_SASLPREP, &c.status));
        return c;
    }();
    return cached;
}

std::unexpected<SaslprepError> failure(SaslprepError::Kind kind, std::string_view what) {
    return std::unexpected(SaslprepError{kind, fmt::format("SASLprep: {}", what)});
}

std::unexpected<SaslprepError> icu_failure(UErrorCode status) {
    switch (status) {
    case U_STRINGPREP_PROHIBITED_ERROR:
        return failure(SaslprepError::Kind::Prohibited, "prohibited code point");
    case U_STRINGPREP_UNASSIGNED_ERROR:
        return failure(SaslprepError::Kind::Unassigned, "unassigned code point");
    case U_STRINGPREP_CHECK_BIDI_ERROR:
        return failure(SaslprepError::Kind::Bidi, "bidirectional text rules broken");
    case U_INVALID_CHAR_FOUND:
    case U_ILLEGAL_CHAR_FOUND:
        return failure(SaslprepError::Kind::InvalidUtf8, "the text is not valid UTF-8");
    default:
        return failure(SaslprepError::Kind::Other, u_errorName(status));
    }
}

// ICU counts in int32_t; a password anywhere near that size is refused.
constexpr std::size_t max_input_bytes = std::numeric_limits<std::int32_t>::max() / 4;

} // namespace

std::expected<std::string, SaslprepError> saslprep(std::string_view utf8) {
    if (utf8.empty()) {
        return std::string{};
    }
    if (utf8.size() > max_input_bytes) {
        return failure(SaslprepError::Kind::Other, "text too long");
    }
    const CachedProfile& cached = sasl_profile();
    if (!cached.profile) {
        return icu_failure(cached.status);
    }

    UErrorCode status = U_ZERO_ERROR;
    const auto in_length = static_cast<std::int32_t>(utf8.size());
    // UTF-16 never needs more code units than UTF-8 has bytes.
    std::vector<UChar> utf16(utf8.size());
    std::int32_t utf16_length = 0;
    u_strFromUTF8(utf16.data(), in_length, &utf16_length, utf8.data(), in_length, &status);
    if (U_FAILURE(status)) {
        return icu_failure(status);
    }

    // Mapping and NFKC can lengthen the text: ask ICU for the size when needed.
    std::vector<UChar> prepared(static_cast<std::size_t>(utf16_length) * 2 + 16);
    UParseError parse_error{};
    auto capacity = static_cast<std::int32_t>(prepared.size());
    std::int32_t prepared_length = usprep_prepare(
        cached.profile.get(),
        utf16.data(),
        utf16_length,
        prepared.data(),
        capacity,
        USPREP_DEFAULT,
        &parse_error,
        &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        status = U_ZERO_ERROR;
        prepared.resize(static_cast<std::size_t>(prepared_length));
        capacity = prepared_length;
        prepared_length = usprep_prepare(
            cached.profile.get(),
            utf16.data(),
            utf16_length,
            prepared.data(),
            capacity,
            USPREP_DEFAULT,
            &parse_error,
            &status);
    }
    if (U_FAILURE(status)) {
        return icu_failure(status);
    }

    std::int32_t out_length = 0;
    status = U_ZERO_ERROR;
    u_strToUTF8(nullptr, 0, &out_length, prepared.data(), prepared_length, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) {
        return icu_failure(status);
    }
    std::string out(static_cast<std::size_t>(out_length), '\0');
    status = U_ZERO_ERROR;
    u_strToUTF8(out.data(), out_length, &out_length, prepared.data(), prepared_length, &status);
    if (U_FAILURE(status)) {
        return icu_failure(status);
    }
    return out;
}

std::expected<std::string, SaslprepError> password_bytes_r5_r6(std::string_view utf8) {
    auto prepared = saslprep(utf8);
    if (prepared && prepared->size() > 127) {
        prepared->resize(127);
    }
    return prepared;
}

std::string password_bytes_r2_to_r4(std::string_view utf8) {
    return encode_pdfdoc_lossy(utf8);
}

bool is_unrepresentable_in_aes128_password(char32_t c) {
    return c >= 256 || pdfdoc_to_unicode(static_cast<std::uint8_t>(c)) != c;
}

} // namespace quorvane::core::pdf
