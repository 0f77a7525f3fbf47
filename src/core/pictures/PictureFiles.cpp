/*
 * Takes picture references apart, reads their scale and finds the file they name. The parsing is
 * lenient: damaged text gives short or empty parts, or a scale of 0, instead of an error. The file
 * search tries the path as given, then the bare name in the test's directory, and falls back to
 * the unchanged path, so a caller learns of a missing file only on opening it.
 */
#include "core/pictures/PictureFiles.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/common/Cp1252.h"
#include "core/common/FileUtil.h"

PrintedPictureReference SplitPictureReference(const std::string& text)
{
    const size_t i = text.find(":;");
    const size_t j = text.find("~}");
    // Signed positions with -1 for a missing mark keep the sums below meaningful; part turns any
    // impossible range into an empty string.
    const long long si = i == std::string::npos ? -1 : static_cast<long long>(i);
    const long long sj = j == std::string::npos ? -1 : static_cast<long long>(j);
    auto part = [&text](long long from, long long count) {
        if (from < 0 || count <= 0 || static_cast<size_t>(from) >= text.size()) return std::string();
        return text.substr(static_cast<size_t>(from), static_cast<size_t>(count));
    };
    PrintedPictureReference ref;
    // The path starts after two characters. With ":;" at 9 and "~}" at 13, it is the 7 characters
    // from 2, and the scale the 2 characters from 11. Without ":;" the path is one character at
    // most.
    ref.strPath = part(2, std::max(si - 2, 1LL));
    ref.strScale = part(si + 2, sj > 0 ? sj - si - 2 : 1);
    // Without an end mark the whole text is the reference.
    ref.strReference = j == std::string::npos ? text : text.substr(0, j + 2);
    ref.strRest = j == std::string::npos ? std::string() : text.substr(j + 2);
    return ref;
}

double ReadScaleText(const std::string& text)
{
    size_t p = 0;
    while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p]))) ++p;
    double sign = 1;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) sign = text[p++] == '-' ? -1 : 1;
    auto digit = [&text](size_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
    double value = 0;
    bool any = false;
    for (; digit(p); ++p, any = true) value = value * 10 + (text[p] - '0');
    if (p < text.size() && text[p] == '.') {
        double unit = 0.1;
        for (++p; digit(p); ++p, unit /= 10, any = true) value += (text[p] - '0') * unit;
    }
    // A sign or a point alone is no number.
    if (!any) return 0;
    if (p < text.size() && (text[p] == 'e' || text[p] == 'E')) {
        size_t q = p + 1;
        int expSign = 1;
        if (q < text.size() && (text[q] == '+' || text[q] == '-')) expSign = text[q++] == '-' ? -1 : 1;
        int exponent = 0;
        bool expDigits = false;
        // The cap keeps a long exponent from overflowing the int. An "e" without digits is
        // ignored, so "50e" reads as 50.
        for (; digit(q); ++q, expDigits = true) exponent = std::min(exponent * 10 + (text[q] - '0'), 9999);
        if (expDigits) value *= std::pow(10.0, expSign * exponent);
    }
    return sign * value;
}

bool NamesBmpFile(const std::string& path)
{
    return FileUtil::ToUpperAscii(path).find(".BMP") != std::string::npos;
}

namespace {

// A UTF-8 file name in upper case as the old program upper-cased its
// Windows-1252 paths: the accented letters too.
std::string UpperName(const std::string& utf8)
{
    std::string name;
    // A name that does not convert to Windows-1252 gets only its ASCII letters raised.
    if (!Cp1252::FromUtf8(utf8, name)) return FileUtil::ToUpperAscii(utf8);
    for (char& c : name) {
        const auto u = static_cast<unsigned char>(c);
        // Capitals lie 0x20 below: 0xE9 (é) becomes 0xC9 (É). 0xF7 is the division sign, not a
        // letter.
        if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7)) c = static_cast<char>(u - 0x20);
        else if (u == 0x9A || u == 0x9C || u == 0x9E) c = static_cast<char>(u - 0x10); // š œ ž
        else if (u == 0xFF) c = static_cast<char>(0x9F);                               // ÿ
    }
    return name;
}

} // namespace

std::string FindPictureFile(const std::string& path, const std::string& testDir)
{
    if (path.empty() || FileUtil::IsRegularFile(path) || testDir.empty()) return path;
    // The name after the last separator of either kind, or after a drive.
    size_t cut = path.find_last_of("/\\");
    // "C:MAP.BMP" has no separator, so the cut at the colon leaves MAP.BMP.
    if (cut == std::string::npos && path.size() > 1 && path[1] == ':') cut = 1;
    const std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
    if (name.empty()) return path;
    std::string dir = testDir;
    if (dir.back() != '/') dir += '/';
    // The exact spelling first; then the first match in sorted order.
    if (FileUtil::IsRegularFile(dir + name)) return dir + name;
    const std::string wanted = UpperName(name);
    for (const auto& candidate : FileUtil::ListRegularFiles(dir))
        if (UpperName(candidate) == wanted) return dir + candidate;
    return path;
}
