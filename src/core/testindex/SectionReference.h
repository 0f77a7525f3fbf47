#pragma once
#include <string>

#include "core/sections/SectionTypes.h"

// The clipboard's reference to a section: "%s%s~%s~%d~%d" with the test's
// base path, the section file extension, the title, the type code and the
// question count. The question text never travels; the section file does.
struct SectionReference {
    std::string sourcePath; // native path (UTF-8)
    std::string title;      // Windows-1252 bytes
    SectionType type = kEssay;
    int count = 0;
};

// The clipboard text (UTF-8) for a section of the test at `basePath`.
std::string FormatSectionReference(const std::string& basePath, const std::string& ext,
                                   const std::string& title, SectionType type, int count);

// Reads clipboard text back. False for text that is no section reference:
// fewer than three "~", a NUL anywhere, a path that is not absolute, holds
// a control character or names no numbered section file, a type code no
// section has, a count an index file cannot hold, or a title in characters
// a test cannot store. A title longer than a section title may be is cut
// to the longest allowed.
bool ParseSectionReference(const std::string& utf8, SectionReference& ref);

constexpr int kMaxSectionTitle = 70;

// Whether the reference's file is a section file of a test: it lies beside
// an index file of the same base name (extension in any case). Whether the
// file itself is still there is the copy's to report.
bool NamesSectionFile(const SectionReference& ref);
