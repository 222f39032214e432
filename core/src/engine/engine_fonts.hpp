// The program's answers to the rendering engine's font questions: when the
// engine needs a font that a document does not embed, it asks through its
// system-font-information interface, and these callbacks answer from the
// program's own font sources, so the engine draws with the fonts the rest of
// the program uses. They run inside engine calls (engine lock and per-call
// lock held), take only the font-state mutex, never call the engine, and
// never fail towards it: a failure is an empty answer.
#pragma once

#include "core/src/font_mapping/font_bytes.hpp"
#include "core/src/font_mapping/font_mapping.hpp"
#include "platform/pdfium/include/pdfium_abi.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quorvane::core::engine {

// The font handle given to the engine; owned by it until it deletes it.
struct EngineFontHandle {
    std::string face_name{};
    font_mapping::FontFileSource source{};
    std::int32_t charset = 0;
    std::optional<font_mapping::FontBytes> data{}; // loaded when first needed
};

// The callback table handed to the engine (interface version 2, no release
// and no enumeration function). Allocated once, never freed.
FPDF_SYSFONTINFO* engine_font_callback_table();

void* engine_map_font_callback(
    FPDF_SYSFONTINFO* info,
    int weight,
    FPDF_BOOL italic,
    int charset,
    int pitch_family,
    const char* face,
    FPDF_BOOL* exact) noexcept;
void* engine_get_font_callback(FPDF_SYSFONTINFO* info, const char* face) noexcept;
unsigned long engine_font_data_callback(
    FPDF_SYSFONTINFO* info,
    void* font,
    unsigned int table,
    unsigned char* buffer,
    unsigned long size) noexcept;
unsigned long engine_face_name_callback(
    FPDF_SYSFONTINFO* info, void* font, char* buffer, unsigned long size) noexcept;
int engine_font_charset_callback(FPDF_SYSFONTINFO* info, void* font) noexcept;
void engine_delete_font_callback(FPDF_SYSFONTINFO* info, void* font) noexcept;

// One entry of a TrueType/OpenType table directory.
struct SfntDirectoryEntry {
    std::uint32_t offset = 0;
    std::uint32_t tag = 0; // the four tag bytes, most significant first
    std::uint32_t length = 0;

    friend bool operator==(const SfntDirectoryEntry&, const SfntDirectoryEntry&) = default;
};

// The tables of the face whose offset table starts at `offset`; none when the
// header or any entry lies outside the data.
std::optional<std::vector<SfntDirectoryEntry>>
parse_sfnt_table_directory(std::span<const std::uint8_t> data, std::size_t offset);

// The bytes of one face of a font file: the whole file for a single font (the
// font-file cache's buffer, shared), a standalone file rebuilt from its tables
// for a face of a collection, the program's own bytes for a built-in face;
// none when the file cannot be read or the face does not exist. Records the
// size.
std::optional<font_mapping::FontBytes>
load_engine_face_data(const font_mapping::FontFileSource& source);

} // namespace quorvane::core::engine
