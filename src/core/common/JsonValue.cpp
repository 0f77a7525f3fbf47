#include "core/common/JsonValue.h"

#include <cstdlib>

class CJsonParser {
public:
    explicit CJsonParser(const std::string& text) : m_text(text) {}

    bool Document(CJsonValue& value, std::string& error)
    {
        const bool ok = Value(value, 0) && (Space(), m_pos == m_text.size() || Fail("text after the end"));
        if (!ok) error = "line " + std::to_string(Line()) + ": " + m_error;
        return ok;
    }

private:
    // Deep enough for any file the program writes, shallow enough for the stack.
    static constexpr int kMaxDepth = 64;

    bool Fail(const std::string& why)
    {
        if (m_error.empty()) m_error = why;
        return false;
    }
    int Line() const
    {
        int line = 1;
        for (size_t i = 0; i < m_pos && i < m_text.size(); ++i) line += m_text[i] == '\n';
        return line;
    }
    void Space()
    {
        while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\n' || m_text[m_pos] == '\r' ||
                                         m_text[m_pos] == '\t'))
            ++m_pos;
    }
    bool Literal(const char* word)
    {
        const std::string w(word);
        if (m_text.compare(m_pos, w.size(), w) != 0) return Fail("unexpected text");
        m_pos += w.size();
        return true;
    }
    bool Value(CJsonValue& v, int depth)
    {
        if (depth > kMaxDepth) return Fail("nested too deeply");
        Space();
        if (m_pos >= m_text.size()) return Fail("unexpected end");
        const char c = m_text[m_pos];
        if (c == '{') return Object(v, depth);
        if (c == '[') return Array(v, depth);
        if (c == '"') return v.m_type = CJsonValue::Type::String, String(v.m_string);
        if (c == 't') return v.m_type = CJsonValue::Type::Bool, v.m_bool = true, Literal("true");
        if (c == 'f') return v.m_type = CJsonValue::Type::Bool, Literal("false");
        if (c == 'n') return Literal("null");
        return Number(v);
    }
    bool Number(CJsonValue& v)
    {
        const char* start = m_text.c_str() + m_pos;
        char* end = nullptr;
        v.m_number = std::strtod(start, &end);
        if (end == start || (*start != '-' && (*start < '0' || *start > '9'))) return Fail("unexpected text");
        v.m_type = CJsonValue::Type::Number;
        m_pos += static_cast<size_t>(end - start);
        return true;
    }
    static void AppendUtf8(std::string& out, unsigned code)
    {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    bool String(std::string& out)
    {
        ++m_pos; // the opening quote
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos++];
            if (c == '"') return true;
            if (static_cast<unsigned char>(c) < 0x20) return Fail("control character in a string");
            if (c != '\\') {
                out += c;
                continue;
            }
            if (m_pos >= m_text.size()) break;
            const char e = m_text[m_pos++];
            switch (e) {
            case '"': case '\\': case '/': out += e; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                if (m_pos + 4 > m_text.size()) return Fail("bad \\u escape");
                const std::string hex = m_text.substr(m_pos, 4);
                if (hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
                    return Fail("bad \\u escape");
                // The program writes no surrogate pairs; each half stays as it is.
                AppendUtf8(out, static_cast<unsigned>(std::strtoul(hex.c_str(), nullptr, 16)));
                m_pos += 4;
                break;
            }
            default: return Fail("bad escape in a string");
            }
        }
        return Fail("unterminated string");
    }
    bool Array(CJsonValue& v, int depth)
    {
        v.m_type = CJsonValue::Type::Array;
        ++m_pos;
        Space();
        if (m_pos < m_text.size() && m_text[m_pos] == ']') return ++m_pos, true;
        for (;;) {
            v.m_items.emplace_back();
            if (!Value(v.m_items.back(), depth + 1)) return false;
            Space();
            if (m_pos >= m_text.size()) return Fail("unexpected end");
            const char c = m_text[m_pos++];
            if (c == ']') return true;
            if (c != ',') return Fail("expected , or ]");
        }
    }
    bool Object(CJsonValue& v, int depth)
    {
        v.m_type = CJsonValue::Type::Object;
        ++m_pos;
        Space();
        if (m_pos < m_text.size() && m_text[m_pos] == '}') return ++m_pos, true;
        for (;;) {
            Space();
            if (m_pos >= m_text.size() || m_text[m_pos] != '"') return Fail("expected a name in quotes");
            v.m_keys.emplace_back();
            if (!String(v.m_keys.back())) return false;
            Space();
            if (m_pos >= m_text.size() || m_text[m_pos++] != ':') return Fail("expected :");
            v.m_items.emplace_back();
            if (!Value(v.m_items.back(), depth + 1)) return false;
            Space();
            if (m_pos >= m_text.size()) return Fail("unexpected end");
            const char c = m_text[m_pos++];
            if (c == '}') return true;
            if (c != ',') return Fail("expected , or }");
        }
    }

    const std::string& m_text;
    size_t m_pos = 0;
    std::string m_error;
};

bool CJsonValue::Parse(const std::string& text, CJsonValue& value, std::string& error)
{
    value = CJsonValue();
    return CJsonParser(text).Document(value, error);
}

const CJsonValue* CJsonValue::Member(const std::string& key) const
{
    for (size_t i = 0; i < m_keys.size(); ++i)
        if (m_keys[i] == key) return &m_items[i];
    return nullptr;
}
