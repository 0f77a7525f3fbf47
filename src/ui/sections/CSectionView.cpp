/*
 * Shows a section one page of rows at a time and writes the rows back to the document. m_page
 * knows which question the first row stands for, which page the fields were filled from and which
 * field has the focus. Typing stays in the fields until CommitPage() stores it as one undo step;
 * LoadPage() overwrites the fields, so a commit has to come before it. While m_bLoading is set,
 * the handlers of the field signals do nothing. An open answer dialog follows the focused row
 * through ShowAnswer(), which first stores the answer of the question shown before.
 */
#include "ui/sections/CSectionView.h"

#include "core/sections/AnswerExchange.h"
#include "core/sections/ChoiceText.h"
#include "core/common/IPrompter.h"
#include "core/sections/CQdSectionDoc.h"
#include "core/sections/CSectionUndo.h"
#include "ui/framework/CommandIds.h"
#include "ui/exchange/ExchangeChoice.h"
#include "ui/framework/CWaitCursor.h"
#include "ui/framework/DialogText.h"
#include "ui/sections/CAnswerDialog.h"
#include "ui/framework/CDialogUnits.h"
#include "ui/sections/CSectionEdit.h"
#include "ui/sections/CSectionEditCommands.h"
#include "ui/sections/CQuestionListPane.h"
#include "ui/sections/SectionFormGeometry.h"
#include "core/sections/QuestionEntries.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QVBoxLayout>
#include <QMdiSubWindow>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTimer>

#include <algorithm>

// The form inside the scroll area: at least the size the table gives it,
// and it hands any room beyond that to the fields.
class CSectionView::CForm : public QWidget {
public:
    explicit CForm(CSectionView* view) : QWidget(view), m_pView(view) {}

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // The scroll area resizes the form along with the window, so the fields are placed anew
        // each time.
        m_pView->LayoutForm();
    }

private:
    CSectionView* m_pView;
};

namespace {

QLabel* MakeIcon(int id, QWidget* parent)
{
    // The two pictures of the form: a blue "A:" over the answers and a
    // blue "Q:" over the questions.
    auto* icon = new QLabel(QString::fromLatin1(id == 1047 ? "Q:" : "A:"), parent);
    icon->setObjectName(QString::number(id));
    QFont font = icon->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.8);
    icon->setFont(font);
    QPalette palette = icon->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    icon->setPalette(palette);
    icon->setAlignment(Qt::AlignCenter);
    return icon;
}

ScrollCode CodeOf(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return ScrollCode::kLineUp;
    case QAbstractSlider::SliderSingleStepAdd: return ScrollCode::kLineDown;
    case QAbstractSlider::SliderPageStepSub: return ScrollCode::kPageUp;
    case QAbstractSlider::SliderPageStepAdd: return ScrollCode::kPageDown;
    case QAbstractSlider::SliderToMinimum: return ScrollCode::kTop;
    case QAbstractSlider::SliderToMaximum: return ScrollCode::kBottom;
    default: break;
    }
    // SliderMove and SliderNoAction would end here, but the handler of the page bar drops both
    // before it asks for a code.
    return ScrollCode::kThumbTrack;
}

} // namespace

// The section type must have an entry that FindSectionFormInfo() can find, because the result is
// dereferenced at once.
CSectionView::CSectionView(CQdSectionDoc& doc, QWidget* parent)
    : CView(doc, parent), m_page(*FindSectionFormInfo(doc.GetType())),
      m_pUndo(std::make_unique<CSectionUndo>(doc))
{
    BuildForm();
    RegisterCommands();
    // A save first takes the edits still in the fields.
    doc.SetCommitEditsHandler([view = QPointer<CSectionView>(this)] {
        // The handler is kept by the document, which may outlive the view; the QPointer is then
        // null.
        if (!view) return;
        // OnUpdate() stores the rows through CommitPage(). Its LoadPage() also stores an open
        // answer dialog, by way of ShowAnswer().
        view->OnUpdate(0);
        // LoadPage() has just set the clean flag from a document that may still be marked as
        // modified. Setting it here makes the first typing after the save mark the document again.
        view->m_page.SetClean(true);
    });
}

CSectionView::~CSectionView()
{
    if (CQdSectionDoc* doc = GetDocument()) doc->SetCommitEditsHandler(nullptr);
    // The fields outlive this body; what they report must not reach it.
    for (const Row& row : m_rows)
        for (QObject* field : {static_cast<QObject*>(row.question), static_cast<QObject*>(row.extra)})
            if (field) disconnect(field, nullptr, this, nullptr);
    if (m_pAnswerDlg) disconnect(m_pAnswerDlg, nullptr, this, nullptr);
}

// The constructor accepts nothing but a CQdSectionDoc, so the cast holds. A null document passes
// through, and the callers here test for it.
CQdSectionDoc* CSectionView::GetDocument() const { return static_cast<CQdSectionDoc*>(CView::GetDocument()); }

void CSectionView::BuildForm()
{
    const SectionFormInfo& info = FormInfo();
    const SectionFormGeometry& form = FormGeometryOf(info.nType);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_pScroll = new QScrollArea(this);
    m_pScroll->setFrameShape(QFrame::NoFrame);
    // The form grows with the area, while its minimum size makes the area scroll instead of
    // squeezing it.
    m_pScroll->setWidgetResizable(true);
    m_pForm = new CForm(this);
    m_pForm->setObjectName(QString::number(form.nFormId));
    m_pForm->setMinimumSize(CDialogUnits(font()).Size(form.cxForm, form.cyForm));
    m_pScroll->setWidget(m_pForm);
    layout->addWidget(m_pScroll, 1);

    // The bar pages through the section; it never takes the focus away
    // from the field being edited.
    m_pPageBar = new QScrollBar(Qt::Vertical, this);
    m_pPageBar->setFocusPolicy(Qt::NoFocus);
    m_pPageBar->setTracking(false);
    // The value of the bar is the number of the question in the first row. Until questions are
    // counted there is just the one position.
    m_pPageBar->setRange(1, 1);
    m_pPageBar->setPageStep(info.nRows);
    layout->addWidget(m_pPageBar);
    m_pQuestionList = new CQuestionListPane(this);
    m_pQuestionList->setFixedWidth(CDialogUnits(font()).X(110));
    m_pQuestionList->hide();
    layout->addWidget(m_pQuestionList);
    connect(m_pQuestionList, &CQuestionListPane::questionChosen, this, [this](int number) { GoToQuestion(number); });
    connect(m_pPageBar, &QAbstractSlider::actionTriggered, this, [this](int action) {
        // A drag reports SliderMove all the way along. The page moves once, on release, through
        // the next connection.
        if (action == QAbstractSlider::SliderMove || action == QAbstractSlider::SliderNoAction) return;
        OnVScroll(CodeOf(action));
    });
    connect(m_pPageBar, &QAbstractSlider::sliderReleased, this,
            [this] { OnVScroll(ScrollCode::kThumbPosition, m_pPageBar->sliderPosition()); });

    QWidget* previous = nullptr;
    // Tab runs through the rows from the top: the question, then the extra field of the same row
    // if there is one.
    auto chain = [&previous](QWidget* next) {
        if (previous) QWidget::setTabOrder(previous, next);
        previous = next;
    };
    for (int i = 0; i < info.nRows; ++i) {
        Row& row = m_rows[size_t(i)];
        row.number = new QLineEdit(m_pForm);
        row.number->setObjectName(QString::number(form.nNumberIds[i]));
        row.number->setReadOnly(true);
        row.number->setFocusPolicy(Qt::NoFocus);
        row.question = new CSectionEdit(m_pForm, CSectionEdit::Keys::YieldToAccelerators);
        row.question->setObjectName(QString::number(form.nQuestionIds[i]));
        connect(row.question, &CSectionEdit::focusEntered, this, [this, i] { OnFieldFocus(i); });
        connect(row.question, &CSectionEdit::edited, this, [this] { OnFieldEdited(); });
        connect(row.question, &CSectionEdit::focusLeft, this,
                [this, edit = row.question](Qt::FocusReason reason) { OnFieldLeft(edit, reason); });
        chain(row.question);
        if (info.extra != FormExtra::kNone) {
            row.extra = new CSectionEdit(m_pForm, CSectionEdit::Keys::YieldToAccelerators);
            row.extra->setObjectName(QString::number(form.nExtraIds[i]));
            const bool summary = info.extra == FormExtra::kChoiceSummary;
            row.extra->SetReadOnly(summary);
            // Field numbers count the questions first and the match answers after them: with 5
            // rows, the answer in row 2 is field 5 + 2 = 7. A choice summary shares the number of
            // its question, so it never counts as a field of its own.
            const int field = summary ? i : info.nRows + i;
            connect(row.extra, &CSectionEdit::focusEntered, this, [this, field] { OnFieldFocus(field); });
            if (!summary) {
                connect(row.extra, &CSectionEdit::edited, this, [this] { OnFieldEdited(); });
                connect(row.extra, &CSectionEdit::focusLeft, this,
                        [this, edit = row.extra](Qt::FocusReason reason) { OnFieldLeft(edit, reason); });
            }
            chain(row.extra);
        }
        if (form.rowIcon.nId) row.icon = MakeIcon(form.rowIcon.nId, m_pForm);
        if (info.answerDialog != AnswerDialogKind::kNone) {
            row.mark = new QLabel(m_pForm);
            row.mark->setObjectName(QStringLiteral("mark%1").arg(i));
            row.mark->setTextFormat(Qt::RichText);
            // The label answers to its link alone. ShowRowAnswer() writes the link only when there
            // is a mark to show, so an empty mark cannot be clicked.
            row.mark->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
            row.mark->setToolTip(QStringLiteral("Click to see and edit the answer"));
            connect(row.mark, &QLabel::linkActivated, this, [this, i] { OnMarkClicked(i); });
        }
        // Until the first load every row is empty.
        row.question->setEnabled(false);
        // A read-only summary stays enabled; LoadPage() too switches only the match answers on and
        // off.
        if (row.extra && !row.extra->isReadOnly()) row.extra->setEnabled(false);
    }
    for (size_t k = 0; k < m_headIcons.size(); ++k)
        if (form.headIcons[k].nId) m_headIcons[k] = MakeIcon(form.headIcons[k].nId, m_pForm);
    setFocusProxy(m_rows[0].question);
    BuildEmptyHint();
    // Comes last because it also places the number fields, the pictures and the empty hint made
    // above.
    LayoutForm();
}

void CSectionView::LayoutForm()
{
    const SectionFormInfo& info = FormInfo();
    const SectionFormGeometry& form = FormGeometryOf(info.nType);
    const CDialogUnits du(font());
    const QSize base = du.Size(form.cxForm, form.cyForm);
    // Room beyond the form's own size goes to the fields; places and field
    // sizes grow in proportion, number fields and pictures keep their size.
    const double sx = std::max(1.0, double(m_pForm->width()) / base.width());
    // The floor of 1.0 keeps a form smaller than its base from shrinking the fields.
    const double sy = std::max(1.0, double(m_pForm->height()) / base.height());
    auto place = [&](QWidget* w, int x, int y, int cx, int cy, bool grows) {
        // Section types without an extra field or a picture leave these pointers null.
        if (!w) return;
        const int left = qRound(du.X(x) * sx), top = qRound(du.Y(y) * sy);
        // With a base 400 wide and a form 600 wide, sx is 1.5: a field at 100 that is 200 wide
        // goes to 150 and becomes 300 wide, while a picture at 100 goes to 150 and keeps its
        // width.
        w->setGeometry(left, top, grows ? qRound(du.X(cx) * sx) : du.X(cx), grows ? qRound(du.Y(cy) * sy) : du.Y(cy));
    };
    for (int i = 0; i < info.nRows; ++i) {
        const Row& row = m_rows[size_t(i)];
        const int top = form.yRows[i];
        place(row.number, form.xNumber, top, kNumberFieldCx, kNumberFieldCy, false);
        place(row.question, form.xQuestion, top, form.cxQuestion, form.cyQuestion, true);
        place(row.extra, form.xExtra, top + form.dyExtra, form.cxExtra, form.cyExtra, true);
        place(row.icon, form.rowIcon.x, top + form.rowIcon.y, kIconCx, kIconCy, false);
        if (row.mark) {
            // In the room under the row's last field.
            const bool summary = info.extra == FormExtra::kChoiceSummary;
            // A summary is the lowest field of its row, so the mark goes below it; in the other
            // forms it goes directly below the question.
            const int below = summary ? top + form.dyExtra + form.cyExtra : top + form.cyQuestion;
            row.mark->setGeometry(qRound(du.X(form.xQuestion) * sx), qRound(du.Y(below) * sy),
                                  qRound(du.X(form.cxQuestion) * sx), du.Y(kAnswerMarkCy));
        }
    }
    for (size_t k = 0; k < m_headIcons.size(); ++k)
        place(m_headIcons[k], form.headIcons[k].x, form.headIcons[k].y, kIconCx, kIconCy, false);
    if (m_pEmptyHint) m_pEmptyHint->setGeometry(m_pForm->rect());
}

// The hint fills its own background and covers the whole form, hiding the disabled rows.
// LoadPage() shows it when the question count is 0 and hides it again after the first insert.
void CSectionView::BuildEmptyHint()
{
    m_pEmptyHint = new QWidget(m_pForm);
    m_pEmptyHint->setObjectName(QStringLiteral("emptyHint"));
    m_pEmptyHint->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(m_pEmptyHint);
    auto* text = new QLabel(
        QStringLiteral("This section has no questions yet. Press Ctrl+I (Edit > Insert Question) to add one."),
        m_pEmptyHint);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    auto* button = new QPushButton(QStringLiteral("Insert Question"), m_pEmptyHint);
    button->setObjectName(QStringLiteral("insertFirst"));
    layout->addStretch(1);
    layout->addWidget(text);
    layout->addWidget(button, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    // Goes through the command, so the button does the same as the menu entry.
    connect(button, &QPushButton::clicked, this, [this] { OnCmdMsg(Cmd::InsertQuestion); });
    m_pEmptyHint->hide();
}

void CSectionView::OnViewQuestionList()
{
    m_pQuestionList->setVisible(m_pQuestionList->isHidden());
    // The frame takes up the width of the pane, so the fields keep theirs: with a pane 200 wide, a
    // frame of 800 becomes 1000 on showing and 800 again on hiding.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->resize(frame->width() + (m_pQuestionList->isHidden() ? -1 : 1) * m_pQuestionList->width(),
                      frame->height());
    RefreshQuestionList(true);
}

// Pass true for lines when question texts may have changed, false when only the page moved. While
// the pane is hidden the stale mark is merely remembered, so the entry lines are not built for
// nobody; the next call with the pane showing catches up.
void CSectionView::RefreshQuestionList(bool lines)
{
    CQdSectionDoc* doc = GetDocument();
    if (!doc) return;
    m_bListStale = m_bListStale || lines;
    if (m_pQuestionList->isHidden()) return;
    if (m_bListStale) m_pQuestionList->SetLines(NumberedEntryLines(QuestionEntryTexts(*doc)));
    m_bListStale = false;
    m_pQuestionList->SetPage(m_page.First(), m_page.Rows());
}

void CSectionView::GoToQuestion(int number)
{
    CQdSectionDoc* doc = GetDocument();
    if (!doc || number < 1 || number > doc->GetQuestionCount()) return;
    CommitRows();
    // The page never starts beyond Last(), so near the end the question is not in the first row:
    // with Last() at 9 and question 11 wanted, the page starts at 9 and the focus goes to row 11 -
    // 9 = 2.
    const int first = std::clamp(number, 1, std::max(1, m_page.Last(doc->GetQuestionCount())));
    m_page.ShowFrom(std::min(first, number));
    LoadPage(number - m_page.First());
    SyncThumb();
    // The window has to be the active one before GiveFocus() is called, which does nothing for a
    // window that is not current. For the same reason the focus set inside LoadPage() may not have
    // taken effect, and it is given again below.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        if (frame->mdiArea()) frame->mdiArea()->setActiveSubWindow(frame);
    GiveFocus(m_rows[size_t(number - m_page.First())].question);
}

QSize CSectionView::sizeHint() const
{
    QSize hint = m_pForm->minimumSize();
    for (int i = 0; i < layout()->count(); ++i) {
        const QWidget* beside = layout()->itemAt(i)->widget();
        // isHidden() tells whether a widget was put away on purpose; isVisible() would be false
        // for everything before the window is first shown. The fixed width of the pane is found in
        // its minimum width, hence the larger of the two.
        if (beside && beside != m_pScroll && !beside->isHidden())
            hint.rwidth() += std::max(beside->sizeHint().width(), beside->minimumWidth());
    }
    return hint;
}

void CSectionView::RegisterCommands()
{
    OnCommand(Cmd::NextQuestion, [this] { OnPageDown(); });
    OnCommand(Cmd::PrevQuestion, [this] { OnPageUp(); });
    OnCommand(Cmd::EditCopy, [this] { OnEditCopy(); });
    OnCommand(Cmd::EditCut, [this] { OnEditCut(); });
    OnCommand(Cmd::EditPaste, [this] { OnEditPaste(); });
    // The command is enabled only once a file chooser has been set.
    OnCommand(Cmd::ImportQuestions, [this] { OnImportQuestions(); }, [this](CCmdUI& ui) { ui.Enable(bool(m_fileChooser)); });
    RegisterRearrangeCommands();
    RegisterUndoCommands();
    m_pEditCommands = std::make_unique<CSectionEditCommands>(*this);
    OnCommand(Cmd::ViewQuestionList, [this] { OnViewQuestionList(); },
              [this](CCmdUI& ui) { ui.SetCheck(!m_pQuestionList->isHidden()); });
    if (FormInfo().answerDialog != AnswerDialogKind::kNone)
        OnCommand(Cmd::ViewAnswers, [this] { OnAnswers(); }, [this](CCmdUI& ui) { ui.SetCheck(m_bAnswersShown); });
    // While the window is active a new or another test cannot be opened
    // (Matching never declared this).
    const CQdSectionDoc* doc = GetDocument();
    // The handlers are empty on purpose: the entries are there for their state callback, which
    // disables both commands.
    if (doc && doc->GetTypeInfo().bDeclaresCommandState)
        for (int id : {int(Cmd::FileNew), int(Cmd::FileOpen)}) OnCommand(id, [] {}, [](CCmdUI& ui) { ui.Enable(false); });
}

void CSectionView::OnInitialUpdate()
{
    // Fit the frame to the form; a larger frame later gives the fields
    // the room, a smaller one scrolls.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) frame->adjustSize();
    // The page starts empty (First() -1, focus on row 0, clean, answers
    // off); the first load is the update after the section file is read.
}

void CSectionView::OnUpdate(int)
{
    CQdSectionDoc* doc = GetDocument();
    if (!doc) return;
    if (m_page.BeginRefresh(doc->GetQuestionCount())) SetPageRange(doc->GetQuestionCount());
    // CommitPage() counts from LoadedFirst(), the page the fields were filled from. A caller may
    // therefore have moved the page with ShowFrom() already, and the typing still goes to the
    // right questions.
    CommitPage();
    m_bListStale = true;
    // -1 keeps no field, so the focus goes to row 0.
    LoadPage(-1);
}

void CSectionView::CommitRows()
{
    CommitPage();
    CommitAnswer();
}

void CSectionView::CommitPage()
{
    CQdSectionDoc* doc = GetDocument();
    // Before the first load the fields belong to no question.
    if (!doc || m_page.LoadedFirst() < 1) return;
    const bool match = FormInfo().extra == FormExtra::kMatchAnswer;
    bool any = false;
    for (int i = 0; i < m_page.Rows(); ++i) {
        Row& row = m_rows[size_t(i)];
        const bool modified = row.question->IsModified() || (match && row.extra->IsModified());
        // A page without changes gets as far as this for each row, so it opens no undo step and
        // leaves the modified flag alone.
        if (!modified) continue;
        // The typing becomes one step, on the page and in the field where it was done.
        if (!any) m_pUndo->Begin("Typing", {m_page.LoadedFirst(), m_page.Focus()});
        any = true;
        // From here on the undo stack of the section holds this typing. If the field kept its own
        // history, FieldWithOwnHistory() would go on offering it, and Undo would change the field
        // instead of taking back the stored step.
        for (CSectionEdit* field : {row.question, row.extra})
            if (field) field->document()->clearUndoRedoStacks();
        row.question->SetModified(false);
        if (match) row.extra->SetModified(false);
        std::string question, answer;
        if (!row.question->GetBytes(question) || (match && !row.extra->GetBytes(answer))) continue;
        std::string stored;
        const RowCommit result =
            CommitRow(*doc, m_page.LoadedFirst() + i, question, match ? &answer : nullptr, &stored);
        // The field goes back to the text that CommitRow() returned in stored. m_bLoading keeps
        // OnFieldEdited() from taking this for typing.
        if (result == RowCommit::kReverted) {
            m_bLoading = true;
            row.question->SetBytes(stored);
            m_bLoading = false;
        }
    }
    if (!any) return;
    m_pUndo->End({m_page.LoadedFirst(), m_page.Focus()});
    // Typed and typed back: the document is as saved again.
    const bool answerPending = m_pAnswerDlg && m_pAnswerDlg->IsAnswerModified();
    // The flag stays while an enclosing step is open or the answer dialog holds an edit that is
    // not on the stack yet; clearing it then would let the section close without asking.
    if (!m_pUndo->InGroup() && m_pUndo->Stack().IsClean() && !answerPending) doc->SetModifiedFlag(false);
}

SectionSpot CSectionView::Spot() const { return {m_page.First(), m_page.Focus()}; }

// The typing is committed first, so it becomes a step of its own ahead of the command, and the
// command works on texts that are already stored. Each call needs an EndEditStep() after it.
void CSectionView::BeginEditStep(const std::string& name)
{
    CommitRows();
    m_pUndo->Begin(name, Spot());
}

void CSectionView::EndEditStep() { m_pUndo->End(Spot()); }

// The load inside puts the focus on row 0, so a command that wants another row calls FocusRow()
// after this.
void CSectionView::RefreshAfterCommand()
{
    OnUpdate(0);
    // The thumb follows the page wherever a command moved it.
    SyncThumb();
}

void CSectionView::FocusRow(int row)
{
    GiveFocus(QuestionField(row));
    // A window not being worked in takes no focus; the command's row is
    // the current one all the same.
    if (m_page.Focus() != row && QuestionField(row)->isEnabled()) OnFieldFocus(row);
}

void CSectionView::RegisterUndoCommands()
{
    OnCommand(Cmd::EditUndo, [this] { OnEditUndo(); }, [this](CCmdUI& ui) {
        // Typing that is still in the focused field comes before the steps of the section, in the
        // same order as OnEditUndo() takes them.
        const bool own = FieldWithOwnHistory(false) != nullptr;
        ui.Enable(own || m_pUndo->Stack().CanUndo());
        ui.SetText(own ? "&Undo Typing" : "&" + UndoMenuText(m_pUndo->Stack()));
    });
    OnCommand(Cmd::EditRedo, [this] { OnEditRedo(); }, [this](CCmdUI& ui) {
        const bool own = FieldWithOwnHistory(true) != nullptr;
        ui.Enable(own || m_pUndo->Stack().CanRedo());
        ui.SetText(own ? "&Redo Typing" : "&" + RedoMenuText(m_pUndo->Stack()));
    });
}

// Finds the focused field if its text can still be undone or redone there, and null otherwise, in
// which case the undo stack of the section takes over. CommitPage() empties these histories, so
// what is found here has not been committed.
CSectionEdit* CSectionView::FieldWithOwnHistory(bool redo) const
{
    CSectionEdit* field = FocusedEdit();
    if (!field || !field->isEnabled() || field->isReadOnly()) return nullptr;
    const QTextDocument* text = field->document();
    return (redo ? text->isRedoAvailable() : text->isUndoAvailable()) ? field : nullptr;
}

void CSectionView::OnEditUndo()
{
    if (CSectionEdit* field = FieldWithOwnHistory(false)) {
        field->undo();
        return;
    }
    // Typing left in another field, or in the answer dialog, becomes a step first, so the newest
    // edit is the one taken back.
    CommitRows();
    SectionSpot spot;
    if (m_pUndo->Undo(&spot)) GoTo(spot);
}

void CSectionView::OnEditRedo()
{
    if (CSectionEdit* field = FieldWithOwnHistory(true)) {
        field->redo();
        return;
    }
    CommitRows();
    SectionSpot spot;
    if (m_pUndo->Redo(&spot)) GoTo(spot);
}

void CSectionView::GoTo(const SectionSpot& spot)
{
    CQdSectionDoc* doc = GetDocument();
    if (!doc) return;
    const int count = doc->GetQuestionCount();
    SetPageRange(count);
    // The step may have removed questions since the spot was noted: a page that began at 12 is
    // shown from 8 when 8 are left. A spot of 0 or below was noted before any page was loaded, so
    // the page and the focus stay where they are.
    if (spot.nFirst > 0) m_page.ShowFrom(std::clamp(spot.nFirst, 1, std::max(1, count)));
    LoadPage(spot.nFirst > 0 ? spot.nFocus : m_page.Focus());
    SyncThumb();
}

void CSectionView::ShowRowAnswer(int index, const RowContent& content)
{
    Row& row = m_rows[size_t(index)];
    if (row.mark) {
        // The label shows rich text, so characters such as < in the mark have to be escaped.
        const QString text = DialogText::ToWidget(content.strMark).toHtmlEscaped();
        row.mark->setText(text.isEmpty() ? QString() : QStringLiteral("<a href=\"answer\">%1</a>").arg(text));
    }
    // 0 to 4 stand for the choices A to E; with any other value nothing is emphasised.
    if (FormInfo().extra != FormExtra::kChoiceSummary || content.nCorrect < 0 || content.nCorrect > 4) return;
    // The correct choice in bold, its letter underlined in colour; the
    // summary runs the choices on, each after "    X) ".
    QTextDocument* summary = row.extra->document();
    const QString text = summary->toPlainText();
    const int start = text.indexOf(QStringLiteral("    %1) ").arg(QChar(u'A' + content.nCorrect)));
    if (start < 0) return;
    static const QRegularExpression kNextChoice(QStringLiteral("    [A-E]\\) "));
    // The bold runs up to the next choice, or to the end of the text after the last one. In "
    // A) red    B) blue" with A correct, start is 0 and next is 10, so positions 4 to 10 turn
    // bold, "A) red", and 4 to 6 get the colour and the underline, "A)".
    const int next = text.indexOf(kNextChoice, start + 1);
    QTextCursor cursor(summary);
    cursor.setPosition(start + 4);
    cursor.setPosition(next < 0 ? int(text.size()) : next, QTextCursor::KeepAnchor);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.mergeCharFormat(bold);
    cursor.setPosition(start + 4);
    cursor.setPosition(start + 6, QTextCursor::KeepAnchor);
    QTextCharFormat letter;
    letter.setFontUnderline(true);
    letter.setForeground(QColor(0, 128, 0));
    cursor.mergeCharFormat(letter);
    // Formatting counts as an edit in a text document, so the history and the modified mark it
    // leaves are wiped.
    summary->clearUndoRedoStacks();
    row.extra->SetModified(false);
}

void CSectionView::OnMarkClicked(int row)
{
    // A disabled question means that the row stands for no question.
    if (!m_rows[size_t(row)].question->isEnabled()) return;
    GiveFocus(m_rows[size_t(row)].question);
    // GiveFocus() reports nothing when the field already has the focus or the window is not
    // current, so the row is made current by hand. OnAnswers() opens the dialog for FocusRow(),
    // which must be right before the command runs.
    if (m_page.FocusRow() != row) OnFieldFocus(row);
    if (!m_bAnswersShown) OnCmdMsg(Cmd::ViewAnswers);
    else ShowAnswer(m_page.LoadedFirst() + row);
}

void CSectionView::OnFieldLeft(CSectionEdit* field, Qt::FocusReason reason)
{
    // A menu or another window taking the keys leaves the typing in the
    // field, with its own undo; moving on to another field commits it.
    if (m_bLoading || !field->IsModified() || reason == Qt::PopupFocusReason ||
        reason == Qt::ActiveWindowFocusReason)
        return;
    CommitPage();
}

// Fills the rows with the questions from First() on. keepField is the field number that should
// have the focus afterwards, or -1 for the first row. Whatever is in the fields is lost, so the
// caller commits first.
void CSectionView::LoadPage(int keepField)
{
    CQdSectionDoc* doc = GetDocument();
    if (!doc) return;
    const SectionFormInfo& info = FormInfo();
    m_bLoading = true;
    for (int i = 0; i < info.nRows; ++i) {
        Row& row = m_rows[size_t(i)];
        const RowContent content = LoadRow(*doc, m_page.First() + i);
        row.number->setText(DialogText::ToWidget(content.strNumber));
        // Rows past the last question are disabled. Qt moves the focus on when the field that has
        // it is disabled, and m_bLoading keeps OnFieldFocus() from recording that.
        row.question->setEnabled(content.bExists);
        if (row.question->isReadOnly() != content.bReadOnly) row.question->SetReadOnly(content.bReadOnly);
        row.question->SetBytes(content.strQuestion);
        if (row.extra) {
            if (info.extra == FormExtra::kMatchAnswer) row.extra->setEnabled(content.bExists);
            row.extra->SetBytes(content.strExtra);
        }
        ShowRowAnswer(i, content);
    }
    // From here CommitPage() writes to the questions just loaded.
    m_page.MarkLoaded();
    const bool empty = doc->GetQuestionCount() == 0;
    // True in just the two cases where something changes: the hint is hidden and the section is
    // empty, or it shows and there are questions.
    if (m_pEmptyHint->isHidden() == empty) {
        m_pEmptyHint->setVisible(empty);
        m_pEmptyHint->raise();
    }
    RefreshQuestionList(false);
    // Row 0 takes the focus; paging keeps the field the teacher was in.
    const bool keep = keepField >= 0 && m_rows[size_t(m_page.RowOfField(keepField))].question->isEnabled();
    const int field = keep ? keepField : 0;
    // The focus signals are ignored while loading, so m_page is told directly.
    if (m_page.Focus() != field) m_page.OnFocus(field);
    const Row& focusRow = m_rows[size_t(m_page.RowOfField(field))];
    // A summary has the same field number as its question, so only hasFocus() tells that the
    // teacher was in it; the focus then stays there instead of jumping to the question.
    GiveFocus(field >= info.nRows || (keep && focusRow.extra && focusRow.extra->hasFocus()) ? focusRow.extra
                                                                                           : focusRow.question);
    m_bLoading = false;
    if (m_bAnswersShown) ShowAnswer(m_page.First() + m_page.FocusRow());
    // On an unmodified document the next edit has to mark it, and OnFieldEdited() does that only
    // while the page is clean.
    m_page.SetClean(!doc->IsModified());
    emit questionShown();
}

void CSectionView::GiveFocus(QWidget* field)
{
    // Only while this is the window being worked in: a refresh of another
    // window must not pull the focus over to it.
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (frame && frame->mdiArea() && frame->mdiArea()->currentSubWindow() != frame) return;
    // With this reason the field being left commits its typing in OnFieldLeft(), unless a load is
    // running.
    if (field && field->isEnabled()) field->setFocus(Qt::OtherFocusReason);
}

void CSectionView::SetPageRange(int count)
{
    if (m_page.WantsRange(count)) m_pPageBar->setRange(1, m_page.Last(count));
}

void CSectionView::OnImportQuestions()
{
    if (!m_fileChooser) return;
    const ImportChoice choice = ChooseImportFile(this, m_fileChooser());
    if (!choice.path.empty()) ImportFrom(choice.format, choice.path);
}

// Returns the number of questions added. The file is read before the step opens, so one that
// cannot be read leaves no undo step behind and returns 0.
int CSectionView::ImportFrom(ExchangeFormat format, const std::string& path)
{
    CQdSectionDoc* doc = GetDocument();
    if (!doc) return 0;
    ExchangeReport report;
    std::vector<ImportedSection> sections;
    if (!ReadImportFile(format, path, sections, report, doc->Clock())) return 0;
    int added = 0;
    {
        // The step and the wait cursor end with this block, before the refresh and the report.
        const CEditStep step(*this, "Import Questions");
        CWaitCursor wait;
        added = ImportIntoSection(*doc, sections, report);
    }
    if (added > 0) {
        doc->SetModifiedFlag();
        SetPageRange(doc->GetQuestionCount());
        OnUpdate(0);
    }
    // The report also appears when nothing was added, since it can say why.
    ShowExchangeReport(report, "Imported");
    return added;
}

// Qt has moved the slider by its own step before the handler of an action runs. Setting it to
// First() puts it back where the page did not move, or moved by a different amount.
void CSectionView::SyncThumb()
{
    m_pPageBar->setValue(m_page.First());
    m_pPageBar->setSliderPosition(m_page.First());
}

void CSectionView::OnVScroll(ScrollCode code, int position)
{
    CQdSectionDoc* doc = GetDocument();
    if (!doc) return;
    // The focused field is noted before the page moves, so that LoadPage() can return to it.
    const int keep = m_page.Focus();
    if (m_page.Scroll(code, position, doc->GetQuestionCount())) {
        CommitPage();
        LoadPage(keep);
    }
    // While the thumb is being dragged it stays under the mouse.
    if (code != ScrollCode::kThumbTrack) SyncThumb();
}

void CSectionView::OnFieldFocus(int field)
{
    if (m_bLoading) return;
    m_page.OnFocus(field);
    if (m_bAnswersShown) ShowAnswer(m_page.LoadedFirst() + m_page.FocusRow());
    emit questionShown();
}

void CSectionView::OnFieldEdited()
{
    if (m_bLoading) return;
    emit questionEdited();
    // The document is marked once, by the first edit, and not on each keystroke. LoadPage() and
    // the save handler set the flag again.
    if (!m_page.IsClean()) return;
    if (CQdSectionDoc* doc = GetDocument()) doc->SetModifiedFlag();
    m_page.SetClean(false);
}

void CSectionView::CommitAnswer()
{
    CQdSectionDoc* doc = GetDocument();
    if (!doc || !m_pAnswerDlg || !m_pAnswerDlg->IsAnswerModified()) return;
    // The number comes from AnswerShown() and not from the focus, which may already be on another
    // row when ShowAnswer() calls this.
    const int number = m_page.AnswerShown();
    const AnswerValues values = m_pAnswerDlg->Values();
    const int shownRow = number - m_page.LoadedFirst();
    // Undo returns to the row of the answer if it is on the loaded page. With LoadedFirst() at 6,
    // question 8 is row 2; question 3 gives -3, which is off the page, so the focused field is
    // noted instead.
    const SectionSpot where{m_page.LoadedFirst(), shownRow >= 0 && shownRow < m_page.Rows() ? shownRow : m_page.Focus()};
    m_pUndo->Begin("Edit Answer", where);
    const bool stored = StoreAnswerValues(*doc, number, values);
    m_pUndo->End(where);
    if (!stored) return;
    emit questionShown();
    // The summary shows the new choices at once, a one-letter choice too.
    const int row = number - m_page.LoadedFirst();
    if (row < 0 || row >= m_page.Rows()) return;
    RowContent content = LoadRow(*doc, number);
    if (FormInfo().extra == FormExtra::kChoiceSummary) {
        content.strExtra = ChoiceSummary(values.strChoices, 1);
        // No m_bLoading is needed here, because the edit signal of a summary is not connected.
        m_rows[size_t(row)].extra->SetBytes(content.strExtra);
    }
    ShowRowAnswer(row, content);
}

void CSectionView::ShowAnswer(int number)
{
    // Must come before SetAnswerShown(): CommitAnswer() reads the old number from there, and the
    // typed answer would otherwise go to the new question.
    CommitAnswer();
    m_page.SetAnswerShown(number);
    CQdSectionDoc* doc = GetDocument();
    if (!doc || !m_pAnswerDlg || !doc->FindIndex(number - 1)) return;
    m_pAnswerDlg->SetValues(AnswerValuesOf(*doc, number));
    if (m_bAnswersShown) m_pAnswerDlg->setWindowTitle(DialogText::ToWidget(AnswerCaption(*doc, number)));
}

void CSectionView::OnAnswers()
{
    m_bAnswersShown = !m_bAnswersShown;
    if (m_bAnswersShown) {
        m_pAnswerDlg = CreateAnswerDialog(FormInfo().answerDialog, this);
        // Without a dialog the command goes back to being off, so its check mark stays clear.
        if (!m_pAnswerDlg) {
            m_bAnswersShown = false;
            return;
        }
        // However the dialog is closed, the view goes off through this command.
        connect(m_pAnswerDlg, &CAnswerDialog::closeRequested, this, [this] {
            // OnAnswers() deletes the dialog, which must not happen while the dialog is still
            // sending this signal. The flag is tested again because the view may have been
            // switched off in the meantime.
            QTimer::singleShot(0, this, [this] {
                if (m_bAnswersShown) OnCmdMsg(Cmd::ViewAnswers);
            });
        });
        // An answer typed is an edit of the section like any other: the
        // document is marked, so that closing asks before it is lost.
        connect(m_pAnswerDlg, &CAnswerDialog::edited, this, [this] { OnFieldEdited(); });
        UnderlineFields(m_pAnswerDlg);
        ShowAnswer(m_page.First() + m_page.FocusRow());
        m_pAnswerDlg->show();
        return;
    }
    // The values are read from the dialog, so they are stored before it is deleted.
    CommitAnswer();
    const int shown = m_page.AnswerShown();
    delete m_pAnswerDlg;
    WarnHiddenCorrectChoice(shown);
    CSectionEdit* field = m_rows[size_t(m_page.PrevFocusRow())].question;
    GiveFocus(field);
    field->RemoveSelection();
}

void CSectionView::WarnHiddenCorrectChoice(int number)
{
    CQdSectionDoc* doc = GetDocument();
    const CQdQuestion* record = doc ? doc->GetQuestionAt(doc->FindIndex(number - 1)) : nullptr;
    // No warning for a number without a question, nor for an answer group.
    if (!record || record->IsAnswerGroup()) return;
    const std::string text = HiddenCorrectChoiceText(*doc, number);
    if (!text.empty()) QdMessage("Question " + std::to_string(ShownNumber(*doc, number)) + ": " + text + ".", MsgIcon::Exclamation);
}

// Asks for a page that starts with the question itself and leaves the focus on row 0, whereas
// GoToQuestion() holds the page at Last() and focuses the row of the question.
void CSectionView::ShowQuestion(int number)
{
    CQdSectionDoc* doc = GetDocument();
    if (!doc || !doc->FindIndex(number - 1)) return;
    CommitRows();
    m_page.ShowFrom(number);
    OnUpdate(0);
    SyncThumb();
}

// For a focused choice summary this gives the question field of its row, since the two share a
// field number; Copy, Cut and Paste act on that field.
CSectionEdit* CSectionView::FocusedEdit() const
{
    const int field = m_page.Focus();
    if (FormInfo().extra == FormExtra::kMatchAnswer && field >= m_page.Rows())
        return m_rows[size_t(m_page.RowOfField(field))].extra;
    return m_rows[size_t(m_page.RowOfField(field))].question;
}

void CSectionView::OnEditCopy() { FocusedEdit()->copy(); }
void CSectionView::OnEditCut() { FocusedEdit()->cut(); }
void CSectionView::OnEditPaste() { FocusedEdit()->paste(); }

void CSectionView::resizeEvent(QResizeEvent* event)
{
    CView::resizeEvent(event);
    // Before the first load there is no page for the thumb to stand at.
    if (m_page.First() > 0 && m_page.First() < 1000) SyncThumb();
}

namespace {

template <class V>
CSectionView* Make(CQdSectionDoc& doc)
{
    return new V(doc);
}

// In type-code order.
CSectionView* (*const kMakers[kSectionTypeCount])(CQdSectionDoc&) = {
    &Make<CEssayView>, &Make<CMultView>, &Make<CMatchView>, &Make<CTfView>, &Make<CIdentView>, &Make<CGroupView>,
};

} // namespace

// The type code is the index into kMakers, so it must lie between 0 and kSectionTypeCount - 1, and
// a new type needs its entry at the place of its code.
CSectionView* CreateSectionView(CQdSectionDoc& doc) { return kMakers[doc.GetType()](doc); }
