#pragma once
#include <cstdio>
#include <string>

// A minimal streaming JSON writer: keys in the order written, strings
// escaped as UTF-8 text.
class CJsonWriter {
public:
    void BeginObject() { Separate(); m_out += '{'; m_bFirst = true; }
    void EndObject() { m_out += '}'; m_bFirst = false; }
    void BeginArray() { Separate(); m_out += '['; m_bFirst = true; }
    void EndArray() { m_out += ']'; m_bFirst = false; }
    void Key(const std::string& key)
    {
        Separate();
        AppendString(key);
        m_out += ": ";
        m_bAfterKey = true;
    }
    void String(const std::string& utf8) { Separate(); AppendString(utf8); }
    void Number(long long n) { Separate(); m_out += std::to_string(n); }
    // 17 significant digits read back as the same double; fewer suit
    // values a person reads.
    void Double(double d, int digits = 17)
    {
        Separate();
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.*g", digits, d);
        m_out += buf;
    }
    void Bool(bool b) { Separate(); m_out += b ? "true" : "false"; }
    const std::string& Text() const { return m_out; }

private:
    void Separate()
    {
        if (m_bAfterKey) { m_bAfterKey = false; return; }
        if (!m_bFirst && !m_out.empty()) m_out += ", ";
        m_bFirst = false;
    }
    void AppendString(const std::string& s)
    {
        m_out += '"';
        for (unsigned char c : s) {
            switch (c) {
            case '"': m_out += "\\\""; break;
            case '\\': m_out += "\\\\"; break;
            case '\n': m_out += "\\n"; break;
            case '\r': m_out += "\\r"; break;
            case '\t': m_out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    m_out += buf;
                } else {
                    m_out += static_cast<char>(c);
                }
            }
        }
        m_out += '"';
    }

    std::string m_out;
    bool m_bFirst = true;
    bool m_bAfterKey = false;
};
