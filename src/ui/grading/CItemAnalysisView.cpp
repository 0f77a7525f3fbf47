/*
 * Presents per-question statistics as a table with two bar charts under it. SetItems stores the
 * statistics in m_items, rebuilds the table and the difficulty chart, then selects the first row.
 * Table row r stands for m_items[r], and ShowChoices uses that to find the question whose choices
 * it draws, so sorting the table would break the link. Selection changes reach ShowChoices through
 * currentCellChanged. Both charts are filled by FillChart, which empties an existing QChart and
 * builds its series and axes anew.
 */
#include "ui/grading/CItemAnalysisView.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHeaderView>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

namespace {

// Section 2, question 5 gives "2.5"; the version is not part of it.
QString QuestionName(const ItemStats& item)
{
    return QStringLiteral("%1.%2").arg(item.nSection).arg(item.nQuestion);
}

// Both flags can apply, giving "mostly wrong; negative discrimination"; with neither the cell is
// empty. SetItems tints a row on the same two tests, so a new flag has to be added in both places.
QString Flags(const ItemStats& item)
{
    QStringList flags;
    if (item.MostlyWrong()) flags << QStringLiteral("mostly wrong");
    if (item.NegativeDiscrimination()) flags << QStringLiteral("negative discrimination");
    return flags.join(QStringLiteral("; "));
}

// A chart of one bar set over `categories`, its value axis from 0 to `top`.
void FillChart(QChart* chart, const QString& title, const QString& setName, const QStringList& categories,
               const QList<qreal>& values, qreal top, const QColor& colour)
{
    // This deletes the old series along with their bar sets, so nothing may keep a pointer to them
    // between calls.
    chart->removeAllSeries();
    // removeAxis hands the axis back to the caller, hence the delete. axes() returns a list of its
    // own, so removing while looping is fine.
    for (QAbstractAxis* axis : chart->axes()) chart->removeAxis(axis), delete axis;
    chart->setTitle(title);
    auto* set = new QBarSet(setName);
    set->append(values);
    set->setColor(colour);
    auto* series = new QBarSeries;
    series->append(set);
    chart->addSeries(series);
    auto* x = new QBarCategoryAxis;
    x->append(categories);
    auto* y = new QValueAxis;
    y->setRange(0, top);
    // An axis has to belong to the chart before the series can attach to it, and so does the
    // series; without the attaching, the bars would not follow the 0 to top range.
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    chart->legend()->hide();
}

} // namespace

CItemAnalysisView::CItemAnalysisView(QWidget* parent) : QWidget(parent)
{
    m_pTable = new QTableWidget(this);
    m_pTable->setObjectName(QStringLiteral("analysisTable"));
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTable->verticalHeader()->hide();
    // The view owns its chart, and the same QChart stays for the life of the view; updates replace
    // just its contents.
    m_pDifficulty = new QChartView(new QChart, this);
    m_pDifficulty->setObjectName(QStringLiteral("difficultyChart"));
    m_pDifficulty->setRenderHint(QPainter::Antialiasing);
    m_pChoices = new QChartView(new QChart, this);
    m_pChoices->setObjectName(QStringLiteral("choicesChart"));
    m_pChoices->setRenderHint(QPainter::Antialiasing);

    // The table above, the two charts side by side below it: wide enough
    // for a label under every bar.
    m_pTable->horizontalHeader()->setStretchLastSection(true);
    auto* charts = new QSplitter(Qt::Horizontal);
    charts->addWidget(m_pDifficulty);
    charts->addWidget(m_pChoices);
    charts->setSizes({700, 500});
    auto* split = new QSplitter(Qt::Vertical);
    split->addWidget(m_pTable);
    split->addWidget(charts);
    split->setSizes({300, 420});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(split);
    // Only the signal's first argument, the new current row, is taken. It is -1 when no cell is
    // current, which ShowChoices accepts.
    connect(m_pTable, &QTableWidget::currentCellChanged, this, [this](int row) { ShowChoices(row); });
}

QChart* CItemAnalysisView::DifficultyChart() const { return m_pDifficulty->chart(); }
QChart* CItemAnalysisView::ChoicesChart() const { return m_pChoices->chart(); }

void CItemAnalysisView::SetItems(std::vector<ItemStats> items)
{
    // Stored before the table is touched: rebuilding can move the current cell and so call
    // ShowChoices, which must already see the new items.
    m_items = std::move(items);
    const QStringList header = {tr("Version"), tr("Question"), tr("Students"), tr("Difficulty"),
                                tr("Discrimination"), tr("Correct"), tr("Choices"), tr("Blank"),
                                tr("Multiple"), tr("Flag")};
    m_pTable->clear();
    m_pTable->setColumnCount(header.size());
    m_pTable->setHorizontalHeaderLabels(header);
    m_pTable->setRowCount(static_cast<int>(m_items.size()));
    QStringList categories;
    QList<qreal> difficulty;
    bool versions = false;
    // One version that differs from the first is enough: 1, 1, 2 sets it, 2, 2, 2 does not.
    // front() is reached only inside the loop, so an empty list is no problem.
    for (const ItemStats& item : m_items) versions = versions || item.nVersion != m_items.front().nVersion;
    for (int r = 0; r < static_cast<int>(m_items.size()); ++r) {
        const ItemStats& item = m_items[static_cast<size_t>(r)];
        QStringList choices;
        // counts runs parallel to labels and must be at least as long. Labels A and B with counts
        // 12 and 3 give "A:12 B:3".
        for (size_t i = 0; i < item.labels.size(); ++i)
            choices << QStringLiteral("%1:%2").arg(QString::fromStdString(item.labels[i])).arg(item.counts[i]);
        // One cell per column, in the order of the header list above; the two lists must change
        // together.
        const QStringList cells = {QString::number(item.nVersion), QuestionName(item), QString::number(item.nStudents),
                                   QString::number(item.dDifficulty, 'f', 2),
                                   QString::number(item.dDiscrimination, 'f', 2),
                                   QString::fromStdString(item.strCorrect), choices.join(QLatin1Char(' ')),
                                   QString::number(item.nBlank), QString::number(item.nMultiple), Flags(item)};
        const bool flagged = item.MostlyWrong() || item.NegativeDiscrimination();
        for (int c = 0; c < cells.size(); ++c) {
            auto* cell = new QTableWidgetItem(cells[c]);
            if (flagged) cell->setBackground(QColor(255, 225, 200));
            m_pTable->setItem(r, c, cell);
        }
        // QBarCategoryAxis drops a repeated category, so question 1.3 in two versions would lose a
        // label and shift those after it. The prefix keeps them apart as "v1 1.3" and "v2 1.3".
        categories << (versions ? QStringLiteral("v%1 ").arg(item.nVersion) : QString()) + QuestionName(item);
        difficulty << item.dDifficulty;
    }
    m_pTable->resizeColumnsToContents();
    FillChart(DifficultyChart(), tr("Difficulty (share right) per question"), tr("Difficulty"), categories, difficulty,
              1.0, QColor(40, 110, 190));
    if (!m_items.empty()) m_pTable->setCurrentCell(0, 0);
    // setCurrentCell emits nothing when the cell is already current, so the choices chart is
    // redrawn explicitly here; an empty list passes -1 to clear it.
    ShowChoices(m_items.empty() ? -1 : 0);
}

void CItemAnalysisView::ShowChoices(int row)
{
    if (row < 0 || row >= static_cast<int>(m_items.size())) {
        FillChart(ChoicesChart(), tr("Choices"), tr("Students"), {}, {}, 1, QColor(200, 120, 40));
        return;
    }
    const ItemStats& item = m_items[static_cast<size_t>(row)];
    QStringList categories;
    QList<qreal> values;
    for (size_t i = 0; i < item.labels.size(); ++i) {
        const QString label = QString::fromStdString(item.labels[i]);
        // The label is compared with the whole key, so a key that is not itself one of the labels
        // stars no bar.
        categories << (item.labels[i] == item.strCorrect ? label + QStringLiteral("*") : label);
        values << item.counts[i];
    }
    categories << tr("blank") << tr("multiple");
    values << item.nBlank << item.nMultiple;
    // The axis ends at the number of students, so 14 of 28 reaches half height. With no students
    // it still runs from 0 to 1 rather than collapsing.
    FillChart(ChoicesChart(), tr("Choices of question %1 (* the key)").arg(QuestionName(item)), tr("Students"), categories, values,
              std::max(1, item.nStudents), QColor(200, 120, 40));
}
