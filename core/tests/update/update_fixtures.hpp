// Test helpers for signed updates: a minisign key made for the test with
// libsodium, signatures in the minisign text form, and the local HTTP
// server of update_test_server.py.
#pragma once

#include "tests/support/temp_folder.hpp"

#include <signal.h>
#include <sodium.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <span>
#include <string>

namespace quorvane::testing {

inline std::string base64_of(std::span<const std::uint8_t> bytes) {
    std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), bytes.data(), bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    out.resize(std::strlen(out.c_str()));
    return out;
}

struct TestSigner {
    std::array<std::uint8_t, 32> public_key{};
    std::array<std::uint8_t, 64> secret_key{};
    std::array<std::uint8_t, 8> key_id{};

    explicit TestSigner(std::uint8_t id_byte = 7) {
        if (sodium_init() < 0) {
            std::abort();
        }
        crypto_sign_keypair(public_key.data(), secret_key.data());
        key_id.fill(id_byte);
    }

    // The key line alone (56 Base64 characters).
    [[nodiscard]] std::string public_key_text() const {
        std::vector<std::uint8_t> bytes{'E', 'd'};
        bytes.insert(bytes.end(), key_id.begin(), key_id.end());
        bytes.insert(bytes.end(), public_key.begin(), public_key.end());
        return base64_of(bytes);
    }

    // A minisign signature text; "ED" signs the BLAKE2b-512 digest, "Ed" the data.
    [[nodiscard]] std::string sign(std::span<const std::uint8_t> data, std::string comment = "timestamp:1",
                                   bool prehashed = true) const {
        std::array<std::uint8_t, 64> digest{};
        crypto_generichash(digest.data(), digest.size(), data.data(), data.size(), nullptr, 0);
        std::array<std::uint8_t, 64> sig{};
        if (prehashed) {
            crypto_sign_detached(sig.data(), nullptr, digest.data(), digest.size(), secret_key.data());
        } else {
            crypto_sign_detached(sig.data(), nullptr, data.data(), data.size(), secret_key.data());
        }
        std::vector<std::uint8_t> line2{'E', static_cast<std::uint8_t>(prehashed ? 'D' : 'd')};
        line2.insert(line2.end(), key_id.begin(), key_id.end());
        line2.insert(line2.end(), sig.begin(), sig.end());
        std::vector<std::uint8_t> global_data(sig.begin(), sig.end());
        global_data.insert(global_data.end(), comment.begin(), comment.end());
        std::array<std::uint8_t, 64> global{};
        crypto_sign_detached(global.data(), nullptr, global_data.data(), global_data.size(), secret_key.data());
        return "untrusted comment: signature du test\n" + base64_of(line2) + "\ntrusted comment: " + comment + "\n" +
               base64_of(global) + "\n";
    }
};

inline std::span<const std::uint8_t> bytes_of(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// python3 update_test_server.py FOLDER on 127.0.0.1; killed when dropped.
class UpdateServer {
public:
    UpdateServer(const std::filesystem::path& script, const std::filesystem::path& folder) {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], 1);
            close(fds[0]);
            execlp("python3", "python3", script.c_str(), folder.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        FILE* out = fdopen(fds[0], "r");
        char line[64] = {};
        if (out != nullptr && std::fgets(line, sizeof line, out) != nullptr) {
            port_ = std::atoi(line);
        }
        if (out != nullptr) {
            std::fclose(out);
        }
    }
    UpdateServer(const UpdateServer&) = delete;
    UpdateServer& operator=(const UpdateServer&) = delete;
    ~UpdateServer() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    [[nodiscard]] std::string url(std::string_view path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
    }
    [[nodiscard]] bool ready() const { return port_ > 0; }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

} // namespace quorvane::testing
