#include "ui/app/CAboutDialog.h"

#include "ui/framework/CQdArt.h"
#include "ui/framework/MenuTables.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

CAboutDialog::CAboutDialog(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("1000"));
    setWindowTitle(QStringLiteral("About Quindale for Windows"));
    auto* icon = new QLabel(this);
    icon->setPixmap(CQdArt::IconPixmap(2, 32));
    auto* name = new QLabel(QString::fromLatin1(kAppTitle), this);
    auto* version = new QLabel(QStringLiteral("Version 1.5"), this);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: black;"));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QGridLayout(this);
    layout->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(name, 0, 1);
    layout->addWidget(version, 1, 1);
    layout->addWidget(line, 2, 0, 1, 3);
    layout->addWidget(ok, 0, 2, Qt::AlignTop);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
