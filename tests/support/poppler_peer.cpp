#include "tests/support/poppler_peer.hpp"

#include "tests/support/temp_folder.hpp"

#include <array>
#include <cstdio>

namespace quorvane::testing {

std::string pdftotext_text(std::string_view pdf, bool layout) {
    const TempFolder folder("pdftotext");
    const auto path = folder / "file.pdf";
    write_file_bytes(path, pdf);
    const std::string command = std::string("pdftotext -q ") + (layout ? "-layout " : "") +
                                "-enc UTF-8 '" + path.string() + "' - 2>/dev/null";
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer{};
        std::size_t n = 0;
        while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
            output.append(buffer.data(), n);
        }
        ::pclose(pipe);
    }
    return output;
}

} // namespace quorvane::testing
