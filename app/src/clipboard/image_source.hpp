// Where an image insertion takes its image from: a file, bytes the program
// kept, or the clipboard. For the clipboard, the fingerprint of the image
// the program itself put there decides between its own stored copy and the
// pixels found on the clipboard.
#pragma once

#include "core/src/error/core_error.hpp"
#include "core/src/imaging/imported_image.hpp"

#include <expected>
#include <filesystem>
#include <memory>
#include <variant>
#include <vector>

namespace quorvane::app::clipboard {

struct ImageSource;

struct FileSource {
    std::filesystem::path path{};
};
struct BytesSource {
    std::shared_ptr<const std::vector<std::uint8_t>> bytes{};
};
struct ClipboardSource {
    // What the program stored when it copied an image, and the fingerprint of
    // the pixels it put on the clipboard then.
    std::shared_ptr<const ImageSource> snapshot{};
    std::uint64_t fingerprint = 0;
};
// Content already prepared for insertion; passes through unchanged.
struct PreparedSource {
    std::shared_ptr<const core::imaging::ImportedImage> image{};
};

struct ImageSource {
    std::variant<FileSource, BytesSource, ClipboardSource, PreparedSource> value{};
};

struct ResolvedImage {
    core::imaging::ImportedImage image{};
    bool from_bytes = false; // it came from a BytesSource
};

std::expected<ResolvedImage, core::error::CoreError>
resolve_image_source(const ImageSource& source, const core::imaging::DecodeOptions& options);

// The whole file's bytes; FileAccess naming the path when it cannot be read.
std::expected<std::vector<std::uint8_t>, core::error::CoreError> read_whole_file(const std::filesystem::path& path);

} // namespace quorvane::app::clipboard
