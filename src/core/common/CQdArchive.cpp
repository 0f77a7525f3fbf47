#include "core/common/CQdArchive.h"
#include <cstring>

void CQdArchive::WriteInt16(int16_t v)
{
    const auto u = static_cast<uint16_t>(v);
    const char b[2] = {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
    m_data.append(b, 2);
}

void CQdArchive::WriteString(const std::string& s)
{
    const size_t n = s.size();
    if (n < 0xFF) {
        m_data += static_cast<char>(n);
    } else if (n < 0xFFFF) {
        m_data += static_cast<char>(0xFF);
        WriteInt16(static_cast<int16_t>(static_cast<uint16_t>(n)));
    } else {
        // Longer than the old 16-bit program could hold: the 32-bit
        // framework's form, FF FF FF and a 32-bit length.
        m_data += "\xFF\xFF\xFF";
        const auto u = static_cast<uint32_t>(n);
        for (int i = 0; i < 4; ++i) m_data += static_cast<char>((u >> (8 * i)) & 0xFF);
    }
    m_data += s;
}

size_t CQdArchive::Read(void* data, size_t n)
{
    const size_t left = m_nPos < m_data.size() ? m_data.size() - m_nPos : 0;
    const size_t got = n < left ? n : left;
    if (got) std::memcpy(data, m_data.data() + m_nPos, got);
    m_nPos += got;
    if (got < n) m_bHitEnd = true;
    return got;
}

bool CQdArchive::ReadInt16(int16_t& v)
{
    unsigned char b[2];
    if (Read(b, 2) != 2) return false;
    v = static_cast<int16_t>(static_cast<uint16_t>(b[0] | (b[1] << 8)));
    return true;
}

bool CQdArchive::ReadString(std::string& s)
{
    unsigned char b = 0;
    if (Read(&b, 1) != 1) return false;
    size_t n = b;
    if (b == 0xFF) {
        int16_t w = 0;
        if (!ReadInt16(w)) return false;
        n = static_cast<uint16_t>(w);
        if (n == 0xFFFF) {
            unsigned char d[4];
            if (Read(d, 4) != 4) return false;
            n = static_cast<size_t>(d[0]) | (static_cast<size_t>(d[1]) << 8) |
                (static_cast<size_t>(d[2]) << 16) | (static_cast<size_t>(d[3]) << 24);
        }
    }
    const size_t left = m_data.size() - m_nPos;
    if (n > left) {
        m_nPos = m_data.size();
        m_bHitEnd = true;
        return false;
    }
    s.assign(m_data, m_nPos, n);
    m_nPos += n;
    return true;
}
