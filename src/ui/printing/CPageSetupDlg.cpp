/*
 * Edits a test's page setup on m_setup, the dialog's own copy of the record. LoadFrom fills the
 * copy, showing the dialog moves it into the controls through UpdateData(false), and OK runs
 * UpdateData(true), which checks the fields and writes them back. The caller's record changes when
 * StoreTo is called, so a cancelled dialog leaves it alone. Fonts are different: they go straight
 * to the document. Controls carry their numeric id as object name, and Control finds them by it.
 */
#include "ui/printing/CPageSetupDlg.h"

#include "core/sheets/SheetContent.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "core/shell/CProfile.h"
#include "core/testindex/CQdIdxDoc.h"
#include "ui/framework/DialogText.h"
#include "ui/printing/CPrinterFontDlg.h"
#include "ui/printing/CStdHeadingsDlg.h"

namespace {

// The id becomes the object name in decimal, the form Control searches for, so an id may be used
// once per dialog.
template <class T> T* Named(T* widget, int id)
{
    widget->setObjectName(QString::number(id));
    return widget;
}

QLineEdit* NumberEdit(QWidget* parent, int id)
{
    auto* edit = Named(new QLineEdit(parent), id);
    edit->setMaximumWidth(edit->fontMetrics().averageCharWidth() * 6);
    return edit;
}

// A number field's control, in the order the fields are checked; the
// student number digits are the dialog's own, the rest the record's.
struct NumberField {
    int nId;
    int nMin, nMax;
};
// The digits row comes last in kNumberFields, right after the record's own numbers, so its index
// equals their count.
constexpr int kIdDigitsField = kPageSetupNumberCount;
// UpdateData and ShowFields use one index both for a row here and as a PageSetupNumberId, so the
// first rows must stay in the order of that enumeration. A swapped pair would store one field's
// number under the other's name.
const NumberField kNumberFields[] = {
    {CPageSetupDlg::IDC_MARGIN, kPageSetupNumbers[kPageMargin].nMin, kPageSetupNumbers[kPageMargin].nMax},
    {CPageSetupDlg::IDC_ESSAY_SPACE, kPageSetupNumbers[kEssaySpace].nMin, kPageSetupNumbers[kEssaySpace].nMax},
    {CPageSetupDlg::IDC_IDENT_SPACE, kPageSetupNumbers[kIdentSpace].nMin, kPageSetupNumbers[kIdentSpace].nMax},
    {CPageSetupDlg::IDC_ID_DIGITS, 0, SheetOptions::kMaxIdDigits},
};

} // namespace

CPageSetupDlg::CPageSetupDlg(CQdIdxDoc* doc, QWidget* parent)
    : QDialog(parent),
      m_pDoc(doc),
      m_pTitle(Named(new QLineEdit(this), IDC_TITLE)),
      m_pTeacher(Named(new QLineEdit(this), IDC_TEACHER)),
      m_pClass(Named(new QLineEdit(this), IDC_CLASS)),
      m_pStdHeading(Named(new QCheckBox(QStringLiteral("Print std heading"), this), IDC_STD_HEADING)),
      m_pEditHeading(Named(new QPushButton(QStringLiteral("Edit Heading"), this), IDC_EDIT_HEADING)),
      m_pNumberConsecutively(
          Named(new QCheckBox(QStringLiteral("Number Consecutively"), this), IDC_NUMBER_CONSECUTIVELY)),
      m_pOneAnswerPerLine(Named(new QCheckBox(QStringLiteral("One MC answer per line"), this), IDC_ONE_ANSWER_PER_LINE)),
      m_pSectionTitles(Named(new QCheckBox(QStringLiteral("Print section titles"), this), IDC_SECTION_TITLES)),
      m_pMargin(NumberEdit(this, IDC_MARGIN)),
      m_pEssaySpace(NumberEdit(this, IDC_ESSAY_SPACE)),
      m_pIdentSpace(NumberEdit(this, IDC_IDENT_SPACE)),
      m_pIdDigits(NumberEdit(this, IDC_ID_DIGITS)),
      m_pAnswerSheets(Named(new QCheckBox(QStringLiteral("Answer sheets"), this), IDC_ANSWER_SHEETS)),
      m_pKeyLabel(Named(new QCheckBox(QStringLiteral("Label answer keys"), this), IDC_KEY_LABEL))
{
    setWindowTitle(QStringLiteral("Page Setup"));
    // Gives the controls sensible values even when LoadFrom is not called before the dialog is
    // shown.
    m_setup.ApplyNewTestDefaults();

    auto* headings = new QGroupBox(QStringLiteral("Headings"), this);
    auto* headingForm = new QFormLayout(headings);
    for (QLineEdit* edit : {m_pTitle, m_pTeacher, m_pClass}) {
        edit->setMaxLength(kHeadingChars);
        edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * 40);
    }
    headingForm->addRow(QStringLiteral("Title:"), m_pTitle);
    headingForm->addRow(QStringLiteral("Teacher:"), m_pTeacher);
    headingForm->addRow(QStringLiteral("Class:"), m_pClass);
    auto* stdRow = new QHBoxLayout;
    stdRow->addWidget(m_pStdHeading);
    stdRow->addStretch();
    stdRow->addWidget(m_pEditHeading);
    headingForm->addRow(stdRow);

    auto* fonts = new QGroupBox(QStringLiteral("Fonts"), this);
    auto* fontRow = new QHBoxLayout(fonts);
    auto* normalFont = Named(new QPushButton(QStringLiteral("Normal"), fonts), IDC_NORMAL_FONT);
    auto* instrFont = Named(new QPushButton(QStringLiteral("Instructions"), fonts), IDC_INSTR_FONT);
    fontRow->addWidget(normalFont);
    fontRow->addWidget(instrFont);

    auto* format = new QGroupBox(QStringLiteral("Format Options"), this);
    auto* formatBox = new QVBoxLayout(format);
    formatBox->addWidget(m_pNumberConsecutively);
    formatBox->addWidget(m_pOneAnswerPerLine);
    formatBox->addWidget(m_pSectionTitles);
    auto* marginForm = new QFormLayout;
    marginForm->addRow(QStringLiteral("Page Margin:"), m_pMargin);
    formatBox->addLayout(marginForm);

    auto* space = new QGroupBox(QStringLiteral("Answer Space"), this);
    auto* spaceForm = new QFormLayout(space);
    spaceForm->addRow(QStringLiteral("Essay:"), m_pEssaySpace);
    spaceForm->addRow(QStringLiteral("Identification:"), m_pIdentSpace);

    auto* output = new QGroupBox(QStringLiteral("Ouptut Type"), this);
    auto* outputBox = new QVBoxLayout(output);
    const char* const outputLabels[3] = {"Test", "Answer key", "Test with answers"};
    const int outputIds[3] = {IDC_OUTPUT_TEST, IDC_OUTPUT_KEY, IDC_OUTPUT_ANSWERS};
    // The index of a button is the output type stored in the record: 0 test, 1 answer key, 2 test
    // with answers. Sharing the group box as parent makes the three exclude each other.
    for (int i = 0; i < 3; ++i) {
        m_pOutput[static_cast<size_t>(i)] = Named(new QRadioButton(QString::fromLatin1(outputLabels[i]), output), outputIds[i]);
        outputBox->addWidget(m_pOutput[static_cast<size_t>(i)]);
    }
    m_pKeyLabel->setToolTip(QStringLiteral("Print \"ANSWER KEY\" or \"WITH ANSWERS\" after the title of a key"));
    outputBox->addWidget(m_pKeyLabel);

    auto* sheets = new QGroupBox(QStringLiteral("Answer Sheets"), this);
    auto* sheetsForm = new QFormLayout(sheets);
    sheetsForm->addRow(QStringLiteral("Student number digits:"), m_pIdDigits);
    sheetsForm->addRow(m_pAnswerSheets);
    m_pAnswerSheets->setToolTip(QStringLiteral("Print each test's answer sheet after it"));

    auto* ok = Named(new QPushButton(QStringLiteral("OK"), this), 1);
    auto* cancel = Named(new QPushButton(QStringLiteral("Cancel"), this), 2);
    auto* reset = Named(new QPushButton(QStringLiteral("Default"), this), IDC_DEFAULT);
    ok->setDefault(true);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(reset);
    buttons->addStretch();

    auto* grid = new QGridLayout(this);
    grid->addWidget(headings, 0, 0, 1, 2);
    grid->addLayout(buttons, 0, 2, 2, 1);
    grid->addWidget(fonts, 1, 0);
    grid->addWidget(space, 1, 1);
    grid->addWidget(format, 2, 0);
    grid->addWidget(output, 2, 1);
    grid->addWidget(sheets, 3, 0, 1, 2);
    // The dialog follows its layout's size hint, so it adjusts when showEvent hides the title or
    // the answer sheet box.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    connect(ok, &QPushButton::clicked, this, &CPageSetupDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CPageSetupDlg::reject);
    connect(reset, &QPushButton::clicked, this, &CPageSetupDlg::OnDefault);
    connect(m_pEditHeading, &QPushButton::clicked, this, &CPageSetupDlg::OnEditHeading);
    connect(normalFont, &QPushButton::clicked, this, &CPageSetupDlg::OnNormalFont);
    connect(instrFont, &QPushButton::clicked, this, &CPageSetupDlg::OnInstrFont);
    // clicked fires for the user's action but not for setChecked, which is why showEvent and
    // OnDefault set the state of the Edit Heading button themselves.
    connect(m_pStdHeading, &QCheckBox::clicked, this, &CPageSetupDlg::OnStdHeadingClicked);
}

// The search covers all descendants, so controls inside the group boxes are found too. It returns
// null for an unknown id, and callers that cast the result to QLineEdit must pass the id of one.
QWidget* CPageSetupDlg::Control(int id) const { return findChild<QWidget*>(QString::number(id)); }

void CPageSetupDlg::LoadFrom(const PageSetup& ps) { m_setup.TakeDialogFields(ps); }

// The reverse of LoadFrom. It copies m_setup, not the controls, so it gives the typed values only
// after an accepted dialog.
void CPageSetupDlg::StoreTo(PageSetup& ps) const { ps.TakeDialogFields(m_setup); }

void CPageSetupDlg::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for instance when a minimized window is
    // restored; reloading then would throw away what has been typed.
    if (!event->spontaneous()) {
        UpdateData(false);
        if (m_bHideTitle) {
            m_pTitle->setEnabled(false);
            m_pTitle->hide();
        }
        m_pEditHeading->setEnabled(m_setup.m_bStdHeading != 0);
    }
    QDialog::showEvent(event);
}

bool CPageSetupDlg::UpdateData(bool save)
{
    if (!save) {
        m_pTitle->setText(DialogText::ToWidget(m_setup.m_strTitle));
        ShowFields(m_setup);
        m_pIdDigits->setText(QString::number(m_nIdDigits));
        m_pAnswerSheets->setVisible(m_bOfferAnswerSheets);
        m_pAnswerSheets->setChecked(m_bAnswerSheets);
        m_pKeyLabel->setChecked(m_bKeyLabel);
        return true;
    }
    // Every field is checked before any member changes; the first refused
    // one keeps the focus. Fields are checked in the order of their ids.
    int numbers[std::size(kNumberFields)];
    // The title starts as the stored one because a hidden title field is not read below, and the
    // stored title must survive the write-back.
    std::string title = m_setup.m_strTitle, teacher, klass;
    const auto refuse = [](QLineEdit* edit) {
        edit->setFocus();
        edit->selectAll();
        return false;
    };
    // The margin is checked apart from the other numbers because the teacher's field comes between
    // them in id order; the loop below therefore starts at 1.
    if (!DialogText::IntFromWidget(m_pMargin->text(), kNumberFields[0].nMin, kNumberFields[0].nMax, numbers[0]))
        return refuse(m_pMargin);
    if (!DialogText::FromWidget(m_pTeacher->text(), kHeadingChars, teacher)) return refuse(m_pTeacher);
    for (size_t i = 1; i < std::size(kNumberFields); ++i) {
        auto* edit = static_cast<QLineEdit*>(Control(kNumberFields[i].nId));
        if (!DialogText::IntFromWidget(edit->text(), kNumberFields[i].nMin, kNumberFields[i].nMax, numbers[i]))
            return refuse(edit);
    }
    if (!m_bHideTitle && !DialogText::FromWidget(m_pTitle->text(), kHeadingChars, title)) return refuse(m_pTitle);
    if (!DialogText::FromWidget(m_pClass->text(), kHeadingChars, klass)) return refuse(m_pClass);

    // Nothing from here on can be refused, so the members change together or not at all.
    m_setup.m_strTitle = title;
    m_setup.m_strTeacher = teacher;
    m_setup.m_strClass = klass;
    for (int id = 0; id < kPageSetupNumberCount; ++id)
        m_setup.Number(PageSetupNumberId(id)) = static_cast<int16_t>(numbers[id]);
    m_nIdDigits = numbers[kIdDigitsField];
    m_setup.m_bStdHeading = m_pStdHeading->isChecked();
    m_setup.m_bSectionTitles = m_pSectionTitles->isChecked();
    m_setup.m_bOneAnswerPerLine = m_pOneAnswerPerLine->isChecked();
    m_setup.m_bNumberConsecutively = m_pNumberConsecutively->isChecked();
    // A box that was not offered counts as off, whatever its check mark says.
    m_bAnswerSheets = m_bOfferAnswerSheets && m_pAnswerSheets->isChecked();
    // If no button is checked, the stored output type stays as it was.
    for (size_t i = 0; i < m_pOutput.size(); ++i)
        if (m_pOutput[i]->isChecked()) m_setup.m_nOutputType = static_cast<int16_t>(i);
    m_bKeyLabel = m_pKeyLabel->isChecked();
    return true;
}

void CPageSetupDlg::accept()
{
    // A refused field leaves the dialog open with the focus on that field.
    if (UpdateData(true)) QDialog::accept();
}

void CPageSetupDlg::OnStdHeadingClicked() { m_pEditHeading->setEnabled(m_pStdHeading->isChecked()); }

// Shared by the first display and the Default button. It leaves out the title, the digits and the
// answer sheet box, so Default does not touch those.
void CPageSetupDlg::ShowFields(const PageSetup& ps)
{
    m_pTeacher->setText(DialogText::ToWidget(ps.m_strTeacher));
    m_pClass->setText(DialogText::ToWidget(ps.m_strClass));
    m_pStdHeading->setChecked(ps.m_bStdHeading != 0);
    m_pSectionTitles->setChecked(ps.m_bSectionTitles != 0);
    m_pOneAnswerPerLine->setChecked(ps.m_bOneAnswerPerLine != 0);
    m_pNumberConsecutively->setChecked(ps.m_bNumberConsecutively != 0);
    for (int id = 0; id < kPageSetupNumberCount; ++id)
        static_cast<QLineEdit*>(Control(kNumberFields[id].nId))->setText(QString::number(ps.Number(PageSetupNumberId(id))));
    // Qt ignores unchecking the checked button of an exclusive group, so the switch happens when
    // the matching button is checked. A type outside 0 to 2 leaves the choice as it is.
    for (size_t i = 0; i < m_pOutput.size(); ++i) m_pOutput[i]->setChecked(static_cast<int>(i) == ps.m_nOutputType);
}

void CPageSetupDlg::OnDefault()
{
    // Defaults are applied to a copy and shown, so the fields on screen reach m_setup only through
    // OK. The heading text has no control here and is therefore copied to m_setup directly below.
    PageSetup defaults = m_setup;
    defaults.ApplyDefaultButton();
    ShowFields(defaults);
    // The key label setting is not part of PageSetup, so it needs its own reset.
    m_pKeyLabel->setChecked(true);
    m_setup.m_strStdHeading = defaults.m_strStdHeading;
    m_pEditHeading->setEnabled(true);
}

void CPageSetupDlg::OnEditHeading()
{
    CStdHeadingsDlg dlg(this);
    dlg.m_strHeading = m_setup.m_strStdHeading;
    // The new heading goes into m_setup at once but reaches the caller's record only with StoreTo.
    if (dlg.exec() == QDialog::Accepted) m_setup.m_strStdHeading = dlg.m_strHeading;
}

void CPageSetupDlg::OnNormalFont() { ChooseFont(&CQdIdxDoc::GetNormalFont, &CQdIdxDoc::SetNormalFont); }

void CPageSetupDlg::OnInstrFont() { ChooseFont(&CQdIdxDoc::GetInstrFont, &CQdIdxDoc::SetInstrFont); }

// Both font buttons run through here and differ just in the getter and setter they pass. Without a
// document the buttons do nothing, and a cancelled font dialog leaves the document unmodified.
void CPageSetupDlg::ChooseFont(QdLogFont (CQdIdxDoc::*get)() const, void (CQdIdxDoc::*set)(const QdLogFont&))
{
    if (!m_pDoc) return;
    QdLogFont font = (m_pDoc->*get)();
    if (!CPrinterFontDlg::ChoosePrinterFont(font, this)) return;
    (m_pDoc->*set)(font);
    // The font is the test's at once, so closing the test must not lose
    // it without asking.
    m_pDoc->SetModifiedFlag();
}

namespace {
const char kOptionsSection[] = "Options";
const char kKeyLabelKey[] = "KeyLabel";
} // namespace

bool CPageSetupDlg::KeyLabelSetting(const CProfile* profile)
{
    // On unless the profile says 0: a null profile or a missing entry both give true.
    return !profile || profile->GetInt(kOptionsSection, kKeyLabelKey, 1) != 0;
}

void CPageSetupDlg::StoreKeyLabelSetting(CProfile* profile, bool on)
{
    // An unchanged value is not written, so a profile without the entry stays without it while the
    // setting is on.
    if (!profile || KeyLabelSetting(profile) == on) return;
    profile->SetString(kOptionsSection, kKeyLabelKey, on ? "1" : "0");
    profile->Flush();
}
