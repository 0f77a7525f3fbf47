/*
 * Fills a fixed-size list with one line for each section of the wanted type and leaves the picked
 * row in m_nSel, counted from 0. exec() turns an empty list away before anything shows, and
 * accept() keeps the dialog open until a line is selected; both tell the teacher by a message.
 */
#include "ui/sections/CSectionListDialog.h"

#include "core/common/IPrompter.h"
#include "core/testindex/GetQuestions.h"
#include "ui/framework/DialogText.h"
#include "ui/framework/OkCancelButtons.h"
#include "ui/framework/CDialogUnits.h"
#include "ui/framework/CentreDialog.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QTimer>

CSectionListDialog::CSectionListDialog(const CQdIdxDoc* index, SectionType type, QWidget* parent)
    : QDialog(parent), m_pIndex(index), m_nType(type), m_pList(new QListWidget(this))
{
    setWindowTitle(QStringLiteral("Section List"));
    setObjectName(QStringLiteral("1018"));
    const CDialogUnits du(font());
    // Wide enough for a type name and a section title of 51 characters.
    setFixedSize(du.Size(270, 130));
    m_pList->setObjectName(QStringLiteral("132"));
    m_pList->setGeometry(du.Rect(5, 5, 260, 100));
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    // Without an index the list stays empty, and exec() then refuses just as it does for a test
    // with no such section.
    if (m_pIndex)
        for (const CQdSection* section : SectionsOfType(*m_pIndex, m_nType))
            m_pList->addItem(DialogText::ToWidget(SectionChoiceLine(*section)));
    // No line starts out chosen, so OK without a pick ends in the message of accept().
    m_pList->setCurrentRow(-1);
    // A double click chooses as OK does, once the click is over.
    connect(m_pList, &QListWidget::itemDoubleClicked, this, [this] { QTimer::singleShot(0, this, &QDialog::accept); });
    QDialogButtonBox* box = MakeOkCancelButtons(this);
    box->setGeometry(du.Rect(165, 110, 100, 15));
}

int CSectionListDialog::exec()
{
    if (m_pList->count() == 0) {
        QdMessage("Test does not contain any sections of this type", MsgIcon::Exclamation);
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

void CSectionListDialog::accept()
{
    const QList<QListWidgetItem*> selected = m_pList->selectedItems();
    if (selected.isEmpty() && m_pList->count() > 0) {
        QdMessage("You must select a section", MsgIcon::Exclamation);
        return;
    }
    // -1 is left for an empty list, which exec() turns away beforehand.
    m_nSel = selected.isEmpty() ? -1 : m_pList->row(selected.front());
    QDialog::accept();
}

void CSectionListDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    CentreOverMainWindow(this);
}
