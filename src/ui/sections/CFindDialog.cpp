#include "ui/sections/CFindDialog.h"

#include "ui/framework/CDialogUnits.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include <algorithm>

CFindDialog::CFindDialog(QWidget* sectionWindow)
    : QDialog(sectionWindow, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_pFindWhat(new QLineEdit(this)), m_pFindNext(new QPushButton(QStringLiteral("&Find Next"), this))
{
    setModal(false);
    setWindowTitle(QStringLiteral("Find"));
    setObjectName(QStringLiteral("1540"));
    // The places of the find dialog teachers knew, less the two match
    // choices and Help.
    const CDialogUnits du(font());
    setFixedSize(du.Size(236, 62));
    auto* label = new QLabel(QStringLiteral("Fi&nd what:"), this);
    label->setGeometry(du.Rect(4, 8, 42, 8));
    label->setBuddy(m_pFindWhat);
    m_pFindWhat->setObjectName(QStringLiteral("1152"));
    m_pFindWhat->setGeometry(du.Rect(47, 7, 128, 12));

    auto* direction = new QGroupBox(QStringLiteral("Direction"), this);
    direction->setGeometry(du.Rect(107, 26, 68, 28));
    m_pUp = new QRadioButton(QStringLiteral("&Up"), direction);
    m_pUp->setObjectName(QStringLiteral("1056"));
    m_pUp->setGeometry(du.Rect(4, 12, 25, 12));
    m_pDown = new QRadioButton(QStringLiteral("&Down"), direction);
    m_pDown->setObjectName(QStringLiteral("1057"));
    m_pDown->setGeometry(du.Rect(31, 12, 35, 12));
    m_pDown->setChecked(true);

    m_pFindNext->setObjectName(QStringLiteral("1"));
    m_pFindNext->setGeometry(du.Rect(182, 5, 50, 14));
    m_pFindNext->setDefault(true);
    // Nothing to look for until something is typed.
    m_pFindNext->setEnabled(false);
    connect(m_pFindWhat, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_pFindNext->setEnabled(!text.isEmpty()); });
    connect(m_pFindNext, &QPushButton::clicked, this, [this] {
        if (!m_pFindWhat->text().isEmpty()) emit findNext(m_pFindWhat->text(), m_pUp->isChecked());
    });
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("2"));
    cancel->setGeometry(du.Rect(182, 23, 50, 14));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_pFindWhat->setFocus();
}

void CFindDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Beside its window when the screen has room, else over the window's
    // foot: either way row 0, where the question found is shown, stays in
    // sight.
    const QWidget* owner = parentWidget();
    if (!owner) return;
    const QWidget* frame = owner->parentWidget() ? owner->parentWidget() : owner;
    const QRect area(frame->mapToGlobal(QPoint(0, 0)), frame->size());
    const QSize size = frameGeometry().size();
    const QRect room = owner->screen() ? owner->screen()->availableGeometry() : QRect(area.topLeft(), size);
    QPoint place(area.right() + 1, area.top());
    if (place.x() + size.width() - 1 > room.right())
        place = QPoint(area.center().x() - size.width() / 2, area.bottom() - size.height());
    place.setX(std::clamp(place.x(), room.left(), std::max(room.left(), room.right() - size.width())));
    place.setY(std::clamp(place.y(), room.top(), std::max(room.top(), room.bottom() - size.height())));
    move(place);
}
