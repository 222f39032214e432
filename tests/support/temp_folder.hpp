// A fresh folder under the system's temporary folder for one test (or one
// benchmark run), removed with everything in it when the owner goes away.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quorvane::testing {

class TempFolder {
public:
    // Made with mkdtemp as "quorvane-{label}-XXXXXX"; throws std::system_error
    // when the folder cannot be made.
    explicit TempFolder(std::string_view label = "test");
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    // Gives the owner full rights on the folder again (a test may have taken
    // them away) and removes it; errors are ignored.
    ~TempFolder();

    [[nodiscard]] const std::filesystem::path& path() const noexcept { return path_; }
    [[nodiscard]] std::filesystem::path operator/(const std::filesystem::path& name) const {
        return path_ / name;
    }

private:
    std::filesystem::path path_;
};

// The whole file written with exactly these bytes (created or truncated).
void write_file_bytes(const std::filesystem::path& path, std::string_view bytes);

// The whole file's bytes; empty when it cannot be read.
[[nodiscard]] std::string read_file_bytes(const std::filesystem::path& path);

} // namespace quorvane::testing
