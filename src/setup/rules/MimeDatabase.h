#pragma once
#include <string>

// Brings the MIME database in `mimeDir` (a user's $XDG_DATA_HOME/mime) up
// to date with its packages/ folder. With no package left, the files the
// update tool generates go too (nothing else), so the folder holds only
// what a user put there. False when
// the update tool ran and failed; a system without it is no failure.
bool RefreshMimeDatabase(const std::string& mimeDir);
