// One window per user session: a later launch hands its documents to the
// running window over the Unix-domain stream socket "quorvane.sock" in
// XDG_RUNTIME_DIR and ends; the first process (and every relaunch) listens
// there on the thread "instance unique". A socket file left by a killed
// process is found stale (connection refused), removed and bound again.
// Log target: quorvane_app::single_instance.
#pragma once

#include "app/src/open_requests/queue.hpp"

#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace quorvane::app::open_requests {

inline constexpr std::string_view socket_file_name = "quorvane.sock";
inline constexpr std::string_view no_runtime_dir_text =
    "aucun dossier d'exécution propre à l'utilisateur";

// A listening socket, closed when the object goes.
class ListeningSocket {
public:
    explicit ListeningSocket(int fd)
        : fd_(fd) {}
    ListeningSocket(ListeningSocket&& other) noexcept
        : fd_(std::exchange(other.fd_, -1)) {}
    ListeningSocket& operator=(ListeningSocket&&) = delete;
    ListeningSocket(const ListeningSocket&) = delete;
    ListeningSocket& operator=(const ListeningSocket&) = delete;
    ~ListeningSocket();
    [[nodiscard]] int fd() const { return fd_; }

private:
    int fd_;
};

// XDG_RUNTIME_DIR when set, absolute and an existing folder.
std::optional<std::filesystem::path> user_runtime_dir();

// Creates, binds and listens; the error text on failure.
std::expected<ListeningSocket, std::string>
single_instance_listen(const std::filesystem::path& path);

struct HandedOver {};
struct Listening {
    ListeningSocket socket;
};
struct NoListener {};
using SingleInstanceOutcome = std::variant<HandedOver, Listening, NoListener>;

// The start-up step: a process that is not a relaunch first offers its
// documents to a running window; otherwise (and always for a relaunch) it
// becomes the listener. `runtime_dir` none means no socket location.
SingleInstanceOutcome start_single_instance(
    const std::vector<std::string>& documents,
    bool relaunch,
    const std::optional<std::filesystem::path>& runtime_dir);

// The body of the thread "instance unique": accepts connection after
// connection, reads each message and queues its documents. Never returns
// unless the socket stops accepting for good (closed), which only tests do.
void serve_open_requests(
    const std::shared_ptr<OpenRequestQueue>& queue, const ListeningSocket& socket);

} // namespace quorvane::app::open_requests
