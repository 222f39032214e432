// Builds small PDF files for tests from object bodies, computing the
// cross-reference table, so a test shows exactly the bytes that matter.
//
//   PdfBuilder b;
//   b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
//   b.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
//   b.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] >>");
//   std::string pdf = b.build("<< /Root 1 0 R >>");   // /Size is added
//
// Header-only: every test suite of the project may include it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::testing {

class PdfBuilder {
public:
    explicit PdfBuilder(std::string version = "1.7")
        : version_(std::move(version)) {}

    // Object `number` generation 0 with the given body (without "obj"/"endobj").
    PdfBuilder& add(int number, std::string body) {
        objects_[number] = std::move(body);
        return *this;
    }

    // A stream object: `dict` is the dictionary without /Length, which is added.
    PdfBuilder& add_stream(int number, std::string_view dict, std::string_view data) {
        std::string d(dict);
        const auto close = d.rfind(">>");
        const std::string length = " /Length " + std::to_string(data.size()) + " ";
        d.insert(close == std::string::npos ? d.size() : close, length);
        return add(number, d + "\nstream\n" + std::string(data) + "\nendstream");
    }

    // The whole file with a classic cross-reference table. `trailer` is the
    // trailer dictionary; /Size is inserted when it has none.
    [[nodiscard]] std::string build(std::string_view trailer) const {
        std::string out = "%PDF-" + version_ + "\n%\xE2\xE3\xCF\xD3\n";
        int max = 0;
        std::map<int, std::size_t> offsets;
        for (const auto& [number, body] : objects_) {
            offsets[number] = out.size();
            out += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
            max = number > max ? number : max;
        }
        const std::size_t xref = out.size();
        out += "xref\n0 " + std::to_string(max + 1) + "\n0000000000 65535 f \n";
        for (int n = 1; n <= max; ++n) {
            char line[21];
            const auto it = offsets.find(n);
            if (it == offsets.end()) {
                std::snprintf(line, sizeof line, "%010d %05d f \n", 0, 0);
            } else {
                std::snprintf(line, sizeof line, "%010zu %05d n \n", it->second, 0);
            }
            out += line;
        }
        std::string t(trailer);
        if (t.find("/Size") == std::string::npos) {
            const auto open = t.find("<<");
            t.insert(open == std::string::npos ? 0 : open + 2, " /Size " + std::to_string(max + 1));
        }
        out += "trailer\n" + t + "\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
        return out;
    }

private:
    std::string version_;
    std::map<int, std::string> objects_;
};

// A one-page document whose page has the given content stream and boxes.
// `page_extra` is added to the page dictionary (e.g. "/Rotate 90 /CropBox [...]").
inline std::string one_page_pdf(
    std::string_view content,
    std::string_view media_box = "[0 0 200 100]",
    std::string_view page_extra = "") {
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.add(
        3,
        "<< /Type /Page /Parent 2 0 R /MediaBox " + std::string(media_box) + " " +
            std::string(page_extra) + " /Contents 4 0 R /Resources << >> >>");
    b.add_stream(4, "<< >>", content);
    return b.build("<< /Root 1 0 R >>");
}

// A document of `pages` empty pages of the given size (for counts and benchmarks).
inline std::string many_pages_pdf(int pages, std::string_view media_box = "[0 0 612 792]") {
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (int i = 0; i < pages; ++i) {
        const int page = 4 + 2 * i;
        kids += std::to_string(page) + " 0 R ";
        b.add(
            page,
            "<< /Type /Page /Parent 2 0 R /MediaBox " + std::string(media_box) + " /Contents " +
                std::to_string(page + 1) + " 0 R >>");
        b.add_stream(page + 1, "<< >>", "0 0 1 rg 10 10 50 50 re f");
    }
    b.add(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    b.add(3, "<< /Producer (Quorvane tests) >>");
    return b.build("<< /Root 1 0 R /Info 3 0 R >>");
}

inline std::vector<std::uint8_t> to_bytes(std::string_view s) {
    return {s.begin(), s.end()};
}

} // namespace quorvane::testing
