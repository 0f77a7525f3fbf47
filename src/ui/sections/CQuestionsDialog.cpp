#include "ui/sections/CQuestionsDialog.h"

#include "core/common/IPrompter.h"
#include "core/sections/QuestionEntries.h"
#include "ui/framework/DialogText.h"
#include "ui/framework/OkCancelButtons.h"
#include "ui/framework/CDialogUnits.h"
#include "ui/framework/CentreDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

CQuestionsDialog::CQuestionsDialog(const std::vector<std::string>* texts, const std::string& typeName,
                                   QWidget* parent)
    : QDialog(parent), m_pTexts(texts), m_strTypeName(typeName), m_pList(new QListWidget(this))
{
    setWindowTitle(DialogText::ToWidget(m_strTypeName + " Questions"));
    setObjectName(QStringLiteral("1019"));
    const CDialogUnits du(font());
    setFixedSize(du.Size(300, 185));
    m_pList->setObjectName(QStringLiteral("133"));
    m_pList->setGeometry(du.Rect(5, 5, 290, 140));
    m_pList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    if (m_pTexts)
        for (const std::string& line : NumberedEntryLines(*m_pTexts)) m_pList->addItem(DialogText::ToWidget(line));
    m_pList->setCurrentRow(-1);
    connect(m_pList, &QListWidget::itemSelectionChanged, this, &CQuestionsDialog::OnSelChange);
    connect(m_pList, &QListWidget::itemDoubleClicked, this, [this] { QTimer::singleShot(0, this, &QDialog::accept); });

    m_pCheckDup = new QCheckBox(QStringLiteral("Check for Duplicates"), this);
    m_pCheckDup->setObjectName(QStringLiteral("212"));
    m_pCheckDup->setGeometry(du.Rect(5, 150, 100, 12));
    m_pCheckDup->setChecked(m_bCheckDup);
    auto* label = new QLabel(QStringLiteral("Total:"), this);
    label->setGeometry(du.Rect(5, 168, 24, 10));
    m_pTotal = new QLineEdit(QStringLiteral("0"), this);
    m_pTotal->setObjectName(QStringLiteral("216"));
    m_pTotal->setReadOnly(true);
    m_pTotal->setFocusPolicy(Qt::NoFocus);
    m_pTotal->setGeometry(du.Rect(30, 166, 30, 12));
    label->setBuddy(m_pTotal);
    QDialogButtonBox* box = MakeOkCancelButtons(this);
    box->setGeometry(du.Rect(195, 165, 100, 15));
}

std::vector<int> CQuestionsDialog::SelectedRows() const
{
    std::vector<int> rows;
    for (const QListWidgetItem* item : m_pList->selectedItems()) rows.push_back(m_pList->row(item));
    return rows;
}

void CQuestionsDialog::OnSelChange()
{
    m_pTotal->setText(QString::number(m_pList->selectedItems().size()));
}

void CQuestionsDialog::accept()
{
    const std::vector<int> selected = LimitSelection(SelectedRows());
    if (selected.empty() && m_pList->count() > 0) {
        QdMessage("You must select at least one question", MsgIcon::Exclamation);
        return;
    }
    m_aSel = selected;
    m_nSelCount = int(m_aSel.size());
    m_bCheckDup = m_pCheckDup->isChecked();
    QDialog::accept();
}

void CQuestionsDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    CentreOverMainWindow(this);
}
