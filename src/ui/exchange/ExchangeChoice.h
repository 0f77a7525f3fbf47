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
};

// Asks for one of the first `count` formats (2: the export formats, 3: the
// import formats as well); null on Cancel.
const ExchangeFormatChoice* ChooseExchangeFormat(QWidget* parent, const char* title, int count);

// Format, then file, for "Import Questions"; "" path on Cancel.
struct ImportChoice {
    ExchangeFormat format = ExchangeFormat::kMoodleXml;
    std::string path;
};
ImportChoice ChooseImportFile(QWidget* parent, IFileChooser& chooser);

// Reads and maps an import file under the wait cursor. False, after the
// message, when the file cannot be read at all.
bool ReadImportFile(ExchangeFormat format, const std::string& path, std::vector<ImportedSection>& sections,
                    ExchangeReport& report);

// The summary of an export or import, as a warning when anything was left out.
void ShowExchangeReport(const ExchangeReport& report, const char* verb);
