#pragma once
#include <string>
#include <vector>

// The files of the temporary tests TEMP01 to TEMP99 beside a source test.
namespace BatchFiles {

// "temp03": the name (without extension) of batch test `g`.
std::string TestName(int g);
// "TEMP", two digits, and the extension IDX, HED or three digits, in any
// letter case: a file an earlier batch may have written.
bool IsBatchFileName(const std::string& name);
// Deletes every ordinary file of an earlier batch in `dir` (ending in a
// separator) and nothing else. False when one could not be deleted, after
// the message naming it.
bool DeleteEarlierBatch(const std::string& dir);

// The index files of the batch tests in `dir` ("TEMP", two digits, ".IDX" in
// any letter case), in order of their numbers: the first supplies the
// heading file all of them print with.
std::vector<std::string> FindBatchTests(const std::string& dir);
// Copies the heading file of the first batch test over the heading files of
// the others (each test keeps its own title, which its index file holds).
// False when a copy failed, after its message; the others are still copied.
bool ShareFirstHeading(const std::string& dir, const std::vector<std::string>& tests);
// "temp03.idx" -> "temp03.hed", the name's own letter case kept for the base.
std::string HeadingFileOf(const std::string& indexName);

} // namespace BatchFiles
