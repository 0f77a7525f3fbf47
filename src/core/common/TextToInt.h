#pragma once
#include <string>

// The C library's text-to-integer rule as the old program relied on it:
// leading blanks and one sign, digits up to the first non-digit, 0 when
// there are none. Values beyond the int range saturate instead of
// wrapping, so an absurd number stays absurd rather than turning small.
long long TextToInt(const std::string& text);
