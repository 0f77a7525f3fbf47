#pragma once
#include <string>

class CQdIdxDoc;

// The JSON form of a test that `quindale-cli show` prints. Sets `ok` to
// false when a part of the test could not be read.
std::string TestToJson(const CQdIdxDoc& doc, bool& ok);
