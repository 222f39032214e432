#include "app/src/open_requests/single_instance.hpp"

#include "app/src/open_requests/message.hpp"
#include "core/src/support/logging.hpp"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace quorvane::app::open_requests {

namespace fs = std::filesystem;

namespace {

auto log() {
    return core::support::logger("quorvane_app::single_instance");
}

std::string errno_text(int error) {
    return std::system_category().message(error);
}

// The socket address for `path`, or none when the path is too long for one.
std::optional<sockaddr_un> address_of(const fs::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string& text = path.native();
    if (text.size() >= sizeof(address.sun_path)) {
        return std::nullopt;
    }
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return address;
}

class Connection {
public:
    explicit Connection(int fd)
        : fd_(fd) {}
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    [[nodiscard]] int fd() const { return fd_; }

private:
    int fd_;
};

std::expected<void, std::string> send_all(int fd, std::string_view message) {
    while (!message.empty()) {
        const ssize_t sent = ::send(fd, message.data(), message.size(), MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::unexpected(errno_text(errno));
        }
        if (sent == 0) {
            return std::unexpected(std::string("rien n'a pu être envoyé"));
        }
        message.remove_prefix(static_cast<std::size_t>(sent));
    }
    return {};
}

std::optional<std::string> current_folder() {
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    if (ec) {
        return std::nullopt;
    }
    return cwd.native();
}

// Reads a connection to its end, at most max_open_message_bytes.
std::expected<std::string, int> read_message(int fd) {
    std::string bytes;
    char chunk[16384];
    while (bytes.size() < max_open_message_bytes) {
        const std::size_t want = std::min(sizeof chunk, max_open_message_bytes - bytes.size());
        const ssize_t got = ::read(fd, chunk, want);
        if (got == 0) {
            break;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::unexpected(errno);
        }
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
    return bytes;
}

SingleInstanceOutcome listen_or_warn(const fs::path& location, const char* warning) {
    auto socket = single_instance_listen(location);
    if (!socket) {
        log()->warn(fmt::runtime(warning), socket.error());
        return NoListener{};
    }
    return Listening{std::move(*socket)};
}

} // namespace

ListeningSocket::~ListeningSocket() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

std::optional<fs::path> user_runtime_dir() {
    const char* value = std::getenv("XDG_RUNTIME_DIR");
    if (value == nullptr || value[0] != '/') {
        return std::nullopt;
    }
    struct stat info{};
    if (::stat(value, &info) != 0 || !S_ISDIR(info.st_mode)) {
        return std::nullopt;
    }
    return fs::path(value);
}

std::expected<ListeningSocket, std::string> single_instance_listen(const fs::path& path) {
    const auto address = address_of(path);
    if (!address) {
        return std::unexpected(fmt::format("chemin trop long pour une prise : {}", path.string()));
    }
    ListeningSocket socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (socket.fd() < 0) {
        return std::unexpected(errno_text(errno));
    }
    if (::bind(socket.fd(), reinterpret_cast<const sockaddr*>(&*address), sizeof(sockaddr_un)) !=
        0) {
        return std::unexpected(errno_text(errno));
    }
    if (::listen(socket.fd(), SOMAXCONN) != 0) {
        return std::unexpected(errno_text(errno));
    }
    return socket;
}

SingleInstanceOutcome start_single_instance(
    const std::vector<std::string>& documents,
    bool relaunch,
    const std::optional<fs::path>& runtime_dir) {
    if (relaunch) {
        if (!runtime_dir) {
            log()->warn("instance unique indisponible après la relance : {}", no_runtime_dir_text);
            return NoListener{};
        }
        const fs::path location = *runtime_dir / socket_file_name;
        ::unlink(location.c_str());
        return listen_or_warn(location, "instance unique indisponible après la relance : {}");
    }
    if (!runtime_dir) {
        log()->warn("instance unique indisponible : {}", no_runtime_dir_text);
        return NoListener{};
    }
    const fs::path location = *runtime_dir / socket_file_name;
    const auto cwd = current_folder();
    std::vector<std::string> entries;
    entries.reserve(documents.size());
    for (const std::string& document : documents) {
        entries.push_back(absolute_document_path(document, cwd));
    }
    const std::string message = build_open_message(entries);

    bool refused = false;
    if (const auto address = address_of(location)) {
        const Connection client(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (client.fd() >= 0) {
            if (::connect(
                    client.fd(),
                    reinterpret_cast<const sockaddr*>(&*address),
                    sizeof(sockaddr_un)) == 0) {
                if (auto sent = send_all(client.fd(), message); !sent) {
                    log()->warn("instance unique indisponible : {}", sent.error());
                    return NoListener{};
                }
                log()->info("fichiers remis à la fenêtre déjà ouverte");
                return HandedOver{};
            }
            refused = errno == ECONNREFUSED;
        }
    }
    if (refused) {
        // A socket file nobody listens on: left by a process that ended.
        ::unlink(location.c_str());
    }
    return listen_or_warn(location, "instance unique indisponible : {}");
}

void serve_open_requests(
    const std::shared_ptr<OpenRequestQueue>& queue, const ListeningSocket& socket) {
    auto platform_log = core::support::logger("quorvane_app::single_instance::platform");
    for (;;) {
        const int fd = ::accept4(socket.fd(), nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            const int error = errno;
            if (error == EINTR) {
                continue;
            }
            platform_log->warn("lancement suivant illisible : {}", errno_text(error));
            if (error == EBADF || error == EINVAL || error == ENOTSOCK) {
                return; // the socket itself is gone
            }
            continue;
        }
        const Connection connection(fd);
        // A sender that never closes must not stop the listener for good.
        const timeval timeout{10, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        const auto bytes = read_message(connection.fd());
        if (!bytes) {
            platform_log->warn("lancement suivant illisible : {}", errno_text(bytes.error()));
            continue;
        }
        const auto entries = parse_open_message(*bytes);
        if (!entries) {
            log()->warn("message d'un lancement suivant illisible ({} octets)", entries.error());
            continue;
        }
        log()->info("lancement suivant : {} fichier(s) ou lien(s) reçu(s)", entries->size());
        queue->push_documents(*entries);
        queue->request_raise();
    }
}

} // namespace quorvane::app::open_requests
