#include "app/src/clipboard/image_source.hpp"

#include "app/src/clipboard/clipboard.hpp"
#include "core/src/imaging/decode_image.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

namespace quorvane::app::clipboard {
namespace {

using core::error::CoreError;

CoreError no_clipboard_image() {
    core::error::ImageFileProblem problem;
    problem.kind = core::error::ImageFileProblem::Kind::NoClipboardImage;
    return CoreError{core::error::ImageFile{problem}};
}

std::expected<ResolvedImage, CoreError>
resolve_clipboard(const ClipboardSource& source, const core::imaging::DecodeOptions& options) {
    auto read = clipboard_backend()->read_image();
    if (!read) {
        if (source.snapshot) {
            return resolve_image_source(*source.snapshot, options);
        }
        return std::unexpected(no_clipboard_image());
    }
    if (source.snapshot &&
        clipboard_image_fingerprint(read->width, read->height, read->bytes) == source.fingerprint) {
        // The clipboard still holds what the program put there: its own copy wins.
        return resolve_image_source(*source.snapshot, options);
    }
    constexpr auto limit = std::numeric_limits<std::uint32_t>::max();
    if (read->width > limit || read->height > limit) {
        return std::unexpected(no_clipboard_image());
    }
    auto image = core::imaging::import_rgba_pixels(
        static_cast<std::uint32_t>(read->width), static_cast<std::uint32_t>(read->height),
        std::move(read->bytes), options);
    if (!image) {
        return std::unexpected(image.error());
    }
    return ResolvedImage{std::move(*image), false};
}

} // namespace

std::expected<std::vector<std::uint8_t>, CoreError> read_whole_file(const std::filesystem::path& path) {
    const auto failure = [&](int code) {
        return std::unexpected(CoreError{core::error::FileAccess{path.string(), core::error::os_error_from_errno(code)}});
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return failure(errno);
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int code = errno;
            ::close(fd);
            return failure(code);
        }
        if (got == 0) {
            break;
        }
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    ::close(fd);
    return bytes;
}

std::expected<ResolvedImage, CoreError>
resolve_image_source(const ImageSource& source, const core::imaging::DecodeOptions& options) {
    if (const auto* file = std::get_if<FileSource>(&source.value)) {
        auto bytes = read_whole_file(file->path);
        if (!bytes) {
            return std::unexpected(bytes.error());
        }
        auto image = core::imaging::decode_imported_image(*bytes, options);
        if (!image) {
            return std::unexpected(image.error());
        }
        return ResolvedImage{std::move(*image), false};
    }
    if (const auto* kept = std::get_if<BytesSource>(&source.value)) {
        static const std::vector<std::uint8_t> nothing;
        auto image = core::imaging::decode_imported_image(kept->bytes ? *kept->bytes : nothing, options);
        if (!image) {
            return std::unexpected(image.error());
        }
        return ResolvedImage{std::move(*image), true};
    }
    if (const auto* clip = std::get_if<ClipboardSource>(&source.value)) {
        return resolve_clipboard(*clip, options);
    }
    const auto& prepared = std::get<PreparedSource>(source.value);
    if (!prepared.image) {
        return std::unexpected(no_clipboard_image());
    }
    return ResolvedImage{*prepared.image, false};
}

} // namespace quorvane::app::clipboard
