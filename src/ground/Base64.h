#pragma once
// Base64 (RFC 4648, standard alphabet, "=" padding, no line breaks) for the pictures kept in
// text columns: employee photos, company logos, certificate pictures.
//
// The raw-buffer routines leave the buffers to the caller: ask the size first, allocate the
// destination, convert. No terminating zero is written. Failures throw std::runtime_error.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace rr {

// 4 * ceil(n / 3): the characters the encoding of n bytes takes.
std::size_t Base64EncodedSize(std::uint32_t n);

// Writes the encoding of the n bytes of source into destination and returns the number of
// characters written. "Invalid parameter" when destination or source is null.
std::size_t Base64Encode(char* destination, const void* source, std::uint32_t n);

// 3 * n / 4: the room the decoder needs for n characters. "Invalid source, size is not a
// multiple of 4" when n is not a multiple of 4.
std::size_t Base64DecodedSize(std::uint32_t n);

// Decodes the n characters of source into destination and returns the number of bytes
// decoded. Every group of four characters writes three bytes, so destination must hold
// Base64DecodedSize(n) bytes. Throws "Invalid parameter" for a null buffer, "Invalid source,
// size is not a multiple of 4", "Invalid source, bad character" for a character outside the
// alphabet, and "Invalid source, bad padding" for a "=" anywhere but at the end.
std::size_t Base64Decode(void* destination, const char* source, std::uint32_t n);

// The same on strings: bytes to Base64 text and back.
std::string Base64EncodeText(std::string_view bytes);
std::string Base64DecodeText(std::string_view text);

} // namespace rr
