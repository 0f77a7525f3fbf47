#include "ui/exchange/ExchangeChoice.h"

#include "core/common/IPrompter.h"
#include "ui/framework/CWaitCursor.h"
#include "ui/framework/IFileChooser.h"

#include <QInputDialog>

namespace {

const ExchangeFormatChoice kFormatChoices[] = {
    {"Moodle XML", ExchangeFormat::kMoodleXml, "Moodle XML (*.xml)", "xml", true, true},
    {"GIFT", ExchangeFormat::kGift, "GIFT (*.gift *.txt)", "gift", true, true},
    {"Aiken", ExchangeFormat::kAiken, "Aiken (*.txt)", "txt", false, true},
    {"QTI 1.2 package (Canvas, Blackboard, D2L)", ExchangeFormat::kQti, "QTI package (*.zip)", "zip", true, false},
};

} // namespace

const ExchangeFormatChoice* ChooseExchangeFormat(QWidget* parent, const char* title, bool exporting)
{
    QStringList names;
    std::vector<const ExchangeFormatChoice*> offered;
    for (const ExchangeFormatChoice& choice : kFormatChoices) {
        if (!(exporting ? choice.bExport : choice.bImport)) continue;
        names << QString::fromLatin1(choice.name);
        offered.push_back(&choice);
    }
    bool ok = false;
    const QString chosen =
        QInputDialog::getItem(parent, QString::fromLatin1(title), QStringLiteral("Format:"), names, 0, false, &ok);
    const int index = names.indexOf(chosen);
    return ok && index >= 0 ? offered[static_cast<size_t>(index)] : nullptr;
}

ImportChoice ChooseImportFile(QWidget* parent, IFileChooser& chooser)
{
    ImportChoice result;
    const ExchangeFormatChoice* choice = ChooseExchangeFormat(parent, "Import Questions", false);
    if (!choice) return result;
    result.format = choice->format;
    result.path =
        chooser.GetOpenPath(parent, QStringLiteral("Import Questions"), QString::fromLatin1(choice->filter)).toStdString();
    return result;
}

bool ReadImportFile(ExchangeFormat format, const std::string& path, std::vector<ImportedSection>& sections,
                    ExchangeReport& report, const IClock& clock)
{
    CWaitCursor wait;
    std::vector<ExchangeCategory> categories;
    if (!ReadExchangeFile(path, format, categories, report)) return false;
    sections = MapImportedQuestions(categories, report, clock);
    return true;
}

void ShowExchangeReport(const ExchangeReport& report, const char* verb)
{
    QdMessage(report.Summary(verb), report.skipped.empty() ? MsgIcon::Information : MsgIcon::Exclamation);
}
