#pragma once
#include <string>

// Test files hold Windows-1252 bytes; the UI and JSON speak UTF-8.
namespace Cp1252 {

// Every byte value maps to one code point: the five bytes Windows leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the
// same value, so any file content survives a round trip.
std::string ToUtf8(const std::string& bytes);
// Appends the UTF-8 form of the code point `cp` (below 0x110000).
void AppendUtf8(std::string& out, char32_t cp);

// Converts UTF-8 to Windows-1252. Returns false, leaving `out` unspecified,
// when the text holds a character the code page cannot hold or is not
// valid UTF-8; `badChar` then receives the offending character (UTF-8).
bool FromUtf8(const std::string& utf8, std::string& out, std::string* badChar = nullptr);

// Code point of one Windows-1252 byte.
char32_t ToCodePoint(unsigned char byte);

} // namespace Cp1252
