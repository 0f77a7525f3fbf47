#pragma once
#include <string>

// Section type codes as stored in the index file. Every per-type table of
// the program follows this order.
enum SectionType : int {
    kEssay = 0,
    kMultipleChoice = 1,
    kMatching = 2,
    kTrueFalse = 3,
    kIdentification = 4,
    kGroupAnswer = 5,
};
constexpr int kSectionTypeCount = 6;
constexpr SectionType kAllSectionTypes[kSectionTypeCount] = {kEssay,     kMultipleChoice, kMatching,
                                                             kTrueFalse, kIdentification, kGroupAnswer};

inline bool IsValidSectionType(int type) { return type >= 0 && type < kSectionTypeCount; }

// "Essay", "Multiple Choice", ...; "" for a code outside 0 to 5.
std::string SectionTypeName(int type);
