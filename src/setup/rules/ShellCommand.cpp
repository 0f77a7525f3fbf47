#include "setup/rules/ShellCommand.h"

namespace {

bool NeedsQuotes(const std::string& arg)
{
    return arg.find_first_of(",()[]") != std::string::npos
           || (!arg.empty() && (arg.front() == ' ' || arg.back() == ' '));
}

// One argument from `pos` up to the "," or ")" after it.
bool ParseArg(const std::string& text, size_t& pos, std::string& arg)
{
    arg.clear();
    while (pos < text.size() && text[pos] == ' ') ++pos;
    if (pos < text.size() && text[pos] == '"') {
        const size_t close = text.find('"', pos + 1);
        if (close == std::string::npos) return false;
        arg = text.substr(pos + 1, close - pos - 1);
        pos = close + 1;
        while (pos < text.size() && text[pos] == ' ') ++pos;
        return pos < text.size() && (text[pos] == ',' || text[pos] == ')');
    }
    const size_t end = text.find_first_of(",()[]\"", pos);
    if (end == std::string::npos || (text[end] != ',' && text[end] != ')')) return false;
    arg = text.substr(pos, end - pos);
    pos = end;
    return true;
}

} // namespace

bool ParseShellCommands(const std::string& text, std::vector<ShellCommand>& commands)
{
    commands.clear();
    size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] == ' ') { ++pos; continue; }
        if (text[pos] != '[') return false;
        ShellCommand command;
        const size_t open = text.find('(', pos);
        if (open == std::string::npos) return false;
        command.verb = text.substr(pos + 1, open - pos - 1);
        if (command.verb.empty() || command.verb.find_first_of("[]), \"") != std::string::npos) return false;
        pos = open + 1;
        if (pos < text.size() && text[pos] == ')') {
            ++pos; // no arguments
        } else {
            for (;;) {
                std::string arg;
                if (!ParseArg(text, pos, arg)) return false;
                command.args.push_back(arg);
                if (text[pos++] == ')') break;
            }
        }
        if (pos >= text.size() || text[pos] != ']') return false;
        ++pos;
        commands.push_back(command);
    }
    return !commands.empty();
}

std::string MakeShellCommand(const std::string& verb, const std::vector<std::string>& args)
{
    std::string text = "[" + verb + "(";
    for (size_t i = 0; i < args.size(); ++i) {
        if (i > 0) text += ",";
        text += NeedsQuotes(args[i]) ? "\"" + args[i] + "\"" : args[i];
    }
    return text + ")]";
}
