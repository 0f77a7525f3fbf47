#include "core/exchange/ExchangeQuestion.h"

#include "core/exchange/HtmlText.h"

std::string ExchangeReport::Summary(const char* verb) const
{
    std::string out = std::string(verb) + " " + std::to_string(nDone) + (nDone == 1 ? " question" : " questions") +
                      "; " + std::to_string(converted.size()) + " converted, " + std::to_string(skipped.size()) +
                      " skipped.\n";
    for (const auto& note : converted) out += "Converted: " + note + "\n";
    for (const auto& note : skipped) out += "Skipped: " + note + "\n";
    return out;
}

namespace {

std::string PathPart(const std::string& text)
{
    std::string out;
    for (char c : CodesToPlain(text)) {
        out += c;
        if (c == '/') out += '/';
    }
    return out;
}

} // namespace

std::string CategoryPath(const ExchangeCategory& category)
{
    return "$course$/" + PathPart(category.strTest) + "/" + PathPart(category.strSection);
}
