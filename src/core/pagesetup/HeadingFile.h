#pragma once
#include <string>
#include "core/pagesetup/PageSetup.h"

// The heading file: the page setup record (all but the title) in the
// framework archive's layout.
namespace HeadingFile {

// The bytes of a heading file holding `ps`.
std::string Encode(const PageSetup& ps);

// Reads heading file bytes into `ps`. Returns false, leaving `ps`
// untouched, when the bytes end inside the eight leading strings. Numbers
// and fonts the file does not hold in full keep the value `ps` had; a file
// without its tail gets the tail defaults. A one-answer-per-line value
// other than 0 or 1 becomes 0.
bool Decode(const std::string& bytes, PageSetup& ps);

} // namespace HeadingFile
