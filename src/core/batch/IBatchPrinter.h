#pragma once
#include <string>
#include <vector>

// One print job of a batch, handed to the printer in the order the batch
// runs them.
struct BatchPrintJob {
    enum Kind { kTest, kAnswerKey, kAnswerSheet };
    Kind kind = kTest;
    std::string strDir;   // the batch's directory, ending in a separator
    std::string strIndex; // the test's index file name in it ("temp03.idx")
};

// What a batch prints besides the tests themselves.
struct BatchPrintOrder {
    bool bKeys = false;   // each test's Answer key beside it
    bool bSheets = false; // each test's answer sheet after it and its key
};

// The port through which a batch prints: the program's printer, or the
// command line's files.
class IBatchPrinter {
public:
    virtual ~IBatchPrinter() = default;
    // Before the first test's heading file goes to the others: the teacher
    // may change it (the test whose index is `firstIndex` in `dir`), and
    // what is printed.
    virtual void BeforeSharing(const std::string& dir, const std::string& firstIndex, BatchPrintOrder& order)
    {
        (void)dir;
        (void)firstIndex;
        (void)order;
    }
    // Before the first job: false stops the batch.
    virtual bool ConfirmTests(const std::string& dir, const std::vector<std::string>& tests)
    {
        (void)dir;
        (void)tests;
        return true;
    }
    // Prints one job; false when it failed (after its message).
    virtual bool Print(const BatchPrintJob& job) = 0;
};
