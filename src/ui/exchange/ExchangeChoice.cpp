#include "ui/exchange/ExchangeChoice.h"

#include "core/common/IPrompter.h"
#include "ui/framework/CWaitCursor.h"
#include "ui/framework/IFileChooser.h"

#include <QInputDialog>

namespace {

const ExchangeFormatChoice kFormatChoices[] = {
    {"Moodle XML", ExchangeFormat::kMoodleXml, "Moodle XML (*.xml)", "xml"},
    {"GIFT", ExchangeFormat::kGift, "GIFT (*.gift *.txt)", "gift"},
    {"Aiken", ExchangeFormat::kAiken, "Aiken (*.txt)", "txt"},
};

} // namespace

const ExchangeFormatChoice* ChooseExchangeFormat(QWidget* parent, const char* title, int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i) names << QString::fromLatin1(kFormatChoices[i].name);
    bool ok = false;
    const QString chosen =
        QInputDialog::getItem(parent, QString::fromLatin1(title), QStringLiteral("Format:"), names, 0, false, &ok);
    const int index = names.indexOf(chosen);
    return ok && index >= 0 ? &kFormatChoices[index] : nullptr;
}

ImportChoice ChooseImportFile(QWidget* parent, IFileChooser& chooser)
{
    ImportChoice result;
    const ExchangeFormatChoice* choice = ChooseExchangeFormat(parent, "Import Questions", 3);
    if (!choice) return result;
    result.format = choice->format;
    result.path =
        chooser.GetOpenPath(parent, QStringLiteral("Import Questions"), QString::fromLatin1(choice->filter)).toStdString();
    return result;
}

bool ReadImportFile(ExchangeFormat format, const std::string& path, std::vector<ImportedSection>& sections,
                    ExchangeReport& report)
{
    CWaitCursor wait;
    std::vector<ExchangeCategory> categories;
    if (!ReadExchangeFile(path, format, categories, report)) return false;
    sections = MapImportedQuestions(categories, report);
    return true;
}

void ShowExchangeReport(const ExchangeReport& report, const char* verb)
{
    QdMessage(report.Summary(verb), report.skipped.empty() ? MsgIcon::Information : MsgIcon::Exclamation);
}
