#include "CliParser.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

CCliParser& CCliParser::Flag(const std::string& name, bool& target, bool value, bool once)
{
    Option o;
    o.strName = name;
    o.taken = [&target, value, once] { return !once || target != value; };
    o.take = [&target, value](const std::string&) {
        target = value;
        return true;
    };
    m_options.push_back(std::move(o));
    return *this;
}

CCliParser& CCliParser::Text(const std::string& name, std::string& target, bool once)
{
    Option o;
    o.strName = name;
    o.bTakesValue = true;
    o.taken = [&target, once] { return !once || target.empty(); };
    o.take = [&target](const std::string& value) {
        target = value;
        return true;
    };
    m_options.push_back(std::move(o));
    return *this;
}

CCliParser& CCliParser::Value(const std::string& name, std::function<bool(const std::string&)> take,
                              const std::string& problem)
{
    Option o;
    o.strName = name;
    o.bTakesValue = true;
    o.taken = [] { return true; };
    o.take = std::move(take);
    o.strProblem = problem;
    m_options.push_back(std::move(o));
    return *this;
}

CCliParser& CCliParser::Choice(const std::string& name, std::string& target, std::vector<std::string> choices,
                               const std::string& problem)
{
    return Value(
        name,
        [&target, choices = std::move(choices)](const std::string& value) {
            target = value;
            return std::find(choices.begin(), choices.end(), value) != choices.end();
        },
        problem);
}

CCliParser& CCliParser::List(const std::string& name, std::vector<std::string>& target)
{
    Option o;
    o.strName = name;
    o.pList = &target;
    o.taken = [] { return true; };
    o.take = [](const std::string&) { return true; };
    m_options.push_back(std::move(o));
    return *this;
}

CCliParser& CCliParser::Positional(std::string& target, const std::string& second)
{
    m_pPositional = &target;
    m_strSecond = second;
    return *this;
}

const CCliParser::Option* CCliParser::Find(const std::string& arg) const
{
    for (const Option& o : m_options)
        if (o.strName == arg) return &o;
    return nullptr;
}

bool CCliParser::Parse(int argc, char* argv[], std::string& error) const
{
    const bool named = m_wording == Wording::kNamed;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        const Option* option = Find(arg);
        const bool hasValue = i + 1 < argc;
        if (option && option->bTakesValue && !hasValue && named) {
            error = arg + " needs a value";
            return false;
        }
        if (option && option->pList) {
            while (i + 1 < argc && std::string(argv[i + 1]).compare(0, 2, "--") != 0)
                option->pList->push_back(argv[++i]);
            continue;
        }
        if (option && (hasValue || !option->bTakesValue) && option->taken()) {
            const std::string value = option->bTakesValue ? argv[++i] : std::string();
            if (!option->take(value)) {
                error = option->strProblem;
                return false;
            }
            continue;
        }
        const bool looksLikeOption = named ? arg.size() > 1 && arg[0] == '-' : arg.compare(0, 2, "--") == 0;
        if (named && looksLikeOption) {
            error = "unknown option " + arg;
            return false;
        }
        if (m_pPositional && m_pPositional->empty() && !looksLikeOption) {
            *m_pPositional = arg;
            continue;
        }
        error = named && m_pPositional ? m_strSecond + arg : "unexpected argument: " + arg;
        return false;
    }
    return true;
}

bool ParseInt(const std::string& text, int min, int max, int& value)
{
    char* end = nullptr;
    const long n = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0' || n < min || n > max) return false;
    value = static_cast<int>(n);
    return true;
}

bool ParsePlainNumber(const std::string& text, long long lo, long long hi, long long& value)
{
    const size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
    if (text.size() == digits || text.size() - digits > 12) return false;
    for (size_t i = digits; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    value = std::stoll(text);
    return value >= lo && value <= hi;
}

int ArgumentError(const char* command, const std::string& error)
{
    std::fprintf(stderr, "quindale-cli %s: %s\n", command, error.c_str());
    return 1;
}
