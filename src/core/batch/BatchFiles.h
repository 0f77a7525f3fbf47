#pragma once
#include <string>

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

} // namespace BatchFiles
