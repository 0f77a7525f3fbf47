#include "ui/sections/CQuestionPreviewPane.h"

#include "core/common/IPrompter.h"
#include "core/printing/PrintRender.h"
#include "core/sections/AnswerExchange.h"
#include "core/sections/CQdSectionDoc.h"
#include "core/sections/ShownQuestion.h"
#include "core/shell/CProfile.h"
#include "core/testindex/CQdIdxDoc.h"
#include "qtprint/CQtPrintDevice.h"
#include "ui/framework/CommandIds.h"
#include "ui/printing/PrinterFactory.h"
#include "ui/sections/CAnswerDialog.h"
#include "ui/sections/CSectionEdit.h"
#include "ui/sections/CSectionView.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <vector>

namespace {

const char kProfileSection[] = "Options";
const char kShownKey[] = "PreviewPane";
const char kWidthKey[] = "PreviewPaneWidth";
constexpr int kMinWidth = 160;
constexpr int kMaxWidth = 1600;

} // namespace

// The paper the question is drawn on, as tall as the question needs.
class CQuestionPreviewPane::CCanvas : public QWidget {
public:
    explicit CCanvas(CQuestionPreviewPane* pane) : QWidget(pane), m_pPane(pane)
    {
        setObjectName(QStringLiteral("previewPaper"));
    }
    // The printed column across the pane, but never smaller than three
    // quarters of its size on paper, where it scrolls instead.
    double Scale() const
    {
        const double fit = double(parentWidget() ? parentWidget()->width() : width()) / Span();
        return std::max(fit, 0.75 * logicalDpiX() / CQtPrintDevice::kUnitsPerInch);
    }
    // The width drawn, in device units: the column and a character either side.
    int Span() const
    {
        const PrintLayoutConf& conf = m_pPane->Layout().conf();
        const int x0 = std::max(0, (conf.settings.nMargin - 1) * conf.nAveCharWidth);
        return std::max(1, conf.nCharsPerLine * conf.nAveCharWidth - 2 * x0);
    }
    QString m_strMessage; // what stopped the layout, drawn in its place

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (!m_strMessage.isEmpty()) {
            painter.drawText(rect().adjusted(8, 8, -8, -8), Qt::TextWordWrap, m_strMessage);
            return;
        }
        m_pPane->Paint(painter, Scale());
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        Fit();
    }

public:
    // As tall as the question drawn at the paper's width.
    void Fit()
    {
        const bool drawn = m_strMessage.isEmpty() && m_pPane->ShownNumber() > 0;
        setMinimumSize(drawn ? int(Span() * Scale()) : 0, drawn ? m_pPane->PaintedHeight(Scale()) : 0);
    }

private:
    CQuestionPreviewPane* m_pPane;
};

// The pane's left edge: dragged, it makes the pane wider or narrower.
class CQuestionPreviewPane::CGrip : public QWidget {
public:
    explicit CGrip(CQuestionPreviewPane* pane) : QWidget(pane), m_pPane(pane)
    {
        setFixedWidth(5);
        setCursor(Qt::SizeHorCursor);
        setObjectName(QStringLiteral("previewGrip"));
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        m_nStartX = int(event->globalPosition().x());
        m_nStartWidth = m_pPane->width();
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (event->buttons() & Qt::LeftButton)
            m_pPane->SetPaneWidth(m_nStartWidth - (int(event->globalPosition().x()) - m_nStartX));
    }
    void mouseReleaseEvent(QMouseEvent*) override { m_pPane->Remember(); }

private:
    CQuestionPreviewPane* m_pPane;
    int m_nStartX = 0;
    int m_nStartWidth = 0;
};

CQuestionPreviewPane::CQuestionPreviewPane(CSectionView& view, CProfile* profile)
    : QWidget(&view), m_view(view), m_pProfile(profile), m_pPrinter(PrinterFactory::MakePrinter()),
      m_pDevice(std::make_unique<CQtPrintDevice>(*m_pPrinter)), m_pLayout(std::make_unique<CPrintLayout>(*m_pDevice))
{
    setObjectName(QStringLiteral("printPreviewPane"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(new CGrip(this));
    auto* column = new QVBoxLayout;
    column->setContentsMargins(4, 4, 4, 4);
    auto* choice = new QHBoxLayout;
    choice->addWidget(new QLabel(QStringLiteral("As printed:"), this));
    m_pTest = new QRadioButton(QStringLiteral("&Test"), this);
    m_pKey = new QRadioButton(QStringLiteral("Answer &key"), this);
    // The choice stays with the pane; the keys stay with the form.
    for (QRadioButton* button : {m_pTest, m_pKey}) {
        button->setFocusPolicy(Qt::NoFocus);
        choice->addWidget(button);
    }
    choice->addStretch(1);
    m_pTest->setChecked(true);
    auto* group = new QButtonGroup(this);
    group->addButton(m_pTest);
    group->addButton(m_pKey);
    connect(m_pKey, &QRadioButton::toggled, this, [this] { Refresh(false); });
    column->addLayout(choice);
    m_pScroll = new QScrollArea(this);
    m_pScroll->setWidgetResizable(true);
    m_pScroll->setFocusPolicy(Qt::NoFocus);
    m_pCanvas = new CCanvas(this);
    m_pScroll->setWidget(m_pCanvas);
    column->addWidget(m_pScroll, 1);
    outer->addLayout(column, 1);

    const int width = profile ? profile->GetInt(kProfileSection, kWidthKey, kDefaultWidth) : kDefaultWidth;
    setFixedWidth(std::clamp(width, kMinWidth, kMaxWidth));
    if (profile && profile->GetInt(kProfileSection, kShownKey, 1) == 0) hide();

    connect(&m_view, &CSectionView::questionShown, this, [this] { Refresh(true); });
    connect(&m_view, &CSectionView::questionEdited, this, [this] { Refresh(false); });
    m_view.OnCommand(Cmd::ViewPreviewPane, [this] { OnViewPreviewPane(); },
                     [this](CCmdUI& ui) { ui.SetCheck(!isHidden()); });
}

CQuestionPreviewPane::~CQuestionPreviewPane() = default;

CQuestionPreviewPane* CQuestionPreviewPane::Attach(CSectionView& view, CProfile* profile)
{
    auto* pane = new CQuestionPreviewPane(view, profile);
    view.layout()->addWidget(pane);
    return pane;
}

void CQuestionPreviewPane::Refresh(bool place)
{
    // A hidden pane lays nothing out; showing it refreshes it.
    if (isHidden()) return;
    CQdSectionDoc* doc = m_view.GetDocument();
    const auto* test = doc ? dynamic_cast<const CQdIdxDoc*>(doc->GetOwner()) : nullptr;
    const CSectionPage& page = m_view.Page();
    const int row = page.FocusRow();
    const int number = page.LoadedFirst() + row;
    if (!test || number < 1 || number > doc->GetQuestionCount()) {
        m_nShown = 0;
        m_pCanvas->m_strMessage.clear();
        m_pLayout = std::make_unique<CPrintLayout>(*m_pDevice);
        m_pCanvas->Fit();
        m_pCanvas->update();
        return;
    }
    std::string question, answer;
    const bool hasQuestion = m_view.QuestionField(row)->GetBytes(question);
    const bool match = m_view.FormInfo().extra == FormExtra::kMatchAnswer;
    const bool hasAnswer = match && m_view.ExtraField(row)->GetBytes(answer);
    CAnswerDialog* dialog = m_view.AnswersShown() ? m_view.AnswerDialog() : nullptr;
    const bool dialogShows = dialog && page.AnswerShown() == number && dialog->HasAnswerChanges();
    const AnswerValues values = dialogShows ? dialog->Values() : AnswerValues();
    const QuestionFields fields = ShownQuestionFields(*doc, number, hasQuestion ? &question : nullptr,
                                                      hasAnswer ? &answer : nullptr, dialogShows ? &values : nullptr);
    if (place || number != m_nShown) m_place = PrintPlaceOf(*test, *doc, number);
    m_nShown = number;

    PrintJobChoices choices;
    choices.nOutputType = IsAnswerKey() ? kOutputAnswerKey : kOutputTest;
    m_pLayout->SetChoices(choices);
    // What would stop the print (no font) is said in the pane, not in a
    // message box at every key.
    const CKeptMessages kept;
    m_nResult = m_pLayout->print_question(*test, doc->GetType(), fields, m_place);
    m_pCanvas->m_strMessage = m_nResult ? QString() : QString::fromStdString(kept.m_strText);
    m_pCanvas->Fit();
    m_pCanvas->update();
}

std::vector<CQuestionPreviewPane::PagePart> CQuestionPreviewPane::Parts() const
{
    std::vector<PagePart> parts;
    if (m_nShown == 0) return parts;
    const int lineHeight = m_pLayout->conf().nLineHeight;
    for (int page = 1; page <= m_pLayout->PageCount(); ++page) {
        PagePart part{page, INT_MAX, INT_MIN};
        for (const CPrintItem& item : m_pLayout->Items())
            if (item.m_nPage == page && !item.IsPageEnd()) {
                part.nTop = std::min(part.nTop, item.m_y);
                part.nBottom = std::max(part.nBottom, item.m_y + lineHeight);
            }
        if (part.nTop > part.nBottom) continue;
        // The last page down to where the layout stopped: a Test's answer space.
        if (page == m_pLayout->PageCount())
            part.nBottom = std::max(part.nBottom, m_pLayout->state().nCurLine * lineHeight);
        parts.push_back(part);
    }
    return parts;
}

int CQuestionPreviewPane::PaintedHeight(double scale) const
{
    int height = m_pLayout->conf().nLineHeight;
    for (const PagePart& part : Parts()) height += part.nBottom - part.nTop;
    return int(height * scale) + 1;
}

void CQuestionPreviewPane::Paint(QPainter& painter, double scale)
{
    const PrintLayoutConf& conf = m_pLayout->conf();
    const int x0 = std::max(0, (conf.settings.nMargin - 1) * conf.nAveCharWidth);
    // A drawing that fails says nothing at every repaint.
    const CKeptMessages kept;
    painter.save();
    painter.scale(scale, scale);
    painter.translate(-x0, conf.nLineHeight / 2);
    m_pDevice->SetPainter(&painter);
    int offset = 0;
    for (const PagePart& part : Parts()) {
        painter.save();
        painter.translate(0, offset - part.nTop);
        RenderPrintPage(m_pLayout->Items(), part.nPage, conf.fonts, *m_pDevice, conf.strTestDir);
        painter.restore();
        offset += part.nBottom - part.nTop;
    }
    m_pDevice->SetPainter(nullptr);
    painter.restore();
}

void CQuestionPreviewPane::SetAnswerKey(bool key) { (key ? m_pKey : m_pTest)->setChecked(true); }

bool CQuestionPreviewPane::IsAnswerKey() const { return m_pKey->isChecked(); }

void CQuestionPreviewPane::SetPaneWidth(int width)
{
    width = std::clamp(width, kMinWidth, kMaxWidth);
    if (width == this->width() && minimumWidth() == width) return;
    const int change = isHidden() ? 0 : width - this->width();
    setFixedWidth(width);
    FitFrame(change);
}

void CQuestionPreviewPane::OnViewPreviewPane()
{
    setVisible(isHidden());
    FitFrame(isHidden() ? -width() : width());
    Remember();
    Refresh(true);
}

void CQuestionPreviewPane::FitFrame(int change)
{
    // The form keeps its room: the window grows or shrinks by the pane.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(m_view.parentWidget()))
        frame->resize(frame->width() + change, frame->height());
}

void CQuestionPreviewPane::Remember()
{
    if (!m_pProfile) return;
    m_pProfile->SetString(kProfileSection, kShownKey, isHidden() ? "0" : "1");
    m_pProfile->SetString(kProfileSection, kWidthKey, std::to_string(width()));
    m_pProfile->Flush();
}
