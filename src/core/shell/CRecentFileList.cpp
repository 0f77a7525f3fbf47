/*
 * Keeps a short list of opened paths in memory and copies it to and from numbered profile keys.
 * Add and ReadFrom both apply the index path rule and keep duplicates out, so the list holds
 * distinct qualifying paths in order. Changes stay in memory until WriteTo is called.
 */
#include "core/shell/CRecentFileList.h"

#include "core/shell/CProfile.h"
#include "core/shell/ShellRules.h"

#include <algorithm>

namespace {
const char kSection[] = "Recent File List";
std::string KeyOf(int i) { return "File" + std::to_string(i + 1); }
}

void CRecentFileList::Add(const std::string& path)
{
    if (path.empty() || !ShellRules::IsIndexPath(path)) return;
    // Erasing before inserting makes a listed path move up: A, B, C with C added gives C, A, B.
    m_items.erase(std::remove(m_items.begin(), m_items.end(), path), m_items.end());
    m_items.insert(m_items.begin(), path);
    if (m_items.size() > static_cast<size_t>(kSize)) m_items.resize(kSize);
}

void CRecentFileList::Remove(int index)
{
    if (index >= 0 && index < static_cast<int>(m_items.size())) m_items.erase(m_items.begin() + index);
}

void CRecentFileList::ReadFrom(const CProfile& profile)
{
    m_items.clear();
    for (int i = 0; i < kSize; ++i) {
        const std::string path = profile.GetString(kSection, KeyOf(i), "");
        // The file may have been edited by hand: the same rule as Add applies.
        if (ShellRules::IsIndexPath(path) && std::find(m_items.begin(), m_items.end(), path) == m_items.end())
            m_items.push_back(path);
    }
}

bool CRecentFileList::WriteTo(CProfile& profile) const
{
    // Walks all the keys, not just the filled ones: a key left over from a longer list would come
    // back at the next ReadFrom.
    for (int i = 0; i < kSize; ++i) {
        if (i < static_cast<int>(m_items.size()))
            profile.SetString(kSection, KeyOf(i), m_items[static_cast<size_t>(i)]);
        else
            profile.RemoveKey(kSection, KeyOf(i));
    }
    return profile.Flush();
}
