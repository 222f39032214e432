#include "core/src/engine/engine_fonts.hpp"

#include "core/src/font_mapping/builtin_faces.hpp"
#include "core/src/font_mapping/sfnt_writer.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace quorvane::core::engine {
namespace {

namespace fs = std::filesystem;
using font_mapping::InstalledFace;

const fs::path sans_regular = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
const fs::path sans_bold = "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf";

std::vector<std::uint8_t> read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t tag_of(std::string_view t) {
    return (std::uint32_t(std::uint8_t(t[0])) << 24) | (std::uint32_t(std::uint8_t(t[1])) << 16) |
           (std::uint32_t(std::uint8_t(t[2])) << 8) | std::uint32_t(std::uint8_t(t[3]));
}

void put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
    }
}

// A TrueType collection of the given single fonts: the collection header, each
// font's offset table and directory, then every table, offsets rewritten.
std::vector<std::uint8_t> make_collection(const std::vector<std::vector<std::uint8_t>>& fonts) {
    std::vector<std::uint8_t> out(12 + 4 * fonts.size(), 0);
    out[0] = 't', out[1] = 't', out[2] = 'c', out[3] = 'f', out[5] = 1;
    put32(out, 8, static_cast<std::uint32_t>(fonts.size()));
    std::vector<std::size_t> directories;
    for (std::size_t f = 0; f < fonts.size(); ++f) {
        const auto entries = parse_sfnt_table_directory(fonts[f], 0);
        put32(out, 12 + 4 * f, static_cast<std::uint32_t>(out.size()));
        directories.push_back(out.size());
        out.insert(
            out.end(),
            fonts[f].begin(),
            fonts[f].begin() + 12 + 16 * static_cast<long>(entries->size()));
    }
    for (std::size_t f = 0; f < fonts.size(); ++f) {
        const auto entries = parse_sfnt_table_directory(fonts[f], 0);
        for (std::size_t i = 0; i < entries->size(); ++i) {
            const auto& e = (*entries)[i];
            put32(out, directories[f] + 12 + 16 * i + 8, static_cast<std::uint32_t>(out.size()));
            out.insert(
                out.end(), fonts[f].begin() + e.offset, fonts[f].begin() + e.offset + e.length);
            out.resize((out.size() + 3) / 4 * 4, 0);
        }
    }
    return out;
}

InstalledFace installed(std::string family, fs::path path, std::uint32_t face_index = 0) {
    InstalledFace f;
    f.family = family;
    f.subfamily = "Regular";
    f.full_name = family;
    f.postscript_name = family + "-PS";
    f.path = std::move(path);
    f.face_index = face_index;
    return f;
}

class EngineFonts : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(sans_regular) || !fs::exists(sans_bold)) {
            GTEST_SKIP() << "Liberation fonts are not installed";
        }
        fs::create_directories(dir_ / "un");
        fs::create_directories(dir_ / "deux");
        fs::copy_file(sans_regular, dir_ / "un" / "Arial.ttf");
        fs::copy_file(sans_bold, dir_ / "deux" / "Arial.ttf");
        collection_ = make_collection({read_bytes(sans_regular), read_bytes(sans_bold)});
        std::ofstream(dir_ / "Fonts.ttc", std::ios::binary)
            .write(
                reinterpret_cast<const char*>(collection_.data()),
                static_cast<std::streamsize>(collection_.size()));
        std::ofstream(dir_ / "Brut.ttf") << std::string(1000, 'z'); // not a font at all
        font_mapping::publish_installed_font_index(
            font_mapping::group_installed_faces(std::vector<InstalledFace>{
                installed("Premiere", dir_ / "un" / "Arial.ttf"),
                installed("Seconde", dir_ / "deux" / "Arial.ttf"),
                installed("Recueil", dir_ / "Fonts.ttc", 1),
                installed("Brut", dir_ / "Brut.ttf"),
                installed("Decale", dir_ / "un" / "Arial.ttf", 1),
            }));
        auto state = font_mapping::font_mapping_state().lock();
        *state = font_mapping::FontMappingState{.builtin_fonts_only = false};
    }

    // MapFont as the engine calls it; the handle is deleted when the test ends.
    EngineFontHandle* map(const char* face, int charset = 0) {
        FPDF_BOOL exact = 7;
        void* handle = engine_map_font_callback(table(), 400, 0, charset, 0, face, &exact);
        EXPECT_EQ(exact, 7); // never written
        if (handle != nullptr) {
            handles_.emplace_back(static_cast<EngineFontHandle*>(handle), [](EngineFontHandle* h) {
                engine_delete_font_callback(engine_font_callback_table(), h);
            });
        }
        return static_cast<EngineFontHandle*>(handle);
    }
    std::string face_name(EngineFontHandle* handle) {
        const unsigned long length = engine_face_name_callback(table(), handle, nullptr, 0);
        std::string name(length, '\0');
        EXPECT_EQ(engine_face_name_callback(table(), handle, name.data(), length), length);
        return name;
    }
    static FPDF_SYSFONTINFO* table() { return engine_font_callback_table(); }

    quorvane::testing::TempFolder folder_{"fonts"};
    const fs::path& dir_ = folder_.path();
    std::vector<std::uint8_t> collection_;
    std::vector<std::unique_ptr<EngineFontHandle, void (*)(EngineFontHandle*)>> handles_;
};

TEST_F(EngineFonts, CallbackTableShape) {
    const FPDF_SYSFONTINFO* t = table();
    EXPECT_EQ(t->version, 2);
    EXPECT_EQ(t->Release, nullptr);
    EXPECT_EQ(t->EnumFonts, nullptr);
    EXPECT_EQ(t->MapFont, &engine_map_font_callback);
    EXPECT_EQ(t->GetFont(table(), "Arial"), nullptr);
    EXPECT_EQ(table(), engine_font_callback_table()); // one table for the process
}

TEST_F(EngineFonts, FaceNamesStayDistinct) {
    EngineFontHandle* first = map("Premiere");
    EngineFontHandle* second = map("Seconde");
    EngineFontHandle* collected = map("Recueil");
    ASSERT_TRUE(first && second && collected);
    EXPECT_EQ(face_name(first), "Arial");
    EXPECT_EQ(face_name(second), "Arial 2");
    EXPECT_EQ(face_name(collected), "Fonts#1");
    EngineFontHandle* builtin = map("Inconnue");
    ASSERT_NE(builtin, nullptr);
    EXPECT_EQ(face_name(builtin), "LiberationSans"); // a built-in face's PostScript name
    EXPECT_EQ(map("Inconnue", 2), nullptr);          // no stand-in for a symbol font
    EXPECT_EQ(engine_map_font_callback(table(), 400, 0, 0, 0, nullptr, nullptr), nullptr);
}

TEST_F(EngineFonts, SameRequestResolvesOnceAndGivesNewHandles) {
    EngineFontHandle* a = map("Premiere", 0);
    ASSERT_NE(a, nullptr);
    {
        // Were the request resolved again, these sources would give nothing.
        auto state = font_mapping::font_mapping_state().lock();
        state->sources->installed_fonts =
            std::make_shared<const font_mapping::InstalledFontIndex>();
    }
    EngineFontHandle* b = map("Premiere", 0);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(face_name(a), face_name(b));
    // Another charset is another request, resolved with the emptied sources.
    EngineFontHandle* other = map("Premiere", 1);
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(other->source.builtin_face_code);
}

TEST_F(EngineFonts, FaceNameHasNoTerminator) {
    EngineFontHandle* handle = map("Seconde");
    ASSERT_NE(handle, nullptr);
    const std::string name = face_name(handle);
    std::string buffer(name.size() - 1, '#');
    EXPECT_EQ(
        engine_face_name_callback(table(), handle, buffer.data(), buffer.size()), name.size());
    EXPECT_EQ(buffer, std::string(name.size() - 1, '#')); // too small: nothing copied
    std::string exact(name.size() + 1, '#');
    EXPECT_EQ(engine_face_name_callback(table(), handle, exact.data(), exact.size()), name.size());
    EXPECT_EQ(exact, name + "#");
    EXPECT_EQ(engine_face_name_callback(table(), nullptr, exact.data(), exact.size()), 0U);
}

TEST_F(EngineFonts, CharsetIsTheRequests) {
    EngineFontHandle* handle = map("Premiere", 77);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(engine_font_charset_callback(table(), handle), 77);
    EXPECT_EQ(engine_font_charset_callback(table(), nullptr), 0);
    engine_delete_font_callback(table(), nullptr); // ignored
}

TEST_F(EngineFonts, SizeOfPlainFileComesFromTheFileSystem) {
    EngineFontHandle* raw = map("Brut");
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(engine_font_data_callback(table(), raw, 0, nullptr, 0), 1000U);
    EXPECT_FALSE(raw->data); // not read
    EngineFontHandle* real = map("Premiere");
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(engine_font_data_callback(table(), real, 0, nullptr, 0), fs::file_size(sans_regular));
}

TEST_F(EngineFonts, WholeFontAndTables) {
    EngineFontHandle* handle = map("Premiere");
    ASSERT_NE(handle, nullptr);
    const auto original = read_bytes(sans_regular);
    std::vector<std::uint8_t> buffer(original.size());
    EXPECT_EQ(
        engine_font_data_callback(table(), handle, 0, buffer.data(), buffer.size()),
        original.size());
    EXPECT_EQ(buffer, original);
    const auto entries = parse_sfnt_table_directory(original, 0);
    ASSERT_TRUE(entries);
    for (const auto& e : *entries) {
        std::vector<std::uint8_t> table_bytes(e.length);
        ASSERT_EQ(
            engine_font_data_callback(table(), handle, e.tag, table_bytes.data(), e.length),
            e.length);
        EXPECT_TRUE(
            std::equal(table_bytes.begin(), table_bytes.end(), original.begin() + e.offset));
    }
    EXPECT_EQ(engine_font_data_callback(table(), handle, tag_of("ttcf"), nullptr, 0), 0U);
    EXPECT_EQ(engine_font_data_callback(table(), handle, tag_of("zzzz"), nullptr, 0), 0U);
    EXPECT_EQ(engine_font_data_callback(table(), nullptr, 0, nullptr, 0), 0U);
}

TEST_F(EngineFonts, CollectionFaceBecomesAStandaloneFont) {
    EngineFontHandle* handle = map("Recueil");
    ASSERT_NE(handle, nullptr);
    const unsigned long size = engine_font_data_callback(table(), handle, 0, nullptr, 0);
    std::vector<std::uint8_t> face(size);
    ASSERT_EQ(engine_font_data_callback(table(), handle, 0, face.data(), face.size()), size);
    EXPECT_NE(size, collection_.size());
    // The second font's tables, unchanged but for the head adjustment.
    const auto bold = read_bytes(sans_bold);
    const auto original = parse_sfnt_table_directory(bold, 0);
    const auto extracted = parse_sfnt_table_directory(face, 0);
    ASSERT_TRUE(original && extracted);
    ASSERT_EQ(extracted->size(), original->size());
    for (const auto& e : *original) {
        const auto it = std::find_if(
            extracted->begin(), extracted->end(), [&](const auto& x) { return x.tag == e.tag; });
        ASSERT_NE(it, extracted->end());
        ASSERT_EQ(it->length, e.length);
        for (std::uint32_t i = 0; i < e.length; ++i) {
            if (e.tag == tag_of("head") && i >= 8 && i < 12) {
                continue;
            }
            ASSERT_EQ(face[it->offset + i], bold[e.offset + i]) << "table byte " << i;
        }
    }
    EXPECT_EQ(font_mapping::sfnt_checksum(face.data(), face.size()), 0xB1B0AFBAU);
    // A table of the face is read from the extracted font.
    EXPECT_GT(engine_font_data_callback(table(), handle, tag_of("name"), nullptr, 0), 0U);
}

TEST_F(EngineFonts, BuiltInAnswerServesTheProgramsOwnFace) {
    const struct {
        const char* face;
        int weight;
        int italic;
        int pitch_family;
        std::uint8_t family;
        bool bold;
        const char* name;
    } cases[] = {
        {"Inconnue", 400, 0, 0, 0, false, "LiberationSans"},
        {"Autre-Gras", 700, 1, 0x10, 1, true, "LiberationSerif-BoldItalic"},
        {"Fixe", 400, 0, 0x01, 2, false, "LiberationMono"},
        {"Calibri", 700, 0, 0, 3, true, "Carlito-Bold"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face);
        void* raw = engine_map_font_callback(
            table(), c.weight, c.italic, 0, c.pitch_family, c.face, nullptr);
        ASSERT_NE(raw, nullptr);
        handles_.emplace_back(static_cast<EngineFontHandle*>(raw), [](EngineFontHandle* h) {
            engine_delete_font_callback(engine_font_callback_table(), h);
        });
        auto* handle = static_cast<EngineFontHandle*>(raw);
        EXPECT_EQ(face_name(handle), c.name);
        const auto face = font_mapping::builtin_face(c.family, c.bold, c.italic != 0);
        ASSERT_FALSE(face.bytes.empty());
        const unsigned long size = engine_font_data_callback(table(), handle, 0, nullptr, 0);
        EXPECT_EQ(size, face.bytes.size());
        std::vector<std::uint8_t> whole(size);
        ASSERT_EQ(engine_font_data_callback(table(), handle, 0, whole.data(), size), size);
        EXPECT_TRUE(std::equal(whole.begin(), whole.end(), face.bytes.begin(), face.bytes.end()));
        // The handle reads the built-in bytes in place, without a copy.
        ASSERT_TRUE(handle->data);
        EXPECT_EQ(handle->data->data.data(), face.bytes.data());
        EXPECT_GT(engine_font_data_callback(table(), handle, tag_of("glyf"), nullptr, 0), 0U);
    }
}

TEST_F(EngineFonts, SingleFontFileIsServedFromTheFontFileCache) {
    EngineFontHandle* handle = map("Premiere");
    ASSERT_NE(handle, nullptr);
    std::vector<std::uint8_t> one(4);
    ASSERT_EQ(
        engine_font_data_callback(table(), handle, 0, one.data(), 1), fs::file_size(sans_regular));
    ASSERT_TRUE(handle->data);
    const auto kept = font_mapping::cached_font_file_lookup(dir_ / "un" / "Arial.ttf");
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(handle->data->data.data(), kept->data());
}

TEST_F(EngineFonts, FaceIndexOfPlainFileGivesNoData) {
    EngineFontHandle* handle = map("Decale");
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(engine_font_data_callback(table(), handle, 0, nullptr, 0), 0U);
    std::vector<std::uint8_t> buffer(16);
    EXPECT_EQ(
        engine_font_data_callback(table(), handle, tag_of("head"), buffer.data(), buffer.size()),
        0U);
}

TEST(SfntDirectory, EntriesMustLieInsideTheData) {
    // Offset table with two entries; the second one's table runs past the end.
    std::vector<std::uint8_t> data(12 + 32 + 8, 0);
    data[5] = 2;
    auto entry =
        [&](std::size_t i, std::string_view tag, std::uint32_t offset, std::uint32_t length) {
            const std::size_t at = 12 + 16 * i;
            for (int k = 0; k < 4; ++k) {
                data[at + k] = static_cast<std::uint8_t>(tag[k]);
            }
            put32(data, at + 8, offset);
            put32(data, at + 12, length);
        };
    entry(0, "abcd", 44, 4);
    entry(1, "efgh", 48, 4);
    auto ok = parse_sfnt_table_directory(data, 0);
    ASSERT_TRUE(ok);
    EXPECT_EQ(
        *ok, (std::vector<SfntDirectoryEntry>{{44, tag_of("abcd"), 4}, {48, tag_of("efgh"), 4}}));
    entry(1, "efgh", 48, 5);
    EXPECT_FALSE(parse_sfnt_table_directory(data, 0));
    data.resize(40); // second entry cut
    EXPECT_FALSE(parse_sfnt_table_directory(data, 0));
    EXPECT_FALSE(parse_sfnt_table_directory(data, 36));
    std::vector<std::uint8_t> empty_directory(6, 0);
    ASSERT_TRUE(parse_sfnt_table_directory(empty_directory, 0));
    EXPECT_TRUE(parse_sfnt_table_directory(empty_directory, 0)->empty());
}

} // namespace
} // namespace quorvane::core::engine
