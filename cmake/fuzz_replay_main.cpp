// Runs a fuzz target over every file of its corpus folders (or single files)
// without libFuzzer, so the corpus stays a regression test under g++.
// A named folder that is missing or holds no file, or a file that cannot be
// read, fails the run: a renamed corpus must not pass by replaying nothing.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

bool run_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return false;
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    return true;
}

// Replays every regular file under `folder`; the number replayed, or -1
// after a failure.
int run_folder(const std::filesystem::path& folder) {
    int count = 0;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_regular_file() && !run_file(it->path())) {
            return -1;
        }
        count += it->is_regular_file() ? 1 : 0;
    }
    if (ec) {
        std::fprintf(stderr, "cannot list %s: %s\n", folder.c_str(), ec.message().c_str());
        return -1;
    }
    if (count == 0) {
        std::fprintf(stderr, "no input in %s\n", folder.c_str());
        return -1;
    }
    return count;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER_OR_FILE...\n", argv[0]);
        return 2;
    }
    int count = 0;
    // The empty input is always worth one run.
    LLVMFuzzerTestOneInput(nullptr, 0);
    for (int i = 1; i < argc; ++i) {
        std::error_code ec;
        const std::filesystem::path path(argv[i]);
        if (std::filesystem::is_directory(path, ec)) {
            const int replayed = run_folder(path);
            if (replayed < 0) {
                return 1;
            }
            count += replayed;
        } else if (std::filesystem::is_regular_file(path, ec)) {
            if (!run_file(path)) {
                return 1;
            }
            ++count;
        } else {
            std::fprintf(stderr, "no corpus at %s\n", path.c_str());
            return 1;
        }
    }
    std::printf("replayed %d inputs\n", count);
    return 0;
}
