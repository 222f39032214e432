#include "core/src/image_edit/purge/save_stages.hpp"

#include "core/src/pdf/layer.hpp"
#include "core/src/pdf/writer_incremental.hpp"
#include "core/tests/document/document_test_support.hpp"
#include "core/tests/engine/log_capture.hpp"
#include "core/tests/support/pdf_builder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace quorvane::core::image_edit::purge {
namespace {

using Bytes = std::vector<std::uint8_t>;
using quorvane::testing::to_bytes;

const error::PdfDateTime date{2024, 5, 6, 10, 11, 12, 0};

// A page with a text field's widget (object 4, appearance 5) and `trailer_extra`.
std::string form_file(const std::string& trailer_extra = "", const std::string& objects = "") {
    quorvane::testing::PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] >> " + objects + ">>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Annots [4 0 R] >>");
    b.add(
        4,
        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /V (old) /Rect [0 0 50 20] "
        "/P 3 0 R /AP << /N 5 0 R >> >>");
    b.add_stream(5, "<< /Type /XObject /Subtype /Form /BBox [0 0 50 20] >>", "0 g");
    b.add(6, "<< /Title (Plan) >>");
    return b.build("<< /Root 1 0 R " + trailer_extra + " >>");
}

// `file` followed by an update section of `objects` (number, body) written by
// hand, the way another program appends one.
Bytes appended(
    const std::string& file,
    const std::vector<std::pair<int, std::string>>& objects,
    const std::string& trailer_extra = "") {
    const auto prev = pdf::locate_startxref_offset(to_bytes(file));
    std::string out = file;
    std::vector<std::pair<int, std::size_t>> offsets;
    int max = 6;
    for (const auto& [number, body] : objects) {
        offsets.emplace_back(number, out.size());
        out += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
        max = std::max(max, number);
    }
    const std::size_t xref = out.size();
    out += "xref\n";
    for (const auto& [number, offset] : offsets) {
        char line[21];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        out += std::to_string(number) + " 1\n" + line;
    }
    out += "trailer\n<< /Size " + std::to_string(max + 1) + " /Root 1 0 R " + trailer_extra +
           " /Prev " + std::to_string(prev.value_or(0)) + " >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return to_bytes(out);
}

pdf::Document parse(const Bytes& bytes, std::optional<std::string_view> password = {}) {
    auto parsed = pdf::layer_parse(bytes, password);
    EXPECT_TRUE(parsed.has_value());
    return parsed ? std::move(parsed->document) : pdf::Document{};
}

// The appended part after the first `length` bytes, as text.
std::string tail(const Bytes& bytes, std::size_t length) {
    return length <= bytes.size()
               ? std::string(bytes.begin() + static_cast<std::ptrdiff_t>(length), bytes.end())
               : std::string();
}

std::size_t count(const std::string& text, const std::string& needle) {
    std::size_t n = 0;
    for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) {
        ++n;
    }
    return n;
}

std::string mod_date(const pdf::Document& document) {
    const pdf::Object* info = document.trailer.get("Info");
    if (info == nullptr || !info->as_reference()) {
        return "<no info>";
    }
    auto dict = document.get_dictionary(*info->as_reference());
    const pdf::Object* value = dict ? (*dict)->get("ModDate") : nullptr;
    if (value == nullptr) {
        return "<no date>";
    }
    auto string = value->as_string();
    return string ? (*string)->bytes : "<no string>";
}

bool starts_with(const Bytes& bytes, const std::string& prefix) {
    return bytes.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), bytes.begin(), [](char a, std::uint8_t b) {
               return static_cast<std::uint8_t>(a) == b;
           });
}

TEST(RebuildIncrementalSection, OnlyRealChangesAreWritten) {
    const std::string file = form_file();
    const std::string new_appearance =
        "<< /Type /XObject /Subtype /Form /BBox [0 0 50 20] /Length 3 >>\nstream\n1 g\nendstream";
    const std::string widget_with = "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /V ";
    const std::string widget_rest = " /Rect [0 0 50 20] /P 3 0 R /AP << /N 9 0 R >> >>";
    const struct {
        std::string_view name;
        std::vector<std::pair<int, std::string>> objects;
        std::vector<int> written; // objects the rebuilt section holds
    } cases[] = {
        {"nothing_changed", {{2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"}}, {}},
        {"regenerated_appearance_only",
         {{4, widget_with + "(old)" + widget_rest}, {9, new_appearance}},
         {}},
        {"filled_field_keeps_its_new_appearance",
         {{4, widget_with + "(new)" + widget_rest}, {9, new_appearance}},
         {4, 9}},
        {"unreachable_new_object_left_out",
         {{3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Annots [4 0 R] /Rotate 90 >>"},
          {9, "<< /Orphan true >>"}},
         {3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes saved = appended(file, c.objects);
        const Bytes rebuilt =
            rebuild_incremental_section(saved, file.size(), std::nullopt, std::nullopt);
        ASSERT_TRUE(starts_with(rebuilt, file));
        const std::string section = tail(rebuilt, file.size());
        if (c.written.empty()) {
            EXPECT_EQ(rebuilt, to_bytes(file)) << "the file is not changed at all";
            continue;
        }
        EXPECT_EQ(count(section, " 0 obj"), c.written.size()) << section;
        for (const int number : c.written) {
            EXPECT_NE(section.find(std::to_string(number) + " 0 obj"), std::string::npos) << number;
        }
        EXPECT_EQ(section.find("Orphan"), std::string::npos);
    }
}

TEST(RebuildIncrementalSection, TheDateGoesIntoInfo) {
    for (const std::string& trailer : {std::string("/Info 6 0 R"), std::string()}) {
        SCOPED_TRACE(trailer);
        const std::string file = form_file(trailer);
        const Bytes saved =
            appended(file, {{2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"}}, trailer);
        const Bytes rebuilt = rebuild_incremental_section(saved, file.size(), std::nullopt, date);
        ASSERT_TRUE(starts_with(rebuilt, file));
        const std::string section = tail(rebuilt, file.size());
        EXPECT_EQ(count(section, " 0 obj"), 1U) << "only the information dictionary: " << section;
        const pdf::Document document = parse(rebuilt);
        EXPECT_EQ(mod_date(document), "D:20240506101112Z");
        if (!trailer.empty()) {
            auto info = document.get_dictionary(pdf::ObjectId{6, 0});
            ASSERT_TRUE(info.has_value());
            EXPECT_NE((*info)->get("Title"), nullptr);
        }
    }
}

TEST(RebuildIncrementalSection, SavedBytesKeptWhenTheyCannotBeRebuilt) {
    const std::string file = form_file();
    const Bytes saved = appended(file, {{9, "<< /Orphan true >>"}});
    EXPECT_EQ(rebuild_incremental_section(saved, 0, std::nullopt, date), saved)
        << "no loaded length";
    EXPECT_EQ(rebuild_incremental_section(saved, saved.size(), std::nullopt, date), saved);
    EXPECT_EQ(rebuild_incremental_section(saved, 20, std::nullopt, date), saved)
        << "no startxref in the loaded part";

    const std::string encrypted = quorvane::testing::qpdf_encrypt(form_file(), "user", "owner");
    const Bytes encrypted_saved = appended(encrypted, {{9, "<< /Orphan true >>"}});
    const quorvane::testing::LogCapture log("quorvane_core::document::signatures");
    EXPECT_EQ(
        rebuild_incremental_section(encrypted_saved, encrypted.size(), std::string("wrong"), date),
        encrypted_saved);
    EXPECT_TRUE(log.contains(
        "warning mise à jour incrémentale de PDFium gardée telle quelle : decryption error: "
        "incorrect password"));
}

// The stored content of the catalogue's metadata stream.
std::string xmp_of(const pdf::Document& document) {
    auto catalog = document.catalog();
    const pdf::Object* metadata = catalog ? (*catalog)->get("Metadata") : nullptr;
    if (metadata == nullptr || !metadata->as_reference()) {
        return "<no metadata>";
    }
    auto object = document.get_object(*metadata->as_reference());
    if (!object) {
        return "<dangling>";
    }
    auto stream = (*object)->as_stream();
    return stream ? (*stream)->content : "<not a stream>";
}

TEST(WriteModificationDate, SmallUpdateOfInfoAndXmp) {
    const auto source_with = [](std::string_view packet) {
        quorvane::testing::PdfBuilder b;
        b.add(1, "<< /Type /Catalog /Pages 2 0 R /Metadata 8 0 R >>");
        b.add(2, "<< /Type /Pages /Kids [] /Count 0 >>");
        b.add(7, "<< /Title (T) /ModDate (D:2001) >>");
        b.add_stream(8, "<< /Type /Metadata /Subtype /XML >>", packet);
        return b.build("<< /Root 1 0 R /Info 7 0 R >>");
    };
    const std::string readable = source_with("<a><xmp:ModifyDate>2001</xmp:ModifyDate></a>");
    const Bytes written = write_modification_date(to_bytes(readable), date, std::nullopt);
    ASSERT_TRUE(starts_with(written, readable)) << "appended, not rewritten";
    const pdf::Document document = parse(written);
    EXPECT_EQ(mod_date(document), "D:20240506101112Z");
    EXPECT_EQ(xmp_of(document), "<a><xmp:ModifyDate>2024-05-06T10:11:12Z</xmp:ModifyDate></a>");

    const std::string unreadable = source_with("<a>\xFF</a>");
    const quorvane::testing::LogCapture log("quorvane_core::metadata");
    const Bytes kept_xmp = write_modification_date(to_bytes(unreadable), date, std::nullopt);
    ASSERT_TRUE(starts_with(kept_xmp, unreadable));
    EXPECT_EQ(mod_date(parse(kept_xmp)), "D:20240506101112Z");
    EXPECT_EQ(xmp_of(parse(kept_xmp)), "<a>\xFF</a>") << "the packet is left as it was";
    EXPECT_TRUE(log.contains("warning paquet XMP illisible : dates XMP non mises à jour"));
}

TEST(WriteModificationDate, NothingToChangeLeavesTheBytes) {
    quorvane::testing::PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [] /Count 0 >>");
    b.add(7, "<< /Title (T) >>");
    const Bytes source = to_bytes(b.build("<< /Root 1 0 R /Info 7 0 R >>"));
    EXPECT_EQ(write_modification_date(source, date, std::nullopt), source);
}

TEST(WriteModificationDate, RewrittenWhenTheSmallUpdateCannotBeMade) {
    const auto catalog_with_xmp = [] {
        quorvane::testing::PdfBuilder b;
        b.add(1, "<< /Type /Catalog /Pages 2 0 R /Metadata 8 0 R >>");
        b.add(2, "<< /Type /Pages /Kids [] /Count 0 >>");
        b.add_stream(8, "<< /Type /Metadata /Subtype /XML /Filter /ASCIIHexDecode >>", "3c3f78>");
        return b.build("<< /Root 1 0 R >>");
    };
    const struct {
        std::string_view name;
        std::string source;
        std::optional<std::string> password;
    } cases[] = {
        {"filtered_xmp_packet", catalog_with_xmp(), std::nullopt},
        {"encrypted", quorvane::testing::qpdf_encrypt(form_file(), "user", "owner"), "user"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const quorvane::testing::LogCapture log("quorvane_core::metadata");
        const Bytes written = write_modification_date(to_bytes(c.source), date, c.password);
        EXPECT_FALSE(starts_with(written, c.source)) << "rewritten in full";
        EXPECT_EQ(mod_date(parse(written, c.password)), "D:20240506101112Z") << "/Info created";
        EXPECT_TRUE(log.contains(
            "debug la date de modification passe par une réécriture complète du fichier"));
    }
    const quorvane::testing::LogCapture log("quorvane_core::metadata");
    const std::string encrypted = quorvane::testing::qpdf_encrypt(form_file(), "user", "owner");
    EXPECT_EQ(
        write_modification_date(to_bytes(encrypted), date, std::string("wrong")),
        to_bytes(encrypted));
    EXPECT_TRUE(log.contains(
        "warning date de modification non écrite : decryption error: incorrect password"));
}

} // namespace
} // namespace quorvane::core::image_edit::purge
