#pragma once
#include <string>
#include <vector>

// The shell's command language: "[Verb(arg,arg)]", one or more in a row.
// An argument holding a comma, a bracket or a parenthesis is quoted with
// double quotes.
struct ShellCommand {
    std::string verb;
    std::vector<std::string> args;
};

// False when `text` is not a list of well-formed commands.
bool ParseShellCommands(const std::string& text, std::vector<ShellCommand>& commands);
// The text of one command, quoting the arguments that need it.
std::string MakeShellCommand(const std::string& verb, const std::vector<std::string>& args);
