/*
 * Writes a section as one line of text, four fields parted by "~", and reads such text back.
 * Parsing checks the path, type code, count and title in turn and hands out a reference only when
 * they all pass. NamesSectionFile then looks on disk for an index file beside the section file; it
 * relies on the three-digit extension that parsing has enforced.
 */
#include "core/testindex/SectionReference.h"

#include <algorithm>

#include "core/common/Cp1252.h"
#include "core/common/FileUtil.h"
#include "core/common/TextToInt.h"
#include "core/sections/SectionTypes.h"

std::string FormatSectionReference(const std::string& basePath, const std::string& ext,
                                   const std::string& title, SectionType type, int count)
{
    return basePath + ext + "~" + Cp1252::ToUtf8(title) + "~" + std::to_string(type) + "~" + std::to_string(count);
}

bool ParseSectionReference(const std::string& utf8, SectionReference& ref)
{
    const auto t1 = utf8.find('~');
    if (t1 == std::string::npos) return false;
    const auto t2 = utf8.find('~', t1 + 1);
    if (t2 == std::string::npos) return false;
    const auto t3 = utf8.find('~', t2 + 1);
    if (t3 == std::string::npos) return false;

    // Filled aside and copied to ref at the end, so a rejected text leaves the caller's reference
    // as it was.
    SectionReference r;
    r.sourcePath = utf8.substr(0, t1);
    // Outside input: a NUL would cut the path short where the system reads
    // it, and a relative path depends on where the program runs.
    if (r.sourcePath.empty() || r.sourcePath[0] != '/' || utf8.find('\0') != std::string::npos ||
        std::any_of(r.sourcePath.begin(), r.sourcePath.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
        return false;
    bool typeOverflow = false, countOverflow = false;
    const long long type = TextToInt(utf8.substr(t2 + 1, t3 - t2 - 1), &typeOverflow);
    const long long count = TextToInt(utf8.substr(t3 + 1), &countOverflow);
    if (typeOverflow || type < 0 || type >= kSectionTypeCount) return false;
    if (countOverflow || count < 0 || count > 32767) return false;
    // Only numbered section files are ever copied.
    const auto dot = r.sourcePath.rfind('.');
    // The dot counts among the four, so "/t/exam.001" passes, while ".01" and ".0010" fail.
    if (dot == std::string::npos || r.sourcePath.size() - dot != 4 ||
        !std::all_of(r.sourcePath.begin() + static_cast<long>(dot) + 1, r.sourcePath.end(),
                     [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    if (!Cp1252::FromUtf8(utf8.substr(t1 + 1, t2 - t1 - 1), r.title)) return false;
    // Windows-1252 has one byte a character, so the cut cannot split one.
    if (r.title.size() > kMaxSectionTitle) r.title.resize(kMaxSectionTitle);
    r.type = static_cast<SectionType>(type);
    r.count = static_cast<int>(count);
    ref = r;
    return true;
}

bool NamesSectionFile(const SectionReference& ref)
{
    const std::string& path = ref.sourcePath;
    if (path.size() < 5) return false;
    const auto slash = path.rfind('/');
    const std::string dir = path.substr(0, slash + 1);
    // For "/t/exam.001", 11 long with its last slash at 2, this takes 11 - 2 - 5 = 4 characters:
    // "exam".
    const std::string baseName = path.substr(slash + 1, path.size() - slash - 5);
    for (const auto& name : FileUtil::ListRegularFiles(dir))
        if (name.size() == baseName.size() + 4 && name.compare(0, baseName.size(), baseName) == 0 &&
            FileUtil::ToUpperAscii(name.substr(baseName.size())) == ".IDX")
            return true;
    return false;
}
