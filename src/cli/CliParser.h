#pragma once
#include <functional>
#include <string>
#include <vector>

// The one way the commands read their arguments: a table of options.
//
// To give a command an option, add a row to the table its Run function
// builds: Flag for a switch, Text for a value kept as given, Value for a
// value that is checked (its function stores it or returns false, and the
// parse fails with the row's problem). To add a command, build its table in
// its Run function, report a parse error through ArgumentError, and add it
// to the command table in main.cpp.
class CCliParser {
public:
    // How problems are worded. kUnexpected: every problem is "unexpected
    // argument: ARG" (an option without its value, a switch or text given
    // once too often, or an unknown "--" word all fall there; "-x" is a
    // plain argument). kNamed: "ARG needs a value", "unknown option ARG"
    // for any "-x", and the positional's own words for a second one.
    enum class Wording { kUnexpected, kNamed };

    explicit CCliParser(Wording wording = Wording::kUnexpected) : m_wording(wording) {}

    // A switch that sets `target` to `value`; with `once`, a second one
    // (while `target` is already `value`) is not taken.
    CCliParser& Flag(const std::string& name, bool& target, bool value = true, bool once = false);
    // A value kept as given; with `once`, a second one (while `target` is
    // not empty) is not taken.
    CCliParser& Text(const std::string& name, std::string& target, bool once = false);
    // A value `take` checks and stores; false fails the parse with `problem`.
    CCliParser& Value(const std::string& name, std::function<bool(const std::string&)> take,
                      const std::string& problem);
    // A value kept as given that must be one of `choices`.
    CCliParser& Choice(const std::string& name, std::string& target, std::vector<std::string> choices,
                       const std::string& problem);
    // Every argument after the option up to the next "--" word, appended
    // to `target` (none at all is no problem here: the command says what
    // it needs).
    CCliParser& List(const std::string& name, std::vector<std::string>& target);
    // The one argument that is no option; `second` begins the problem of a
    // second one under kNamed ("one test only, not also ").
    CCliParser& Positional(std::string& target, const std::string& second = {});

    // Reads the arguments after the command name. False with `error` set to
    // the first problem.
    bool Parse(int argc, char* argv[], std::string& error) const;

private:
    struct Option {
        std::string strName;
        bool bTakesValue = false;
        std::vector<std::string>* pList = nullptr; // a List row
        // Whether this occurrence is taken (false: fall through).
        std::function<bool()> taken;
        std::function<bool(const std::string&)> take;
        std::string strProblem;
    };
    const Option* Find(const std::string& arg) const;

    Wording m_wording;
    std::vector<Option> m_options;
    std::string* m_pPositional = nullptr;
    std::string m_strSecond;
};

// A whole number as strtol reads it (the whole text) within [min, max].
bool ParseInt(const std::string& text, int min, int max, int& value);
// A whole number written plainly (an optional minus sign, then at most 12
// digits) within [lo, hi].
bool ParsePlainNumber(const std::string& text, long long lo, long long hi, long long& value);

// Says a command's parse error as "quindale-cli COMMAND: ERROR" on standard
// error and gives the exit status of a wrong command line.
int ArgumentError(const char* command, const std::string& error);
