#pragma once
#include <string>
#include <vector>

class CQdIdxDoc;

// A short hash of a test's index file and section files as they are on
// disk: a sheet made after an edit belongs to another state of the test.
// Twelve upper-case hexadecimal digits.
std::string TestIdentity(const CQdIdxDoc& doc);
// The same hash over bytes already read (index file first).
std::string HashFiles(const std::vector<std::string>& files);
