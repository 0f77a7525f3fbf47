#include "core/shell/CProfile.h"

#include "core/common/CSafeFileWriter.h"
#include "core/common/FileUtil.h"
#include "core/common/IPrompter.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace {
// A few hundred bytes in real use; anything far larger was never ours.
constexpr int64_t kMaxProfileBytes = 64 * 1024;

std::string Trim(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}
} // namespace

CProfile::CProfile(std::string path) : m_strPath(std::move(path)) {}

bool CProfile::Load()
{
    m_sections.clear();
    m_bUnreadable = false;
    std::string bytes, why;
    switch (FileUtil::ReadFile(m_strPath, bytes, kMaxProfileBytes, &why)) {
    case FileUtil::ReadResult::Ok: break;
    case FileUtil::ReadResult::Missing: return true;
    case FileUtil::ReadResult::TooLarge:
        why = "larger than " + std::to_string(kMaxProfileBytes / 1024) + " KB";
        [[fallthrough]];
    case FileUtil::ReadResult::Failed:
        // Settings that could not be read must not be replaced by defaults.
        m_bUnreadable = true;
        QdMessage("Unable to read the settings file " + m_strPath +
                      "; the program starts with its default settings and leaves the file as it is.\n" + m_strPath +
                      ": " + why,
                  MsgIcon::Exclamation);
        return false;
    }
    std::istringstream in(bytes);
    std::string line;
    Section* current = nullptr;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line.front() == '[' && line.back() == ']') {
            const std::string name = line.substr(1, line.size() - 2);
            current = Find(name);
            if (!current) {
                m_sections.push_back({name, {}});
                current = &m_sections.back();
            }
            continue;
        }
        const auto eq = line.find('=');
        if (!current || eq == std::string::npos) continue;
        const std::string key = Trim(line.substr(0, eq));
        // The first occurrence wins, as with the old profile API.
        bool seen = false;
        for (auto& [k, v] : current->entries) seen = seen || FileUtil::EqualsNoCase(k, key);
        if (!seen) current->entries.emplace_back(key, Trim(line.substr(eq + 1)));
    }
    return true;
}

bool CProfile::Flush()
{
    std::string out;
    for (const auto& s : m_sections) {
        if (s.entries.empty()) continue;
        if (!out.empty()) out += "\n";
        out += "[" + s.name + "]\n";
        for (const auto& [k, v] : s.entries) out += k + "=" + v + "\n";
    }
    if (m_bUnreadable) return false;
    std::error_code ec;
    const auto dir = std::filesystem::path(m_strPath).parent_path();
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    std::string error;
    if (CSafeFileWriter::Write(m_strPath, out, &error)) return true;
    // Written at every toggle and at exit: one message is enough.
    if (!m_bWriteReported)
        QdMessage("Unable to save the settings file " + m_strPath + "\n" + error, MsgIcon::Exclamation);
    m_bWriteReported = true;
    return false;
}

CProfile::Section* CProfile::Find(const std::string& section)
{
    for (auto& s : m_sections)
        if (FileUtil::EqualsNoCase(s.name, section)) return &s;
    return nullptr;
}

const CProfile::Section* CProfile::Find(const std::string& section) const
{
    return const_cast<CProfile*>(this)->Find(section);
}

std::string CProfile::GetString(const std::string& section, const std::string& key, const std::string& def) const
{
    if (const Section* s = Find(section))
        for (const auto& [k, v] : s->entries)
            if (FileUtil::EqualsNoCase(k, key)) return v;
    return def;
}

int CProfile::GetInt(const std::string& section, const std::string& key, int def) const
{
    const std::string text = GetString(section, key, "");
    if (text.empty()) return def;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    return end == text.c_str() ? def : static_cast<int>(value);
}

void CProfile::SetString(const std::string& section, const std::string& key, const std::string& value)
{
    Section* s = Find(section);
    if (!s) {
        m_sections.push_back({section, {}});
        s = &m_sections.back();
    }
    for (auto& [k, v] : s->entries)
        if (FileUtil::EqualsNoCase(k, key)) {
            v = value;
            return;
        }
    s->entries.emplace_back(key, value);
}

void CProfile::RemoveKey(const std::string& section, const std::string& key)
{
    if (Section* s = Find(section))
        for (auto it = s->entries.begin(); it != s->entries.end(); ++it)
            if (FileUtil::EqualsNoCase(it->first, key)) {
                s->entries.erase(it);
                return;
            }
}
