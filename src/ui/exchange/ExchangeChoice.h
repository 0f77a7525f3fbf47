#pragma once
#include "core/exchange/QuestionImport.h"

#include <QString>

#include <functional>
#include <string>
#include <vector>

class IFileChooser;
class QWidget;

// The formats a user picks from, in the order shown.
struct ExchangeFormatChoice {
    const char* name;
    ExchangeFormat format;
    const char* filter;
    const char* ext;
    bool bExport; // offered by Export Test
    bool bImport; // offered by Import Questions
};

// Asks for one of the formats a test is exported as (`exporting`) or
// questions are imported from; null on Cancel.
const ExchangeFormatChoice* ChooseExchangeFormat(QWidget* parent, const char* title, bool exporting);

// Format, then file, for "Import Questions"; "" path on Cancel.
struct ImportChoice {
    ExchangeFormat format = ExchangeFormat::kMoodleXml;
    std::string path;
};
ImportChoice ChooseImportFile(QWidget* parent, IFileChooser& chooser);

// Reads and maps an import file under the wait cursor. False, after the
// message, when the file cannot be read at all.
bool ReadImportFile(ExchangeFormat format, const std::string& path, std::vector<ImportedSection>& sections,
                    ExchangeReport& report, const IClock& clock);

// The summary of an export or import, as a warning when anything was left out.
void ShowExchangeReport(const ExchangeReport& report, const char* verb);
