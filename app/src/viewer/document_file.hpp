// Reading a document file named on the command line or handed over by a
// later launch. The name may denote anything: a folder, a named pipe, a
// device, a file the user may not read. Only a regular file is read; the
// check is made on the opened descriptor (no window between check and read)
// and the open never blocks, so a pipe with no writer cannot hang the
// program. Nothing here throws.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

namespace quorvane::app::viewer {

enum class FileProblem : std::uint8_t {
    Missing,    // nothing by that name (or a dangling link)
    Folder,     // a directory
    NotRegular, // a named pipe, a socket, a device
    Unreadable, // no permission, or a read error
    TooLarge,   // above max_document_bytes
};

struct DocumentFileError {
    FileProblem problem = FileProblem::Unreadable;
    int system_error = 0; // errno for Unreadable, else 0
};

// Documents larger than this are refused before anything is read.
inline constexpr std::uint64_t max_document_bytes = std::uint64_t{4} << 30;

// The whole content of the regular file `path`.
std::expected<std::vector<std::uint8_t>, DocumentFileError>
read_document_file(const std::filesystem::path& path);

} // namespace quorvane::app::viewer
