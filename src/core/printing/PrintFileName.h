#pragma once
#include <string>

// The PDF file a print goes into when it goes into a file: the test's name
// (a batch test's "temp07" as TEMP07) and, for a key, "-key" or "-answers",
// so that a key run never overwrites the tests: "TEMP07-key.pdf".
std::string PrintFileName(const std::string& testName, int outputType);
