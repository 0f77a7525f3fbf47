#include "ui/sections/CAnswerDialog.h"

#include "core/common/Cp1252.h"
#include "core/common/IPrompter.h"
#include "core/sections/QuestionMarkup.h"
#include "ui/framework/CommandIds.h"
#include "ui/framework/DialogText.h"
#include "ui/framework/MenuTables.h"
#include "ui/framework/CDialogUnits.h"
#include "ui/framework/CentreDialog.h"
#include "ui/sections/CSectionEdit.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

namespace {

struct DialogLayout {
    int nId;
    int cx, cy;
};

DialogLayout LayoutOf(AnswerDialogKind kind)
{
    switch (kind) {
    case AnswerDialogKind::kChoices: return {1044, 251, 173};
    case AnswerDialogKind::kTrueFalse: return {1049, 186, 40};
    case AnswerDialogKind::kGroup: return {1057, 138, 39};
    case AnswerDialogKind::kText:
    case AnswerDialogKind::kNone: break;
    }
    return {1015, 251, 60};
}

const char* const kStyleCodes[5] = {kCodeBold, kCodeItalic, kCodeUnderline, kCodeSubscript, kCodeSuperscript};

QLabel* Label(const char* text, QWidget* parent, const QRect& rect)
{
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setGeometry(rect);
    return label;
}

} // namespace

CAnswerDialog::CAnswerDialog(AnswerDialogKind kind, QWidget* sectionWindow)
    : QDialog(sectionWindow, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_kind(kind)
{
    setModal(false);
    setObjectName(QString::number(LayoutOf(kind).nId));
    if (kind == AnswerDialogKind::kChoices) setWindowTitle(QStringLiteral("Answer -"));
    if (kind == AnswerDialogKind::kTrueFalse) setWindowTitle(QStringLiteral("True/False"));
    if (kind == AnswerDialogKind::kGroup) setWindowTitle(QStringLiteral("Group Answer"));
    BuildMenu();
    BuildControls();
}

void CAnswerDialog::BuildMenu()
{
    m_pMenuBar = new QMenuBar(this);
    m_pMenuBar->setNativeMenuBar(false);
    QMenu* popup = nullptr;
    for (const MenuRow& row : MenuTable(MenuKind::Answers)) {
        if (row.kind == MenuRowKind::Popup) {
            popup = new QMenu(QString::fromLatin1(row.text), this);
            m_pCharacter = popup;
            continue;
        }
        if (row.kind == MenuRowKind::Separator) {
            if (popup) popup->addSeparator();
            continue;
        }
        if (row.kind != MenuRowKind::Item) continue;
        auto* action = new QAction(QString::fromLatin1(row.text), this);
        action->setStatusTip(QString::fromLatin1(row.prompt));
        action->setProperty("qdCommandId", row.id);
        const int id = row.id;
        connect(action, &QAction::triggered, this, [this, id] {
            if (id == Cmd::ViewAnswers) emit closeRequested();
            else if (id >= Cmd::AnswerCut && id <= Cmd::AnswerPaste) OnCutCopyPaste(id);
            else if (id >= Cmd::AnswerBold && id <= Cmd::AnswerSuperscript) OnCharacter(kStyleCodes[id - Cmd::AnswerBold]);
        });
        if (popup) popup->addAction(action);
        else m_pMenuBar->addAction(action);
    }
    // True/False has no text to style; in Group Answer the items stay but
    // have no field to act on, so they are greyed as unhandled commands are.
    if (m_kind == AnswerDialogKind::kTrueFalse) return;
    m_pMenuBar->addMenu(m_pCharacter);
    if (m_kind == AnswerDialogKind::kGroup)
        for (QAction* action : m_pCharacter->actions()) action->setEnabled(false);
    // While the correct-letter field has the focus no choice is the target.
    if (m_kind == AnswerDialogKind::kChoices)
        connect(m_pCharacter, &QMenu::aboutToShow, this, [this] {
            for (QAction* action : m_pCharacter->actions()) action->setEnabled(m_nFocused >= 0);
        });
}

void CAnswerDialog::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(m_pMenuBar);
    auto* form = new QWidget(this);
    layout->addWidget(form);
    const CDialogUnits du(font());
    const DialogLayout size = LayoutOf(m_kind);
    form->setFixedSize(du.Size(size.cx, size.cy));

    auto makeEdit = [&](int id, const QRect& rect) {
        auto* edit = new CSectionEdit(form);
        edit->setObjectName(QString::number(id));
        edit->setGeometry(rect);
        connect(edit, &CSectionEdit::edited, this, [this] {
            if (!m_bFilling) emit edited();
        });
        return edit;
    };
    auto makeCombo = [&](int id, const QRect& rect, const char* letters) {
        m_pCombo = new QComboBox(form);
        m_pCombo->setObjectName(QString::number(id));
        for (const char* c = letters; *c; ++c) m_pCombo->addItem(QString(QLatin1Char(*c)));
        m_pCombo->model()->sort(0);
        m_pCombo->setGeometry(rect.x(), rect.y(), rect.width(), du.Y(13));
        connect(m_pCombo, &QComboBox::currentIndexChanged, this, [this] {
            if (m_bFilling) return;
            m_bChanged = true;
            emit edited();
        });
    };

    switch (m_kind) {
    case AnswerDialogKind::kText:
    case AnswerDialogKind::kNone:
        m_pText = makeEdit(131, du.Rect(5, 8, 244, 47));
        break;
    case AnswerDialogKind::kChoices: {
        const char* const labels[5] = {"A:", "B:", "C:", "D:", "E:"};
        for (int i = 0; i < 5; ++i) {
            Label(labels[i], form, du.Rect(5, 5 + 30 * i, 14, 10));
            CSectionEdit* edit = makeEdit(148 + i, du.Rect(20, 5 + 30 * i, 220, 25));
            m_choices[size_t(i)] = edit;
            connect(edit, &CSectionEdit::focusEntered, this, [this, i] { m_nFocused = i; });
        }
        Label("Correct Answer:", form, du.Rect(20, 157, 55, 10));
        m_pLetter = new QLineEdit(form);
        m_pLetter->setObjectName(QStringLiteral("154"));
        m_pLetter->setGeometry(du.Rect(75, 155, 15, 13));
        m_pLetter->setMaxLength(1);
        m_pLetter->installEventFilter(this);
        connect(m_pLetter, &QLineEdit::textChanged, this, &CAnswerDialog::OnLetterChanged);
        break;
    }
    case AnswerDialogKind::kTrueFalse:
        Label("The correct answer is:", form, du.Rect(42, 12, 80, 10));
        makeCombo(174, du.Rect(122, 10, 22, 30), "TF");
        break;
    case AnswerDialogKind::kGroup:
        Label("The correct answer is:", form, du.Rect(9, 12, 76, 10));
        makeCombo(190, du.Rect(85, 10, 25, 30), "ABCDE");
        break;
    }
    adjustSize();
}

bool CAnswerDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pLetter && event->type() == QEvent::FocusIn) m_nFocused = -1;
    return QDialog::eventFilter(watched, event);
}

void CAnswerDialog::SetValues(const AnswerValues& values)
{
    m_bFilling = true;
    if (m_pText) m_pText->SetBytes(values.strText);
    for (size_t i = 0; i < 5; ++i)
        if (m_choices[i]) m_choices[i]->SetBytes(values.strChoices[i]);
    if (m_pLetter) {
        m_pLetter->setText(DialogText::ToWidget(values.strLetter));
        m_pLetter->setModified(false);
    }
    if (m_pCombo) m_pCombo->setCurrentIndex(m_pCombo->findText(DialogText::ToWidget(values.strLetter)));
    m_bChanged = false;
    m_bFilling = false;
}

AnswerValues CAnswerDialog::Values() const
{
    AnswerValues values;
    if (m_pText) m_pText->GetBytes(values.strText);
    for (size_t i = 0; i < 5; ++i)
        if (m_choices[i]) m_choices[i]->GetBytes(values.strChoices[i]);
    if (m_pLetter) DialogText::FromWidget(m_pLetter->text(), 1, values.strLetter);
    if (m_pCombo) DialogText::FromWidget(m_pCombo->currentText(), 1, values.strLetter);
    return values;
}

bool CAnswerDialog::HasAnswerChanges() const
{
    bool modified = m_bChanged;
    if (m_pText) modified |= m_pText->IsModified();
    for (CSectionEdit* edit : m_choices)
        if (edit) modified |= edit->IsModified();
    if (m_pLetter) modified |= m_pLetter->isModified();
    return modified;
}

bool CAnswerDialog::IsAnswerModified()
{
    const bool modified = HasAnswerChanges();
    m_bChanged = false;
    if (m_pText) m_pText->SetModified(false);
    for (CSectionEdit* edit : m_choices)
        if (edit) edit->SetModified(false);
    if (m_pLetter) m_pLetter->setModified(false);
    return modified;
}

void CAnswerDialog::OnLetterChanged(const QString& text)
{
    if (m_bFilling) return;
    emit edited();
    std::string letter;
    if (Cp1252::FromUtf8(text.toStdString(), letter) && IsAcceptableCorrectLetter(letter)) return;
    QdMessage("The correct answer must be a letter from A to E.", MsgIcon::Exclamation);
    m_pLetter->setText(QStringLiteral("A"));
    // The user did change the field: the replacement is an edit too.
    m_pLetter->setModified(true);
}

CSectionEdit* CAnswerDialog::TargetEdit() const
{
    if (m_pText) return m_pText;
    return m_nFocused >= 0 && m_nFocused < 5 ? m_choices[size_t(m_nFocused)] : nullptr;
}

void CAnswerDialog::OnCutCopyPaste(int id)
{
    // The letter lists take no text.
    if (m_pCombo) return;
    CSectionEdit* edit = TargetEdit();
    if (!edit) {
        QdMessage("You can not cut, copy, or paste to that field", MsgIcon::Exclamation);
        return;
    }
    if (id == Cmd::AnswerCut) edit->cut();
    else if (id == Cmd::AnswerCopy) edit->copy();
    else edit->paste();
}

void CAnswerDialog::OnCharacter(const char* code)
{
    if (CSectionEdit* edit = m_pCombo ? nullptr : TargetEdit()) edit->WrapSelection(code);
}

void CAnswerDialog::closeEvent(QCloseEvent* event)
{
    // The window turns the answer view off and destroys the dialog.
    event->ignore();
    emit closeRequested();
}

void CAnswerDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_bCentred) return;
    m_bCentred = true;
    CentreOverMainWindow(this);
}

CAnswerDialog* CreateAnswerDialog(AnswerDialogKind kind, QWidget* sectionWindow)
{
    switch (kind) {
    case AnswerDialogKind::kText: return new CAnswerDlg(sectionWindow);
    case AnswerDialogKind::kChoices: return new CMultAnswersDlg(sectionWindow);
    case AnswerDialogKind::kTrueFalse: return new CTfAnswerDlg(sectionWindow);
    case AnswerDialogKind::kGroup: return new CGroupAnswerDlg(sectionWindow);
    case AnswerDialogKind::kNone: break;
    }
    return nullptr;
}
