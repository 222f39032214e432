// Builders of small files for the reader's tests: cross-reference streams,
// object streams and incremental updates written by hand, so each test shows
// the structure it exercises. Classic files come from PdfBuilder.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvane::core::pdf::testing {

inline std::span<const std::uint8_t> bytes_of(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

inline std::string deflate(std::string_view plain) {
    uLongf size = compressBound(static_cast<uLong>(plain.size()));
    std::string out(size, '\0');
    compress2(
        reinterpret_cast<Bytef*>(out.data()),
        &size,
        reinterpret_cast<const Bytef*>(plain.data()),
        static_cast<uLong>(plain.size()),
        9);
    out.resize(size);
    return out;
}

inline void put_big_endian(std::string& out, std::uint64_t value, int width) {
    for (int i = width - 1; i >= 0; --i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// The offset written after the last "startxref".
inline std::size_t startxref_of(std::string_view file) {
    const auto at = file.rfind("startxref");
    return static_cast<std::size_t>(std::stoull(std::string(file.substr(at + 9, 24))));
}

// A file whose cross-reference data is one stream with /W [1 4 2]; objects can
// be packed into Flate-encoded object streams.
class XrefStreamFile {
public:
    XrefStreamFile& add(int number, std::string body) {
        top_[number] = std::move(body);
        return *this;
    }

    // Object stream `stream_number` holding `objects` (number, body) in order.
    XrefStreamFile& pack(int stream_number, std::vector<std::pair<int, std::string>> objects) {
        std::string header;
        std::string bodies;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            header += std::to_string(objects[i].first) + " " + std::to_string(bodies.size()) + " ";
            bodies += objects[i].second + "\n";
            packed_[objects[i].first] = {stream_number, static_cast<int>(i)};
        }
        const std::string plain = header + bodies;
        const std::string data = deflate(plain);
        top_[stream_number] = "<< /Type /ObjStm /N " + std::to_string(objects.size()) + " /First " +
                              std::to_string(header.size()) + " /Filter /FlateDecode /Length " +
                              std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
        return *this;
    }

    // The file; `trailer_entries` go into the xref stream's dictionary
    // (e.g. "/Root 1 0 R"); the stream is object `xref_number`.
    [[nodiscard]] std::string build(std::string_view trailer_entries, int xref_number) const {
        std::string out = "%PDF-1.7\n%\xB5\xB6\n";
        std::map<int, std::size_t> offsets;
        for (const auto& [number, body] : top_) {
            offsets[number] = out.size();
            out += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
        }
        const std::size_t xref_offset = out.size();
        offsets[xref_number] = xref_offset;
        int max = xref_number;
        for (const auto& [n, p] : packed_) {
            max = std::max(max, n);
        }
        for (const auto& [n, o] : offsets) {
            max = std::max(max, n);
        }
        std::string entries;
        for (int n = 0; n <= max; ++n) {
            if (const auto o = offsets.find(n); o != offsets.end()) {
                entries.push_back(1);
                put_big_endian(entries, o->second, 4);
                put_big_endian(entries, 0, 2);
            } else if (const auto p = packed_.find(n); p != packed_.end()) {
                entries.push_back(2);
                put_big_endian(entries, static_cast<std::uint64_t>(p->second.first), 4);
                put_big_endian(entries, static_cast<std::uint64_t>(p->second.second), 2);
            } else {
                entries.push_back(0);
                put_big_endian(entries, 0, 4);
                put_big_endian(entries, n == 0 ? 65535 : 0, 2);
            }
        }
        const std::string data = deflate(entries);
        out += std::to_string(xref_number) + " 0 obj\n<< /Type /XRef /Size " + std::to_string(max + 1) +
               " /W [1 4 2] " + std::string(trailer_entries) + " /Filter /FlateDecode /Length " +
               std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream\nendobj\n";
        out += "startxref\n" + std::to_string(xref_offset) + "\n%%EOF\n";
        return out;
    }

private:
    std::map<int, std::string> top_;
    std::map<int, std::pair<int, int>> packed_;
};

// Appends an incremental update with a classic table: `objects` (number ->
// body, or "" for a deletion marked free), and a trailer made of
// `trailer_entries` plus /Prev (the previous startxref) and /Size.
inline std::string append_update(
    std::string base, const std::map<int, std::string>& objects, std::string_view trailer_entries, int size) {
    const std::size_t prev = startxref_of(base);
    std::map<int, std::size_t> offsets;
    for (const auto& [number, body] : objects) {
        if (body.empty()) {
            continue;
        }
        offsets[number] = base.size();
        base += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
    }
    const std::size_t xref = base.size();
    base += "xref\n";
    for (const auto& [number, body] : objects) {
        char line[21];
        const auto o = offsets.find(number);
        if (o == offsets.end()) {
            std::snprintf(line, sizeof line, "%010d %05d f \n", 0, 1);
        } else {
            std::snprintf(line, sizeof line, "%010zu %05d n \n", o->second, 0);
        }
        base += std::to_string(number) + " 1\n" + line;
    }
    base += "trailer\n<< " + std::string(trailer_entries) + " /Size " + std::to_string(size) +
            " /Prev " + std::to_string(prev) + " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return base;
}

} // namespace quorvane::core::pdf::testing
