/*
 * Builds a PDF file in one growing string and remembers at which byte each object starts. Reserve
 * must hand out a number before Write or WriteStream fills it, but objects may be written in any
 * order, because Finish turns the recorded offsets into the cross-reference table. The static
 * helpers format numbers, text and compressed data for the callers' dictionaries and streams.
 */
#include "qtprint/CPdfObjectWriter.h"

#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <stdexcept>

CPdfObjectWriter::CPdfObjectWriter()
{
    // The binary comment tells transfer programs the file is not text.
    m_out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
}

int CPdfObjectWriter::Reserve()
{
    // Numbers start at 1, as object 0 is the head of the table's free list. The 0 stored here
    // means "not written", which no real offset can be, since the header comes first.
    m_offsets.push_back(0);
    return static_cast<int>(m_offsets.size());
}

void CPdfObjectWriter::Write(int id, const std::string& body)
{
    // Taken before the object's first byte is added; at() throws for a number that was never
    // reserved.
    m_offsets.at(static_cast<size_t>(id - 1)) = m_out.size();
    m_out += std::to_string(id);
    m_out += " 0 obj\n";
    m_out += body;
    m_out += "\nendobj\n";
}

void CPdfObjectWriter::WriteStream(int id, const std::string& dict, const std::string& data, bool deflated)
{
    const std::string packed = deflated ? std::string() : Deflate(data);
    // Binds to whichever string holds the compressed bytes, so data that comes in deflated is not
    // copied.
    const std::string& bytes = deflated ? data : packed;
    m_offsets.at(static_cast<size_t>(id - 1)) = m_out.size();
    m_out += std::to_string(id);
    m_out += " 0 obj\n<<";
    m_out += dict;
    m_out += " /Filter /FlateDecode /Length ";
    m_out += std::to_string(bytes.size());
    m_out += ">>\nstream\n";
    m_out += bytes;
    m_out += "\nendstream\nendobj\n";
}

std::string CPdfObjectWriter::Finish(int catalog, int info)
{
    const size_t xref = m_out.size();
    // The count includes object 0, hence the + 1 here and in /Size.
    m_out += "xref\n0 " + std::to_string(m_offsets.size() + 1) + "\n0000000000 65535 f \n";
    char line[24];
    for (size_t offset : m_offsets) {
        if (offset == 0) throw std::logic_error("PDF object reserved but never written");
        // A table entry must be exactly 20 bytes, which is why a blank stands before the newline.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        m_out += line;
    }
    m_out += "trailer\n<</Size " + std::to_string(m_offsets.size() + 1) + " /Root " + std::to_string(catalog) +
             " 0 R /Info " + std::to_string(info) + " 0 R>>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return std::move(m_out);
}

std::string CPdfObjectWriter::Deflate(const std::string& data)
{
    // compress2 reads size as the room available and sets it to the bytes used, to which the
    // string is then cut.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    // Level 6 packs page text nearly as tight as 9 at a fraction of the time.
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                  static_cast<uLong>(data.size()), 6) != Z_OK)
        throw std::bad_alloc();
    out.resize(size);
    return out;
}

void CPdfObjectWriter::AppendNumber(std::string& out, double value)
{
    // Rounding first means that tiny negative values come out as "0" and not "-0". For example
    // -0.05 becomes -500: the sign, then "0", then the fraction 500, stripped to 5 with n = 2 and
    // written as ".05".
    const long long scaled = std::llround(value * 10000);
    if (scaled == 0) {
        out += '0';
        return;
    }
    if (scaled < 0) out += '-';
    const unsigned long long a = static_cast<unsigned long long>(scaled < 0 ? -scaled : scaled);
    out += std::to_string(a / 10000);
    unsigned long long frac = a % 10000;
    if (frac == 0) return;
    char digits[6] = {'.', 0, 0, 0, 0, 0};
    int n = 4;
    while (frac % 10 == 0) {
        frac /= 10;
        --n;
    }
    // Filled from the right, so leading zeros of the fraction are kept.
    for (int i = n; i >= 1; --i) {
        digits[i] = static_cast<char>('0' + frac % 10);
        frac /= 10;
    }
    out.append(digits, static_cast<size_t>(n + 1));
}

std::string CPdfObjectWriter::TextString(const std::u16string& text)
{
    bool ascii = true;
    for (char16_t c : text) ascii = ascii && c >= 0x20 && c < 0x7F;
    if (!ascii) {
        // FEFF is the byte order mark that tells readers the string is UTF-16; "é" becomes
        // <FEFF00E9>.
        std::string out = "<FEFF";
        AppendUtf16Hex(out, text);
        return out + ">";
    }
    std::string out = "(";
    for (char16_t c : text) {
        // Unescaped, these would end or distort the literal string.
        if (c == u'(' || c == u')' || c == u'\\') out += '\\';
        out += static_cast<char>(c);
    }
    return out + ")";
}

void CPdfObjectWriter::AppendUtf16Hex(std::string& out, const std::u16string& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    for (char16_t unit : text)
        for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
}
