#include "core/src/error/os_error.hpp"

namespace quorvane::core::error {

OsError os_error_from_errno(int errno_value) {
    return OsError{.code = std::error_code(errno_value, std::generic_category())};
}

OsError os_error_with_text(std::errc kind, std::string_view text) {
    return OsError{
        .code = std::make_error_code(kind),
        .origin = OsError::Origin::Custom,
        .custom_text = std::string(text)};
}

OsError read_only_file_error() {
    return OsError{
        .code = std::make_error_code(std::errc::permission_denied),
        .origin = OsError::Origin::ReadOnlyFile,
        .custom_text = "le fichier est en lecture seule"};
}

std::string os_error_text(const OsError& error) {
    if (error.origin == OsError::Origin::System) {
        return error.code.message();
    }
    return error.custom_text;
}

} // namespace quorvane::core::error
