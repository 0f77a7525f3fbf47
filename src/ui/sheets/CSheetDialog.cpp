#include "ui/sheets/CSheetDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/testindex/CQdIdxDoc.h"
#include "ui/framework/CWaitCursor.h"
#include "ui/framework/IFileChooser.h"
#include "ui/sheets/SheetPrinting.h"

namespace {

QSpinBox* NumberBox(QWidget* parent, const char* name, int min, int max, int value)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(min, max);
    box->setValue(value);
    return box;
}

} // namespace

CSheetDialog::CSheetDialog(const CQdIdxDoc& doc, QPrinter& printer, IFileChooser& chooser, int idDigits,
                           QWidget* parent)
    : QDialog(parent), m_doc(doc), m_printer(printer), m_chooser(chooser)
{
    const SheetOptions defaults;
    setWindowTitle(QStringLiteral("Print Answer Sheets"));
    m_pCopies = NumberBox(this, "copies", 1, 999, 1);
    m_pDigits = NumberBox(this, "digits", 0, SheetOptions::kMaxIdDigits, idDigits);
    m_pEssayPoints = NumberBox(this, "essayPoints", 1, SheetOptions::kMaxPoints, defaults.nEssayPoints);
    m_pIdentPoints = NumberBox(this, "identPoints", 1, SheetOptions::kMaxPoints, defaults.nIdentPoints);
    m_pOpen = new QCheckBox(QStringLiteral("Include open questions (Essay, Identification)"), this);
    m_pOpen->setObjectName(QStringLiteral("openQuestions"));
    m_pOpen->setChecked(defaults.bOpenQuestions);
    connect(m_pOpen, &QCheckBox::toggled, m_pEssayPoints, &QWidget::setEnabled);
    connect(m_pOpen, &QCheckBox::toggled, m_pIdentPoints, &QWidget::setEnabled);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Copies per version:"), m_pCopies);
    form->addRow(QStringLiteral("Student number digits:"), m_pDigits);
    form->addRow(m_pOpen);
    form->addRow(QStringLiteral("Essay points:"), m_pEssayPoints);
    form->addRow(QStringLiteral("Identification points:"), m_pIdentPoints);

    auto* buttons = new QDialogButtonBox(this);
    m_pPreview = buttons->addButton(QStringLiteral("Pre&view"), QDialogButtonBox::ActionRole);
    m_pPrint = buttons->addButton(QStringLiteral("&Print..."), QDialogButtonBox::ActionRole);
    m_pPdf = buttons->addButton(QStringLiteral("P&DF..."), QDialogButtonBox::ActionRole);
    buttons->addButton(QDialogButtonBox::Close);
    m_pPrint->setDefault(true);
    connect(m_pPreview, &QPushButton::clicked, this, &CSheetDialog::OnPreview);
    connect(m_pPrint, &QPushButton::clicked, this, &CSheetDialog::OnPrint);
    connect(m_pPdf, &QPushButton::clicked, this, &CSheetDialog::OnPdf);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

SheetOptions CSheetDialog::Options() const
{
    SheetOptions options;
    options.nIdDigits = m_pDigits->value();
    options.nEssayPoints = m_pEssayPoints->value();
    options.nIdentPoints = m_pIdentPoints->value();
    options.bOpenQuestions = m_pOpen->isChecked();
    return options;
}

int CSheetDialog::Copies() const { return m_pCopies->value(); }

bool CSheetDialog::MakeSheet(std::vector<SheetPrintJob>& sheets)
{
    {
        CWaitCursor wait;
        sheets.push_back(SheetPrinting::Make(m_doc, Options(), m_printer));
    }
    return SheetPrinting::ConfirmUnprintedAnswers(sheets);
}

void CSheetDialog::OnPreview()
{
    std::vector<SheetPrintJob> sheets;
    if (MakeSheet(sheets)) SheetPrinting::Preview(m_printer, sheets, Copies(), this);
}

void CSheetDialog::OnPrint()
{
    std::vector<SheetPrintJob> sheets;
    if (MakeSheet(sheets) && SheetPrinting::Print(m_printer, sheets, Copies(), this)) accept();
}

bool CSheetDialog::OnPdf()
{
    std::vector<SheetPrintJob> sheets;
    if (!MakeSheet(sheets)) return false;
    const QString path =
        m_chooser.GetSavePath(this, QStringLiteral("Save Answer Sheets"), QStringLiteral("PDF files (*.pdf)"),
                              QStringLiteral("pdf"), QString::fromStdString(m_doc.GetBasePath() + "-sheet.pdf"));
    if (path.isEmpty()) return false;
    return SheetPrinting::SavePdf(m_printer, sheets, Copies(), path.toStdString());
}
