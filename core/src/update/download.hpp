// Fetching for updates: the manifest, its signature and packages, over
// HTTP(S) through libcurl (http and https only, redirects followed), and the
// whole check and download jobs built on it.
#pragma once

#include "core/src/update/manifest.hpp"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

namespace quorvane::core::update {

// Receives the body's bytes; false when they could not be written (the
// text of the failure in `error`).
using ByteSink = std::function<bool(std::span<const std::uint8_t> bytes, std::string& error)>;

// One GET: a status other than 200 is ServerRefused with the status line;
// more than `max_bytes` is ResponseTooLarge; a body cut short is
// DownloadInterrupted; a raised cancel flag is DownloadCancelled. Gives the
// number of bytes the sink received.
std::expected<std::uint64_t, UpdateError> download_update_package(
    std::string_view url,
    std::string_view user_agent,
    std::chrono::seconds timeout,
    std::uint64_t max_bytes,
    const std::atomic<bool>* cancel,
    const ByteSink& sink,
    const std::function<void(std::uint64_t)>& progress);

struct UpdateCheckRequest {
    std::string manifest_url{};
    std::string public_key{};
    std::string user_agent{};
    std::chrono::seconds timeout{20};
    ReleaseVersion current_version{};
    std::string platform_key{};
};

// Fetches the manifest and its signature, refuses both unless the signature
// verifies, reads the manifest and decides.
std::expected<UpdateCheckOutcome, UpdateError> parse_update_manifest(UpdateCheckRequest request);

struct UpdateDownloadJob {
    std::filesystem::path folder{};
    std::chrono::seconds timeout{20};
    UpdateOffer offer{};
    std::shared_ptr<std::atomic<bool>> cancel = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<std::uint64_t>> progress = std::make_shared<std::atomic<std::uint64_t>>(0);
    std::function<void()> repaint{};
};

// Downloads the offered package into the job's folder as "<name>.part", and
// gives its final path once its size and SHA-256 digest are those of the
// signed manifest. A verified package already there is taken without a
// request; a failed download leaves no partial file.
std::expected<std::filesystem::path, UpdateError> run_update_download(const UpdateDownloadJob& job);

// The file's SHA-256 digest and length, read in chunks of 256 KiB.
std::expected<std::pair<std::array<std::uint8_t, 32>, std::uint64_t>, std::string>
verify_update_package_sha256(const std::filesystem::path& path);

} // namespace quorvane::core::update
