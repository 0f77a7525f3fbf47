#include <string>

#include "core/common/Cp1252.h"
#include "core/exchange/ExchangeWriters.h"
#include "core/exchange/HtmlText.h"

namespace {

// GIFT's special characters, and the backslash that escapes them.
std::string Escape(const std::string& utf8)
{
    std::string out;
    for (char c : utf8) {
        if (c == '~' || c == '=' || c == '#' || c == '{' || c == '}' || c == ':' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

std::string Html(const std::string& codes) { return Escape(CodesToHtml(codes)); }
std::string Plain(const std::string& codes) { return Escape(CodesToPlain(codes)); }

// The file name of a picture path, either kind of separator.
std::string PictureName(const std::string& path)
{
    const auto slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void WriteQuestion(std::string& out, const ExchangeQuestion& q, ExchangeReport& report)
{
    std::string text = Html(q.strText);
    if (!q.strPicture.empty()) {
        const std::string note = "[picture " + Escape(Cp1252::ToUtf8(PictureName(q.strPicture))) + "]";
        text = text.empty() ? note : note + " " + text;
        report.converted.push_back(CodesToPlain(q.strName) + ": the picture " + Cp1252::ToUtf8(q.strPicture) +
                                   " is named in the text");
    }
    out += "::" + Plain(q.strName) + "::";
    if (!text.empty()) out += "[html]" + text;
    switch (q.nKind) {
    case ExchangeKind::kEssay: {
        // GIFT has no grader's information; the general feedback shows the
        // answer once the question is answered, as an answer key would.
        const std::string answer = Html(q.strAnswer);
        out += answer.empty() ? "{}" : "{####" + answer + "}";
        break;
    }
    case ExchangeKind::kShortAnswer:
        out += "{=" + Plain(q.strAnswer) + "}";
        break;
    case ExchangeKind::kTrueFalse:
        out += q.bTrue ? "{TRUE}" : "{FALSE}";
        break;
    case ExchangeKind::kMultiChoice:
        out += "{\n";
        for (const ExchangeChoice& c : q.choices) out += std::string("\t") + (c.bCorrect ? "=" : "~") + Html(c.strText) + "\n";
        out += "}";
        break;
    case ExchangeKind::kMatching:
        out += "{\n";
        for (const ExchangePair& p : q.pairs) out += "\t=" + Html(p.strLeft) + " -> " + Plain(p.strRight) + "\n";
        out += "}";
        break;
    }
    out += "\n\n";
}

} // namespace

std::string WriteGift(const std::vector<ExchangeCategory>& categories, ExchangeReport& report)
{
    std::string out;
    for (const ExchangeCategory& category : categories) {
        out += "$CATEGORY: " + CategoryPath(category) + "\n\n";
        for (const ExchangeQuestion& q : category.questions) {
            WriteQuestion(out, q, report);
            ++report.nDone;
        }
    }
    return out;
}
