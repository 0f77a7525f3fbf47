#pragma once
#include <cstdint>
#include <string>

#include "core/sections/SectionTypes.h"

// One section entry of a test: which file holds the section, its type, its
// title and how many questions it had when last saved.
class CQdSection {
public:
    CQdSection(SectionType type, int count, const std::string& title, const std::string& ext)
        : m_nType(static_cast<int16_t>(type)), m_nCount(static_cast<int16_t>(count)),
          m_strSectionTitle(title), m_strExt(ext)
    {
    }

    void Set(SectionType type, int count, const std::string& title, const std::string& ext)
    {
        m_nType = static_cast<int16_t>(type);
        m_nCount = static_cast<int16_t>(count);
        m_strSectionTitle = title;
        m_strExt = ext;
    }
    void Get(SectionType& type, int& count, std::string& title, std::string& ext) const
    {
        type = static_cast<SectionType>(m_nType);
        count = m_nCount;
        title = m_strSectionTitle;
        ext = m_strExt;
    }

    SectionType GetType() const { return static_cast<SectionType>(m_nType); }
    int GetCount() const { return m_nCount; }
    void SetCount(int count) { m_nCount = static_cast<int16_t>(count); }
    const std::string& GetTitle() const { return m_strSectionTitle; }
    void SetTitle(const std::string& title) { m_strSectionTitle = title; }
    const std::string& GetExt() const { return m_strExt; }

    bool IsOpen() const { return m_bOpen != 0; }
    void SetOpen(bool open) { m_bOpen = open ? 1 : 0; }

private:
    int16_t m_nType;
    int16_t m_nCount;
    int16_t m_bOpen = 0;
    std::string m_strSectionTitle; // Windows-1252 bytes
    std::string m_strExt;          // ".001" to ".999"
};

// The section list line "%s - %s (%d)": type name, title, count.
std::string FormatSectionLine(const CQdSection& section);
