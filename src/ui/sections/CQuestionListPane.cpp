#include "ui/sections/CQuestionListPane.h"

#include "ui/framework/DialogText.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include <functional>

namespace {

// Keeps Enter in the list from reaching the form's default handling.
class CQuestionList : public QListWidget {
public:
    using QListWidget::QListWidget;
    std::function<void(QListWidgetItem*)> onEnter;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem() && onEnter) {
            onEnter(currentItem());
            return;
        }
        QListWidget::keyPressEvent(event);
    }
};

} // namespace

CQuestionListPane::CQuestionListPane(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("questionList"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    m_pFilter = new QLineEdit(this);
    m_pFilter->setPlaceholderText(QStringLiteral("Filter questions"));
    m_pFilter->setClearButtonEnabled(true);
    auto* list = new CQuestionList(this);
    list->onEnter = [this](QListWidgetItem* item) { Choose(item); };
    m_pList = list;
    m_pList->setUniformItemSizes(true);
    m_pList->setTextElideMode(Qt::ElideRight);
    // The lines are cut to the pane's width; the whole line is the tooltip.
    m_pList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(m_pFilter);
    layout->addWidget(m_pList, 1);
    connect(m_pFilter, &QLineEdit::textChanged, this, [this] { ApplyFilter(); });
    // Enter in the filter goes to the first line it lets through.
    connect(m_pFilter, &QLineEdit::returnPressed, this, [this] {
        for (int i = 0; i < m_pList->count(); ++i)
            if (!m_pList->item(i)->isHidden()) return Choose(m_pList->item(i));
    });
    connect(m_pList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { Choose(item); });
}

void CQuestionListPane::SetLines(const std::vector<std::string>& lines)
{
    m_pList->setUpdatesEnabled(false);
    m_pList->clear();
    for (const std::string& line : lines) {
        auto* item = new QListWidgetItem(DialogText::ToWidget(line).simplified(), m_pList);
        item->setToolTip(item->text());
    }
    m_pList->setUpdatesEnabled(true);
    ApplyFilter();
    SetPage(m_nFirst, m_nRows);
}

void CQuestionListPane::SetPage(int first, int rows)
{
    m_nFirst = first;
    m_nRows = rows;
    const QFont normal = m_pList->font();
    QFont bold = normal;
    bold.setBold(true);
    for (int i = 0; i < m_pList->count(); ++i) {
        const bool onPage = i + 1 >= first && i + 1 < first + rows;
        QListWidgetItem* item = m_pList->item(i);
        item->setFont(onPage ? bold : normal);
        item->setBackground(onPage ? palette().brush(QPalette::AlternateBase) : QBrush());
    }
    if (QListWidgetItem* item = m_pList->item(first - 1)) m_pList->scrollToItem(item);
}

int CQuestionListPane::VisibleCount() const
{
    int n = 0;
    for (int i = 0; i < m_pList->count(); ++i) n += m_pList->item(i)->isHidden() ? 0 : 1;
    return n;
}

void CQuestionListPane::ApplyFilter()
{
    const QString filter = m_pFilter->text().trimmed();
    for (int i = 0; i < m_pList->count(); ++i) {
        QListWidgetItem* item = m_pList->item(i);
        item->setHidden(!filter.isEmpty() && !item->text().contains(filter, Qt::CaseInsensitive));
    }
}

void CQuestionListPane::Choose(QListWidgetItem* item)
{
    if (item) emit questionChosen(m_pList->row(item) + 1);
}
