#pragma once
#include <string>
#include <vector>

#include "core/grading/ClassGrading.h"
#include "core/sheets/SheetContent.h"

// A class's grading kept beside its test: what was graded against what,
// every page as read, and every decision the teacher made, so that the
// grading reopens as it was left without reading the scans again.
struct GradingFile {
    std::vector<std::string> tests; // index files or batch folders
    double dPageWidth = 612;        // the paper the sheets were printed on, in points
    double dPageHeight = 792;
    SheetOptions options;
    std::vector<std::string> scans;
    std::vector<PageReading> pages; // without the row pictures
    std::vector<ReviewDecision> decisions;

    // Replaces the decision on the same mark, if any.
    void Decide(const ReviewDecision& decision);
};

std::string GradingFileJson(const GradingFile& file);
// False with `error` saying what is wrong; `file` is untouched then.
bool ParseGradingFile(const std::string& text, GradingFile& file, std::string& error);

// "DIR/NAME-grading.json" for the test "DIR/NAME.idx".
std::string GradingFileOf(const std::string& indexPath);
// Through the safe writer: a failure leaves the last good file.
bool SaveGradingFile(const std::string& path, const GradingFile& file, std::string& error);
// False with a message naming the file and what is wrong with it.
bool LoadGradingFile(const std::string& path, GradingFile& file, std::string& error);
