#include "app/src/viewer/document_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace quorvane::app::viewer {

namespace {

// Closes the descriptor when the read is over, whatever the outcome.
class Descriptor {
public:
    explicit Descriptor(int fd)
        : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    [[nodiscard]] int get() const { return fd_; }

private:
    int fd_;
};

DocumentFileError problem_of_mode(mode_t mode) {
    if (S_ISDIR(mode)) {
        return {FileProblem::Folder, 0};
    }
    return {FileProblem::NotRegular, 0};
}

} // namespace

std::expected<std::vector<std::uint8_t>, DocumentFileError>
read_document_file(const std::filesystem::path& path) {
    // A look at the name first: a folder or a special file is named as such
    // even when it could not be opened for reading.
    struct stat named{};
    if (::stat(path.c_str(), &named) != 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) {
            return std::unexpected(DocumentFileError{FileProblem::Missing, 0});
        }
        return std::unexpected(DocumentFileError{FileProblem::Unreadable, error});
    }
    if (!S_ISREG(named.st_mode)) {
        return std::unexpected(problem_of_mode(named.st_mode));
    }
    // O_NONBLOCK: should the name have become a pipe since, the open returns
    // at once instead of waiting for a writer; the descriptor check below
    // then refuses it.
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) {
        const int error = errno;
        if (error == ENOENT) {
            return std::unexpected(DocumentFileError{FileProblem::Missing, 0});
        }
        return std::unexpected(DocumentFileError{FileProblem::Unreadable, error});
    }
    struct stat opened{};
    if (::fstat(fd.get(), &opened) != 0) {
        return std::unexpected(DocumentFileError{FileProblem::Unreadable, errno});
    }
    if (!S_ISREG(opened.st_mode)) {
        return std::unexpected(problem_of_mode(opened.st_mode));
    }
    if (static_cast<std::uint64_t>(opened.st_size) > max_document_bytes) {
        return std::unexpected(DocumentFileError{FileProblem::TooLarge, 0});
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(opened.st_size));
    std::uint8_t chunk[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd.get(), chunk, sizeof chunk);
        if (got == 0) {
            break;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::unexpected(DocumentFileError{FileProblem::Unreadable, errno});
        }
        if (bytes.size() + static_cast<std::size_t>(got) > max_document_bytes) {
            return std::unexpected(DocumentFileError{FileProblem::TooLarge, 0});
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    return bytes;
}

} // namespace quorvane::app::viewer
