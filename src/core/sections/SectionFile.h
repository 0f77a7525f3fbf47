#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/sections/SectionTypeInfo.h"

// The section file's records line by line: how they are read and written.

// The text of `field` in `f` (kNumber names no text).
std::string& TextField(QuestionFields& f, QuestionField field);
const std::string& TextField(const QuestionFields& f, QuestionField field);

// Numbers are 16-bit in the records, as in the files the old program wrote.
int ToInt16(long long v);

// Reads section file lines: each ends at a line feed (CR LF or LF) or
// after `limit` characters, whose remainder is then the next line. Past
// the end every line is empty. It pulls bytes as it needs them, so a file
// is read only as far as the records asked for.
class CLineReader {
public:
    // Fills the buffer with up to `size` bytes; 0 at the end.
    using Fill = std::function<size_t(char* buf, size_t size)>;
    explicit CLineReader(Fill fill);

    std::string Next(size_t limit);
    bool AtEnd() { return Peek(0) == EOF; }

private:
    static constexpr size_t kChunk = 65536;
    bool IsCrLf() { return Peek(0) == '\r' && Peek(1) == '\n'; }
    int Peek(size_t ahead);

    Fill m_fill;
    std::vector<char> m_buf;
    size_t m_nPos = 0;
    size_t m_nEnd = 0;
    bool m_bAtEnd = false;
};

namespace SectionFile {

// The lines of one record of a section of `info`'s type into `fields`.
void ReadRecord(CLineReader& reader, const SectionTypeInfo& info, QuestionFields& fields);
// One record's lines, each ended by CR LF, after `out`; `isTrue` is what the
// truth marker line says.
void FormatRecord(const SectionTypeInfo& info, const QuestionFields& fields, bool isTrue, std::string& out);
// Whether every text of the record fits a line the reader takes back
// whole.
bool TextsFit(const SectionTypeInfo& info, const QuestionFields& fields);

} // namespace SectionFile
