#pragma once
#include <QDialog>

#include <array>
#include <string>

#include "core/pagesetup/PageSetup.h"

class CProfile;
class CQdIdxDoc;
class QAbstractButton;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Headings, standard headings, fonts, answer space, margin, output type
// and layout switches of a test. Works on its own copy of the page setup
// record, which the caller fills before and reads after; only the font
// buttons reach the test itself, at once.
class CPageSetupDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 1006;
    enum ControlId {
        IDC_TITLE = 125,
        IDC_TEACHER = 111,
        IDC_CLASS = 127,
        IDC_STD_HEADING = 109,
        IDC_EDIT_HEADING = 209,
        IDC_NORMAL_FONT = 118,
        IDC_INSTR_FONT = 119,
        IDC_NUMBER_CONSECUTIVELY = 210,
        IDC_ONE_ANSWER_PER_LINE = 187,
        IDC_SECTION_TITLES = 108,
        IDC_MARGIN = 110,
        IDC_ESSAY_SPACE = 115,
        IDC_IDENT_SPACE = 116,
        IDC_OUTPUT_TEST = 112,
        IDC_OUTPUT_KEY = 113,
        IDC_OUTPUT_ANSWERS = 114,
        IDC_DEFAULT = 124,
        // Newer than the old program: answer sheets.
        IDC_ID_DIGITS = 300,
        IDC_ANSWER_SHEETS = 301,
        IDC_KEY_LABEL = 230,
    };
    // `doc` is the test whose fonts the font buttons change.
    explicit CPageSetupDlg(CQdIdxDoc* doc, QWidget* parent = nullptr);

    // The record's fields from a page setup record and back (fonts and
    // instructions are not the dialog's).
    void LoadFrom(const PageSetup& ps);
    void StoreTo(PageSetup& ps) const;

    QWidget* Control(int id) const;
    void accept() override;

    // The fields the dialog edits, with the standard headings.
    PageSetup m_setup;
    CQdIdxDoc* m_pDoc;
    bool m_bHideTitle = false;
    // Answer sheets: the student number digits (a program setting the
    // caller loads and stores), and for Print Batch the offer to print
    // each test's sheet after it.
    int m_nIdDigits = 6;
    bool m_bOfferAnswerSheets = false;
    bool m_bAnswerSheets = false;
    // Label keys "ANSWER KEY" / "WITH ANSWERS"; a setting of the program,
    // kept in its settings file, not in the heading file.
    bool m_bKeyLabel = true;
    static bool KeyLabelSetting(const CProfile* profile);
    static void StoreKeyLabelSetting(CProfile* profile, bool on);

    void OnDefault();
    void OnEditHeading();
    void OnNormalFont();
    void OnInstrFont();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Members to controls (false) or checked controls to members (true).
    bool UpdateData(bool save);
    // The record's fields but the title into the controls.
    void ShowFields(const PageSetup& ps);
    void OnStdHeadingClicked();
    void ChooseFont(QdLogFont (CQdIdxDoc::*get)() const, void (CQdIdxDoc::*set)(const QdLogFont&));

    QLineEdit* m_pTitle;
    QLineEdit* m_pTeacher;
    QLineEdit* m_pClass;
    QCheckBox* m_pStdHeading;
    QPushButton* m_pEditHeading;
    QCheckBox* m_pNumberConsecutively;
    QCheckBox* m_pOneAnswerPerLine;
    QCheckBox* m_pSectionTitles;
    QLineEdit* m_pMargin;
    QLineEdit* m_pEssaySpace;
    QLineEdit* m_pIdentSpace;
    QLineEdit* m_pIdDigits;
    QCheckBox* m_pAnswerSheets;
    std::array<QRadioButton*, 3> m_pOutput{};
    QCheckBox* m_pKeyLabel;
};
