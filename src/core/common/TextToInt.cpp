#include "common/TextToInt.h"

long long TextToInt(const std::string& text)
{
    constexpr long long kLimit = 2147483648LL; // one past INT_MAX
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > kLimit) value = kLimit;
    }
    if (negative) return -value;
    return value > kLimit - 1 ? kLimit - 1 : value;
}
