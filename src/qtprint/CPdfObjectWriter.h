#pragma once
#include <string>
#include <vector>

// The bytes of a PDF file, object by object: numbers handed out first, so
// that objects may refer to ones written later, then the cross-reference
// table and trailer at the end.
class CPdfObjectWriter {
public:
    CPdfObjectWriter();

    // The number of an object still to be written.
    int Reserve();
    // `body` is the object's value (a dictionary, an array, ...).
    void Write(int id, const std::string& body);
    // A stream: `dict` holds the entries besides /Length and /Filter;
    // `data` is deflated here, unless `deflated` says it already is.
    void WriteStream(int id, const std::string& dict, const std::string& data, bool deflated = false);
    // The finished file; the writer is spent.
    std::string Finish(int catalog, int info);

    // zlib's deflate at a speed that suits page streams.
    static std::string Deflate(const std::string& data);
    // A number as PDF content takes it: at most four decimals, no exponent.
    static void AppendNumber(std::string& out, double value);
    // A PDF text string (UTF-16 when it is not plain ASCII).
    static std::string TextString(const std::u16string& text);
    // UTF-16 code units as big-endian hex digits.
    static void AppendUtf16Hex(std::string& out, const std::u16string& text);

private:
    std::string m_out;
    std::vector<size_t> m_offsets; // by object number - 1; 0: not written yet
};
