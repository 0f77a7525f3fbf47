#pragma once
#include <string>

// The C library's text-to-integer rule as the old program relied on it:
// leading blanks and one sign, digits up to the first non-digit, 0 when
// there are none. The value wraps like the old program's integers did, so
// its low 16 bits are what a 16-bit field read from the same text;
// `overflow` (when given) tells whether it went beyond 64 bits.
long long TextToInt(const std::string& text, bool* overflow = nullptr);
