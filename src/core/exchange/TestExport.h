#pragma once
#include <string>
#include <vector>

#include "core/exchange/ExchangeQuestion.h"

class CQdIdxDoc;

// The file formats a test travels in.
enum class ExchangeFormat { kMoodleXml, kGift, kAiken, kQti };

// "moodle", "gift", "aiken" (any case); false for anything else.
bool ParseExchangeFormat(const std::string& name, ExchangeFormat& format);
// What a test is exported as: "moodle", "gift", "qti" (any case).
bool ParseExportFormat(const std::string& name, ExchangeFormat& format);

// The questions of every section of `doc` as platform questions, one
// category per section, named "SECTION TITLE - N" with N as the test prints
// it. What cannot go to a platform is left out and reported.
std::vector<ExchangeCategory> CollectTestQuestions(const CQdIdxDoc& doc, ExchangeReport& report);

// The whole export: collects, writes `format` (Moodle XML, GIFT or a QTI
// package zipped) and saves it through the safe writer. False, after the message, when the file could
// not be written; `report` says what was exported, converted and skipped.
bool ExportTest(const CQdIdxDoc& doc, ExchangeFormat format, const std::string& outPath, ExchangeReport& report);
