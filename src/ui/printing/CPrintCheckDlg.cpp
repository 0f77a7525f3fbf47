#include "ui/printing/CPrintCheckDlg.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ui/framework/DialogText.h"

CPrintCheckDlg::CPrintCheckDlg(std::vector<PrintFinding> findings, Purpose purpose, QWidget* parent)
    : QDialog(parent), m_findings(std::move(findings)), m_pList(new QTreeWidget(this)),
      m_pOpen(new QPushButton(QStringLiteral("&Open Question"), this))
{
    setWindowTitle(QStringLiteral("Check Test"));
    auto* layout = new QVBoxLayout(this);
    const QString intro = purpose != kCheckTest
                              ? QStringLiteral("These questions would not print as they show on screen:")
                              : QStringLiteral("What would print wrong:");
    layout->addWidget(new QLabel(intro, this));

    m_pList->setColumnCount(3);
    m_pList->setHeaderLabels({QStringLiteral("Question"), QStringLiteral("Section"), QStringLiteral("What is wrong")});
    m_pList->setRootIsDecorated(false);
    m_pList->setWordWrap(true);
    for (const PrintFinding& f : m_findings) {
        const QString question = f.nNumber > 0   ? QString::number(f.nNumber)
                                 : f.nRecord > 0 ? QStringLiteral("answer group")
                                                 : QString();
        auto* item = new QTreeWidgetItem(
            m_pList, {question,
                      QString::number(f.nSection + 1) + QStringLiteral(" ") + DialogText::ToWidget(f.strSectionTitle),
                      DialogText::ToWidget(f.strText)});
        item->setToolTip(2, item->text(2));
    }
    m_pList->header()->setStretchLastSection(true);
    m_pList->resizeColumnToContents(0);
    m_pList->setColumnWidth(1, 180);
    m_pList->setMinimumSize(720, 220);
    if (!m_findings.empty()) m_pList->setCurrentItem(m_pList->topLevelItem(0));
    layout->addWidget(m_pList);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(m_pOpen, QDialogButtonBox::ActionRole);
    m_pOpen->setVisible(purpose != kBeforeBatch);
    if (purpose != kCheckTest) {
        m_pPrint = buttons->addButton(QStringLiteral("&Print Anyway"), QDialogButtonBox::AcceptRole);
        QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
        // Enter must not print a test the teacher has not looked at.
        cancel->setDefault(true);
    } else {
        buttons->addButton(QDialogButtonBox::Close)->setDefault(true);
    }
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pOpen, &QPushButton::clicked, this, [this] {
        if (Chosen()) done(kOpenQuestion);
    });
    connect(m_pList, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (Chosen()) done(kOpenQuestion);
    });
    const auto follow = [this] {
        const PrintFinding* f = Chosen();
        m_pOpen->setEnabled(f && f->nRecord > 0);
    };
    connect(m_pList, &QTreeWidget::currentItemChanged, this, follow);
    follow();
}

const PrintFinding* CPrintCheckDlg::Chosen() const
{
    const int row = m_pList->indexOfTopLevelItem(m_pList->currentItem());
    return row >= 0 && row < static_cast<int>(m_findings.size()) ? &m_findings[static_cast<size_t>(row)] : nullptr;
}
