// The reply of a certified-signing job and the slot the App keeps it in.
// The job itself is started by the signature panel.
#pragma once

#include "core/src/error/core_error.hpp"
#include "core/src/support/channel.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <variant>
#include <vector>

namespace quorvane::app::jobs {

// A certificate whose revocation status could not be established.
enum class RevocationFinding : std::uint8_t { Unknown = 0, Unreachable = 1 };

struct CertifiedSigned {
    std::filesystem::path path{}; // the signed copy
    std::vector<RevocationFinding> revocation_findings{};
    bool timestamped = false;
    bool long_term = false; // long-term validation data were added
};

using CertifiedSigningReply = std::variant<CertifiedSigned, core::error::CoreError>;

struct CertifiedSigningJob {
    core::support::Receiver<CertifiedSigningReply> reply;
    std::shared_ptr<void> job{}; // the job's shared state, released with the receiver
};

} // namespace quorvane::app::jobs
