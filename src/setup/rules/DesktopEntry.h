#pragma once
#include <string>

// Pieces of freedesktop.org files written by the group writer.
namespace DesktopEntry {

// A value of a string key: backslashes and control characters escaped.
std::string EscapeValue(const std::string& text);
// One argument of an Exec line, quoted when it holds a reserved character,
// with "%" doubled.
std::string ExecArg(const std::string& arg);
// Text for XML character data and attribute values.
std::string EscapeXml(const std::string& text);
// A file-name-safe id: lower-case letters and digits, other runs as "-".
std::string Slug(const std::string& text);

} // namespace DesktopEntry
