#include "core/common/TextToInt.h"
#include <cstdint>

long long TextToInt(const std::string& text, bool* overflow)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    uint64_t value = 0;
    bool over = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (value > (UINT64_MAX - 9) / 10 || value > static_cast<uint64_t>(INT64_MAX) / 10) over = true;
        value = value * 10 + static_cast<uint64_t>(text[i] - '0');
    }
    if (value > static_cast<uint64_t>(INT64_MAX)) over = true;
    if (overflow) *overflow = over;
    if (negative) value = 0 - value;
    return static_cast<long long>(value);
}
