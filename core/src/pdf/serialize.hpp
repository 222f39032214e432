// PDF syntax of single objects (ISO 32000-2, 7.3), in two styles.
//
// Edit style (write_pdf_object, write_pdf_dictionary): the one fixed text behind
// every object body the program appends by incremental update. The same object
// always gives the same bytes: strings always in hexadecimal, reals rounded to
// six decimals, one space after every dictionary value, streams with /Length
// set to the stored size.
//
// File style (write_file_object): what the whole-file writers put in a file.
// Same spacing, names and streams, but lossless: strings keep the literal or
// hexadecimal form they carry, and reals are written with every digit a
// 32-bit float needs and always with a decimal point, so reading the file
// back gives the same values of the same kinds.
//
// Appending never fails; the object is only read. Every function is provided for
// both byte buffers the program uses (std::string and std::vector<std::uint8_t>).
#pragma once

#include "core/src/pdf/object.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::core::pdf {

// Appends a real as text with at most `precision` decimals: NaN and infinities
// give "0"; otherwise the shortest plain decimal that reads back as the same
// float (never an exponent); if that has more than `precision` decimals, the
// value widened to double with exactly `precision` decimals, correctly rounded;
// then trailing zeros and a trailing point are removed, and "-0" becomes "0".
// Examples with precision 6: 3.0 "3", 0.1 "0.1", 1e10 "10000000000",
// 1.2345678 "1.234568", -1e-7 "0".
template <class Buffer>
void push_pdf_number(Buffer& out, int precision, float value);

// Appends "<", two upper-case hexadecimal digits per byte, ">".
template <class Buffer>
void push_pdf_hex_string(Buffer& out, std::string_view bytes);

// Appends "/" and the name bytes; bytes up to 0x20, from 0x7F, and the
// characters # % ( ) / < > [ ] { } are written as "#" and two upper-case
// hexadecimal digits. "A B" gives "/A#20B"; the empty name gives "/".
template <class Buffer>
void write_content_name(Buffer& out, std::string_view name_bytes);

// Edit style, as described at the top of this file.
template <class Buffer>
void write_pdf_object(Buffer& out, const Object& object);
template <class Buffer>
void write_pdf_dictionary(Buffer& out, const Dictionary& dictionary);

// File style, as described at the top of this file.
template <class Buffer>
void write_file_object(Buffer& out, const Object& object);

// The file style's text of a real: shortest round-trip digits, never an
// exponent, always a point ("3.0", "0.1", "-2.5"); NaN and infinities give "0.0".
template <class Buffer>
void push_exact_real(Buffer& out, float value);

// The file style's literal string: "(", the bytes with \ ( ) escaped by a
// backslash and CR and LF written as \r and \n, ")".
template <class Buffer>
void push_literal_string(Buffer& out, std::string_view bytes);

extern template void push_pdf_number(std::string&, int, float);
extern template void push_pdf_hex_string(std::string&, std::string_view);
extern template void write_content_name(std::string&, std::string_view);
extern template void write_pdf_object(std::string&, const Object&);
extern template void write_pdf_dictionary(std::string&, const Dictionary&);
extern template void write_file_object(std::string&, const Object&);
extern template void push_exact_real(std::string&, float);
extern template void push_literal_string(std::string&, std::string_view);
extern template void push_pdf_number(std::vector<std::uint8_t>&, int, float);
extern template void push_pdf_hex_string(std::vector<std::uint8_t>&, std::string_view);
extern template void write_content_name(std::vector<std::uint8_t>&, std::string_view);
extern template void write_pdf_object(std::vector<std::uint8_t>&, const Object&);
extern template void write_pdf_dictionary(std::vector<std::uint8_t>&, const Dictionary&);
extern template void write_file_object(std::vector<std::uint8_t>&, const Object&);
extern template void push_exact_real(std::vector<std::uint8_t>&, float);
extern template void push_literal_string(std::vector<std::uint8_t>&, std::string_view);

} // namespace quorvane::core::pdf
