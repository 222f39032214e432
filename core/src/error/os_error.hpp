// An operating-system error as the engine reports it inside FileAccess: the
// error kind (an errno value) and, for the few errors the program makes
// itself, its own text in place of the system's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

namespace quorvane::core::error {

struct OsError {
    enum class Origin : std::uint8_t {
        System,       // the text is what the system says for `code`
        Custom,       // the text is `custom_text`
        ReadOnlyFile, // a destination marked read-only; recognised by the application
    };

    std::error_code code{};
    Origin origin = Origin::System;
    std::string custom_text{};

    friend bool operator==(const OsError&, const OsError&) = default;
};

// The system's error for an errno value.
OsError os_error_from_errno(int errno_value);

// An error of the system kind `kind` with the program's own text.
OsError os_error_with_text(std::errc kind, std::string_view text);

// Permission denied because the destination is read-only:
// "le fichier est en lecture seule".
OsError read_only_file_error();

// The text written after the path in a FileAccess message.
std::string os_error_text(const OsError& error);

} // namespace quorvane::core::error
