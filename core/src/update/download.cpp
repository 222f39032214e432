#include "core/src/update/download.hpp"

#include <curl/curl.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace quorvane::core::update {
namespace {

using Kind = UpdateDownloadError::Kind;

UpdateError download_error(Kind kind, std::string text = {}) {
    return UpdateDownloadError{kind, std::move(text)};
}

struct Transfer {
    const ByteSink* sink = nullptr;
    const std::function<void(std::uint64_t)>* progress = nullptr;
    const std::atomic<bool>* cancel = nullptr;
    std::uint64_t max_bytes = 0;
    std::uint64_t received = 0;
    bool too_large = false;
    bool write_failed = false;
    std::string write_error{};
    std::string status_line{};
    long status = 0;
};

std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ')) {
            line.remove_suffix(1);
        }
        t->status_line = std::string(line); // the last response's wins (redirects)
    }
    return size * count;
}

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (t->received + bytes > t->max_bytes) {
        t->too_large = true;
        return 0;
    }
    if (!(*t->sink)({reinterpret_cast<const std::uint8_t*>(data), bytes}, t->write_error)) {
        t->write_failed = true;
        return 0;
    }
    t->received += bytes;
    if (t->progress && *t->progress) {
        (*t->progress)(t->received);
    }
    return bytes;
}

int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* t = static_cast<Transfer*>(user);
    return t->cancel != nullptr && t->cancel->load() ? 1 : 0;
}

std::string host_of(std::string_view url) {
    const std::size_t scheme = url.find("://");
    std::string_view rest = scheme == std::string_view::npos ? url : url.substr(scheme + 3);
    return std::string(rest.substr(0, rest.find_first_of("/?#")));
}

bool curl_ready() {
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

struct CurlHandle {
    CURL* curl = curl_easy_init();
    CurlHandle() = default;
    CurlHandle(const CurlHandle&) = delete;
    CurlHandle& operator=(const CurlHandle&) = delete;
    ~CurlHandle() {
        if (curl != nullptr) {
            curl_easy_cleanup(curl);
        }
    }
};

} // namespace

std::expected<std::uint64_t, UpdateError> download_update_package(
    std::string_view url,
    std::string_view user_agent,
    std::chrono::seconds timeout,
    std::uint64_t max_bytes,
    const std::atomic<bool>* cancel,
    const ByteSink& sink,
    const std::function<void(std::uint64_t)>& progress) {
    const std::string address(url);
    if (!(address.starts_with("http://") || address.starts_with("https://")) || host_of(address).empty()) {
        return std::unexpected(download_error(Kind::DownloadFailed, fmt::format("adresse invalide : {}", address)));
    }
    if (!curl_ready()) {
        return std::unexpected(download_error(Kind::ServerUnreachable, "initialisation de libcurl impossible"));
    }
    CurlHandle handle;
    if (handle.curl == nullptr) {
        return std::unexpected(download_error(Kind::ServerUnreachable, "initialisation de libcurl impossible"));
    }
    Transfer t;
    t.sink = &sink;
    t.progress = &progress;
    t.cancel = cancel;
    t.max_bytes = max_bytes;
    const std::string agent(user_agent);
    char error_text[CURL_ERROR_SIZE] = {};
    CURL* c = handle.curl;
    curl_easy_setopt(c, CURLOPT_URL, address.c_str());
    curl_easy_setopt(c, CURLOPT_USERAGENT, agent.c_str());
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 8L);
    // Only the two schemes, also after a redirect.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, static_cast<long>(timeout.count()));
    // A stalled transfer ends after the time-out; a slow steady one goes on.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(timeout.count()));
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error_text);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &on_header);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &on_body);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &on_progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    const CURLcode code = curl_easy_perform(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &t.status);
    if (code == CURLE_OK) {
        if (t.status != 200) {
            return std::unexpected(download_error(Kind::ServerRefused, t.status_line));
        }
        return t.received;
    }
    const std::string detail = error_text[0] != '\0' ? std::string(error_text) : std::string(curl_easy_strerror(code));
    switch (code) {
    case CURLE_ABORTED_BY_CALLBACK:
        return std::unexpected(download_error(Kind::DownloadCancelled));
    case CURLE_WRITE_ERROR:
        if (t.too_large) {
            return std::unexpected(download_error(Kind::ResponseTooLarge));
        }
        return std::unexpected(download_error(Kind::WriteFailed, t.write_error));
    case CURLE_FILESIZE_EXCEEDED:
        return std::unexpected(download_error(Kind::ResponseTooLarge));
    case CURLE_HTTP_RETURNED_ERROR:
        return std::unexpected(download_error(Kind::ServerRefused, t.status_line.empty() ? detail : t.status_line));
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
        if (t.received > 0) {
            return std::unexpected(download_error(Kind::DownloadInterrupted));
        }
        break;
    case CURLE_TOO_MANY_REDIRECTS:
        return std::unexpected(download_error(Kind::DownloadFailed, "trop de redirections"));
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
        return std::unexpected(download_error(Kind::DownloadFailed, fmt::format("adresse invalide : {}", address)));
    default:
        break;
    }
    return std::unexpected(download_error(Kind::ServerUnreachable, fmt::format("{} : {}", host_of(address), detail)));
}

std::expected<UpdateCheckOutcome, UpdateError> parse_update_manifest(UpdateCheckRequest request) {
    const auto fetch = [&](const std::string& url, std::uint64_t limit) -> std::expected<std::vector<std::uint8_t>, UpdateError> {
        std::vector<std::uint8_t> body;
        const ByteSink sink = [&](std::span<const std::uint8_t> bytes, std::string&) {
            body.insert(body.end(), bytes.begin(), bytes.end());
            return true;
        };
        auto got = download_update_package(url, request.user_agent, request.timeout, limit, nullptr, sink, {});
        if (!got) {
            return std::unexpected(got.error());
        }
        return body;
    };
    auto manifest = fetch(request.manifest_url, 65536);
    if (!manifest) {
        return std::unexpected(manifest.error());
    }
    auto signature = fetch(signature_url(request.manifest_url), 4096);
    if (!signature) {
        return std::unexpected(signature.error());
    }
    if (auto verified = verify_minisign_signature(request.public_key, *manifest, *signature); !verified) {
        return std::unexpected(verified.error());
    }
    auto parsed = parse_manifest_text(*manifest);
    if (!parsed) {
        return std::unexpected(parsed.error());
    }
    return decide_update(std::move(*parsed), request.current_version, request.platform_key, request.manifest_url);
}

std::expected<std::pair<std::array<std::uint8_t, 32>, std::uint64_t>, std::string>
verify_update_package_sha256(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::unexpected(std::string(std::strerror(errno)));
    }
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    EVP_DigestInit_ex(context, EVP_sha256(), nullptr);
    std::vector<std::uint8_t> chunk(262144);
    std::uint64_t length = 0;
    for (;;) {
        const ssize_t got = ::read(fd, chunk.data(), chunk.size());
        if (got < 0) {
            const std::string error = std::strerror(errno);
            EVP_MD_CTX_free(context);
            ::close(fd);
            return std::unexpected(error);
        }
        if (got == 0) {
            break;
        }
        EVP_DigestUpdate(context, chunk.data(), static_cast<std::size_t>(got));
        length += static_cast<std::uint64_t>(got);
    }
    std::array<std::uint8_t, 32> digest{};
    unsigned int size = 0;
    EVP_DigestFinal_ex(context, digest.data(), &size);
    EVP_MD_CTX_free(context);
    ::close(fd);
    return std::make_pair(digest, length);
}

namespace {

// Streams into the partial file; the descriptor is closed and the file
// removed unless the download is kept.
struct PartialFile {
    std::filesystem::path path;
    int fd = -1;
    bool keep = false;
    PartialFile(std::filesystem::path file, int descriptor)
        : path(std::move(file))
        , fd(descriptor) {}
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;
    ~PartialFile() {
        if (fd >= 0) {
            ::close(fd);
        }
        if (!keep) {
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
        }
    }
};

UpdateError write_failed(std::string message) {
    return PackageWriteFailed{std::move(message)};
}

} // namespace

std::expected<std::filesystem::path, UpdateError> run_update_download(const UpdateDownloadJob& job) {
    auto last_repaint = std::chrono::steady_clock::now();
    const auto report_download_progress = [&](std::uint64_t bytes) {
        job.progress->store(bytes);
        const auto now = std::chrono::steady_clock::now();
        if (now > last_repaint && now - last_repaint > std::chrono::milliseconds(150)) {
            last_repaint = now;
            if (job.repaint) {
                job.repaint();
            }
        }
    };
    std::error_code error;
    std::filesystem::create_directories(job.folder, error);
    if (error) {
        return std::unexpected(write_failed(error.message()));
    }
    const std::string name = update_package_file_name(job.offer.asset.location, job.offer.asset.platform);
    const std::filesystem::path final_path = job.folder / name;
    const std::filesystem::path partial_path = job.folder / (name + ".part");
    if (auto present = verify_update_package_sha256(final_path);
        present && present->second == job.offer.asset.size && present->first == job.offer.asset.sha256) {
        report_download_progress(job.offer.asset.size);
        return final_path;
    }
    PartialFile partial{partial_path, ::open(partial_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)};
    if (partial.fd < 0) {
        partial.keep = true; // nothing was created
        return std::unexpected(write_failed(std::strerror(errno)));
    }
    const ByteSink sink = [&](std::span<const std::uint8_t> bytes, std::string& failure) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t wrote = ::write(partial.fd, bytes.data() + done, bytes.size() - done);
            if (wrote < 0) {
                if (errno == EINTR) {
                    continue;
                }
                failure = std::strerror(errno);
                return false;
            }
            done += static_cast<std::size_t>(wrote);
        }
        return true;
    };
    auto received = download_update_package(job.offer.package_url, "Quorvane/0.1.25", job.timeout,
                                            job.offer.asset.size, job.cancel.get(), sink, report_download_progress);
    if (!received) {
        return std::unexpected(received.error());
    }
    while (::fsync(partial.fd) != 0) {
        if (errno != EINTR) {
            return std::unexpected(write_failed(std::strerror(errno)));
        }
    }
    ::close(partial.fd);
    partial.fd = -1;
    if (*received != job.offer.asset.size) {
        return std::unexpected(PackageIncomplete{job.offer.asset.size, *received});
    }
    auto check = verify_update_package_sha256(partial_path);
    if (!check) {
        return std::unexpected(write_failed(check.error()));
    }
    if (check->second != job.offer.asset.size) {
        return std::unexpected(PackageIncomplete{job.offer.asset.size, check->second});
    }
    if (check->first != job.offer.asset.sha256) {
        return std::unexpected(PackageDigestMismatch{});
    }
    std::filesystem::remove(final_path, error);
    std::filesystem::rename(partial_path, final_path, error);
    if (error) {
        return std::unexpected(write_failed(error.message()));
    }
    partial.keep = true;
    return final_path;
}

} // namespace quorvane::core::update
