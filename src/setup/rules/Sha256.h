#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// SHA-256 (FIPS 180-4), so that setup knows a file it wrote when it sees
// it again. Feed bytes in pieces; Hex ends the digest.
class CSha256 {
public:
    CSha256();
    void Add(const void* data, size_t size);
    // The digest as 64 lower-case hex digits; the object is spent afterwards.
    std::string Hex();

    static std::string Of(const std::string& bytes);
    // The digest of the file at `path` read in chunks; false when it
    // cannot be read.
    static bool OfFile(const std::string& path, std::string& hex, uint64_t& size);

private:
    void Block(const unsigned char* p);
    uint32_t m_h[8];
    unsigned char m_buf[64];
    size_t m_nBuf = 0;
    uint64_t m_nBytes = 0;
};
