#include "ui/batch/CBatchTestsDialog.h"
#include "ui/framework/OkCancelButtons.h"

#include "core/batch/BatchRequest.h"
#include "core/common/TextToInt.h"
#include "core/testindex/CQdIdxDoc.h"
#include "ui/framework/DialogText.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

CBatchTestsDialog::CBatchTestsDialog(const CQdIdxDoc& doc, std::vector<int16_t>& counters, QWidget* parent)
    : QDialog(parent), m_counters(counters), m_pList(new QListWidget(this)), m_pCount(new QLineEdit(this)),
      m_pTotal(new QLineEdit(this)), m_pRandomize(new QCheckBox(QStringLiteral("Randomize"), this)),
      m_pShuffleChoices(new QCheckBox(QStringLiteral("Shuffle choices"), this)), m_pTests(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("Batch Tests"));
    setObjectName(QString::number(kDialogId));
    m_pList->setObjectName(QString::number(kListId));
    m_pCount->setObjectName(QString::number(kCountId));
    m_pTotal->setObjectName(QString::number(kTotalId));
    m_pRandomize->setObjectName(QString::number(kRandomizeId));
    m_pShuffleChoices->setObjectName(QStringLiteral("shuffleChoices"));
    m_pShuffleChoices->setToolTip(
        QStringLiteral("Multiple Choice choices trade places in every test; the answer key follows them"));
    m_pTests->setObjectName(QString::number(kTestsId));
    m_pAnswerSheets = new QCheckBox(QStringLiteral("Answer sheets"), this);
    m_pAnswerSheets->setObjectName(QStringLiteral("answerSheets"));
    m_pAnswerSheets->setToolTip(QStringLiteral("Print each new test's answer sheet (TEMPnn-sheet.pdf without a printer)"));
    m_pTotal->setReadOnly(true);

    for (int i = 0; i < doc.GetSectionCount(); ++i)
        m_pList->addItem(DialogText::ToWidget(FormatSectionLine(*doc.GetSection(i))));
    // Wide enough for the longest line, so no count hides behind the edge.
    int widest = m_pList->fontMetrics().averageCharWidth() * 50;
    for (int i = 0; i < m_pList->count(); ++i)
        widest = std::max(widest, m_pList->fontMetrics().horizontalAdvance(m_pList->item(i)->text()) + 30);
    m_pList->setMinimumWidth(widest);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);

    QDialogButtonBox* buttons = MakeOkCancelButtons(this, Qt::Vertical);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Test Sections:"), this), 0, 0, 1, 2);
    grid->addWidget(m_pList, 1, 0, 1, 2);
    grid->addWidget(buttons, 1, 2, Qt::AlignTop);
    grid->addWidget(new QLabel(QStringLiteral("Nbr Questions to Use:"), this), 2, 0);
    grid->addWidget(m_pCount, 3, 0);
    grid->addWidget(new QLabel(QStringLiteral("Total Selected:"), this), 2, 1);
    grid->addWidget(m_pTotal, 3, 1);
    grid->addWidget(m_pRandomize, 4, 0);
    grid->addWidget(m_pShuffleChoices, 4, 1);
    grid->addWidget(new QLabel(QStringLiteral("Number of Tests:"), this), 5, 0);
    grid->addWidget(m_pTests, 6, 0);
    grid->addWidget(m_pAnswerSheets, 6, 1);

    m_pRandomize->setChecked(m_bRandomize);
    m_pTests->setText(QString::number(m_nTests));
    m_counters.resize(static_cast<size_t>(doc.GetSectionCount()), 0);
    connect(m_pList, &QListWidget::currentRowChanged, this, &CBatchTestsDialog::OnSelectionChanged);
    // The total follows every keystroke in the count.
    connect(m_pCount, &QLineEdit::textEdited, this, [this] {
        StoreCount(m_nCurrent);
        ShowTotal();
    });
    if (m_pList->count() > 0) {
        const QSignalBlocker block(m_pList);
        m_pList->setCurrentRow(0);
    }
    m_pCount->setText(QStringLiteral("0"));
    m_pCount->setFocus();
    m_pCount->selectAll();
    m_pTotal->setText(QStringLiteral("0"));
}

void CBatchTestsDialog::StoreCount(int index)
{
    if (index < 0 || index >= static_cast<int>(m_counters.size())) return;
    // Read as the text-to-integer rule reads it: text that is no number is 0.
    m_counters[static_cast<size_t>(index)] = BatchCounter(TextToInt(m_pCount->text().toStdString()));
}

void CBatchTestsDialog::ShowTotal()
{
    long total = 0;
    for (int16_t c : m_counters) total += c;
    m_pTotal->setText(QString::number(total));
}

void CBatchTestsDialog::OnSelectionChanged(int row)
{
    StoreCount(m_nCurrent);
    if (row < 0) return;
    m_nCurrent = row;
    m_pCount->setText(QString::number(m_counters[static_cast<size_t>(row)]));
    m_pCount->setFocus();
    m_pCount->selectAll();
    ShowTotal();
}

void CBatchTestsDialog::accept()
{
    StoreCount(m_pList->currentRow());
    int tests = m_nTests;
    if (!DialogText::IntFromWidget(m_pTests->text(), kMinBatchTests, kMaxBatchTests, tests)) {
        m_pTests->setFocus();
        m_pTests->selectAll();
        return;
    }
    m_nTests = tests;
    m_bRandomize = m_pRandomize->isChecked();
    m_bShuffleChoices = m_pShuffleChoices->isChecked();
    m_bAnswerSheets = m_pAnswerSheets->isChecked();
    QDialog::accept();
}
