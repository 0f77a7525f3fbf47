#pragma once
#include <set>
#include <string>
#include <vector>

// The files of the temporary tests TEMP01 to TEMP99 beside a source test.
// A file named like one belongs to a batch only by the rule of
// BelongsToBatch; any other is the teacher's and is never touched. Files are
// taken by name: a symbolic link is removed itself, never written through.
namespace BatchFiles {

// "temp03": the name (without extension) of batch test `g`.
std::string TestName(int g);
// "TEMP", two digits, and the extension IDX, HED or three digits, in any
// letter case: a file an earlier batch may have written.
bool IsBatchFileName(const std::string& name);

// Every batch test titles itself "<source title> - nn", cut to the index's
// title field: true when `title` is such a title for test `number` and one
// of `sourceTitles`, or simply ends with " - nn".
bool IsBatchTitle(const std::string& title, int number, const std::vector<std::string>& sourceTitles);

// The entries of `dir` named like the files of one test TEMPnn.
struct NamedTest {
    int nNumber = 0;
    // Regular files and symbolic links (never followed), any letter case.
    std::vector<std::string> files;
    // The regular index files among them.
    std::vector<std::string> indexes;
    // An earlier batch's: no index, or every index titled as a batch test.
    bool bBatch = true;
    // "TEMP10" as the teacher named it, when the test is not a batch's.
    std::string strTeachersName;
};
// The tests named TEMPnn in `dir` (ending in a separator), by number;
// `sourceTitles` are the titles a batch there may have been drawn from.
std::vector<NamedTest> FindNamedTests(const std::string& dir, const std::vector<std::string>& sourceTitles);
// "TEMP10 is not a batch test; it was left as it is".
void ReportTeachersTest(const NamedTest& test);

// Before a new batch from a test titled `sourceTitle`: deletes every file of
// an earlier batch in `dir` and nothing else. Each test of the teacher's is
// reported once and its number added to `kept`. False when a file could not
// be deleted, after the message naming it.
bool DeleteEarlierBatch(const std::string& dir, const std::string& sourceTitle, std::set<int>& kept);
// Whether new files can be made in `dir`: "Unable to write in DIR: reason"
// when not.
bool CheckFolder(const std::string& dir);
// Removes `path` when it is a symbolic link, so that what is written next
// under that name is a new regular file. False, with the reason in `error`,
// when a link could not be removed.
bool ReplaceLink(const std::string& path, std::string* error = nullptr);

// The index files of the batch tests in `dir` ("TEMP", two digits, ".IDX" in
// any letter case, by the rule above with the titles of the folder's other
// tests as sources), by number: the first supplies the heading file all of
// them print with. With `report`, each test of the teacher's named like a
// batch test is reported once.
std::vector<std::string> FindBatchTests(const std::string& dir, bool report = false);
// Copies the heading file of the first batch test over the heading files of
// the others (each test keeps its own title, which its index file holds).
// False when a copy failed, after its message; the others are still copied.
// A folder that takes no file is said once ("Unable to write in DIR:
// reason") and nothing is copied.
bool ShareFirstHeading(const std::string& dir, const std::vector<std::string>& tests);
// The heading file of the test whose index is `indexName`, as the test reads
// it: "temp03.hed", or "TEMP03.HED" beside TEMP03.IDX.
std::string HeadingFileOf(const std::string& dir, const std::string& indexName);

} // namespace BatchFiles
