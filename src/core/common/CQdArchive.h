#pragma once
#include <cstdint>
#include <string>

// The binary archive of the old framework, on a byte buffer: 16-bit
// little-endian integers and counted strings (one length byte up to 254,
// else 0xFF and a 16-bit length). Reads past the end are short reads that
// set the end-of-file flag instead of throwing.
class CQdArchive {
public:
    // A storing archive.
    CQdArchive() : m_bStoring(true) {}
    // A loading archive over `bytes`.
    explicit CQdArchive(std::string bytes) : m_bStoring(false), m_data(std::move(bytes)) {}

    bool IsStoring() const { return m_bStoring; }
    bool IsLoading() const { return !m_bStoring; }

    // Storing.
    void Write(const void* data, size_t n) { m_data.append(static_cast<const char*>(data), n); }
    void WriteInt16(int16_t v);
    void WriteString(const std::string& s);
    const std::string& Data() const { return m_data; }

    // Loading. Read returns the number of bytes read (fewer at the end).
    size_t Read(void* data, size_t n);
    // False (and the value untouched) when the whole item is not there.
    bool ReadInt16(int16_t& v);
    bool ReadString(std::string& s);
    bool AtEnd() const { return m_nPos >= m_data.size(); }
    // Set once a read ran past the end of the data.
    bool HitEnd() const { return m_bHitEnd; }
    size_t Size() const { return m_data.size(); }

private:
    bool m_bStoring;
    std::string m_data;
    size_t m_nPos = 0;
    bool m_bHitEnd = false;
};
