#include "core/sections/SectionFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "core/common/TextToInt.h"
#include "core/sections/CQdQuestion.h"
#include "core/sections/QuestionMarkup.h"

std::string& TextField(QuestionFields& f, QuestionField field)
{
    switch (field) {
    case QuestionField::kQuestion: return f.strQuestion;
    case QuestionField::kAnswer: return f.strAnswer;
    case QuestionField::kChoiceA: return f.strChoices[0];
    case QuestionField::kChoiceB: return f.strChoices[1];
    case QuestionField::kChoiceC: return f.strChoices[2];
    case QuestionField::kChoiceD: return f.strChoices[3];
    case QuestionField::kChoiceE: break;
    case QuestionField::kNumber: break;
    }
    return f.strChoices[4];
}

const std::string& TextField(const QuestionFields& f, QuestionField field)
{
    return TextField(const_cast<QuestionFields&>(f), field);
}

int ToInt16(long long v)
{
    return static_cast<int16_t>(static_cast<uint16_t>(v & 0xFFFF));
}

CLineReader::CLineReader(Fill fill) : m_fill(std::move(fill)), m_buf(kChunk) {}

std::string CLineReader::Next(size_t limit)
{
    std::string line;
    while (line.size() < limit) {
        const int c = Peek(0);
        if (c == EOF || c == '\n' || IsCrLf()) break;
        line += static_cast<char>(c);
        ++m_nPos;
    }
    if (Peek(0) == '\n') ++m_nPos;
    else if (IsCrLf()) m_nPos += 2;
    return line;
}

int CLineReader::Peek(size_t ahead)
{
    if (m_nPos + ahead >= m_nEnd && !m_bAtEnd) {
        // Keep what is not yet taken and top the buffer up.
        std::copy(m_buf.begin() + static_cast<long>(m_nPos), m_buf.begin() + static_cast<long>(m_nEnd), m_buf.begin());
        m_nEnd -= m_nPos;
        m_nPos = 0;
        while (m_nEnd < m_buf.size()) {
            const size_t n = m_fill(m_buf.data() + m_nEnd, m_buf.size() - m_nEnd);
            if (n == 0) {
                m_bAtEnd = true;
                break;
            }
            m_nEnd += n;
            if (ahead < m_nEnd) break;
        }
    }
    return m_nPos + ahead < m_nEnd ? static_cast<unsigned char>(m_buf[m_nPos + ahead]) : EOF;
}

namespace SectionFile {

void ReadRecord(CLineReader& reader, const SectionTypeInfo& info, QuestionFields& fields)
{
    for (int k = 0; k < info.nLines; ++k) {
        const SectionLine& line = info.lines[k];
        std::string text = reader.Next(line.nLimit);
        if (line.kind == SectionLineKind::kNumber)
            fields.nNumber = ToInt16(TextToInt(text));
        else
            TextField(fields, line.field) = std::move(text);
    }
}

void FormatRecord(const SectionTypeInfo& info, const QuestionFields& fields, bool isTrue, std::string& out)
{
    for (int k = 0; k < info.nLines; ++k) {
        const SectionLine& line = info.lines[k];
        switch (line.kind) {
        case SectionLineKind::kText: out += TextField(fields, line.field); break;
        case SectionLineKind::kMarker: out += isTrue ? '1' : '0'; break;
        case SectionLineKind::kNumber: out += std::to_string(fields.nNumber); break;
        }
        out += "\r\n";
    }
}

bool TextsFit(const SectionTypeInfo& info, const QuestionFields& fields)
{
    for (int k = 0; k < info.nLines; ++k) {
        const SectionLine& line = info.lines[k];
        if (line.kind == SectionLineKind::kText && TextField(fields, line.field).size() > kMaxTextLength) return false;
    }
    return true;
}

} // namespace SectionFile
