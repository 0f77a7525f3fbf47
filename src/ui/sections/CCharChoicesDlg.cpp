#include "ui/sections/CCharChoicesDlg.h"

#include "core/sections/AnswerExchange.h"
#include "ui/framework/CDialogUnits.h"
#include "ui/framework/CentreDialog.h"

#include <QListWidget>
#include <QPushButton>
#include <QTimer>

CCharChoicesDlg::CCharChoicesDlg(QWidget* parent) : QDialog(parent), m_pList(new QListWidget(this))
{
    setWindowTitle(QStringLiteral("Character Choices"));
    setObjectName(QStringLiteral("1073"));
    const CDialogUnits du(font());
    setFixedSize(du.Size(132, 104));
    m_pList->setObjectName(QStringLiteral("214"));
    m_pList->setGeometry(du.Rect(26, 10, 79, 60));
    for (const char* entry : kCharChoices) m_pList->addItem(QString::fromLatin1(entry));
    m_pList->setCurrentRow(-1);
    // A double-click chooses as OK does, once the click is over.
    connect(m_pList, &QListWidget::itemDoubleClicked, this, [this] { QTimer::singleShot(0, this, &QDialog::accept); });
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    ok->setGeometry(du.Rect(15, 80, 45, 14));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setGeometry(du.Rect(72, 80, 45, 14));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CCharChoicesDlg::accept()
{
    const QListWidgetItem* item = m_pList->currentItem();
    m_strChosen = item && item->isSelected() ? item->text().toStdString() : std::string();
    QDialog::accept();
}

void CCharChoicesDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    CentreOverMainWindow(this);
}
