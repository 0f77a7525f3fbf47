#include "ui/sections/CMoveDialog.h"

#include "ui/framework/DialogText.h"
#include "ui/framework/OkCancelButtons.h"
#include "ui/framework/CDialogUnits.h"
#include "ui/framework/CentreDialog.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include <algorithm>

namespace {

// The buttons' pictures: an arrow that points the way the button moves,
// with a bar across its tip for top and bottom.
QPixmap MoveArrow(MoveButton button, int size, const QColor& colour)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool down = button == MoveButton::kDown || button == MoveButton::kBottom;
    const bool bar = button == MoveButton::kTop || button == MoveButton::kBottom;
    // Drawn pointing up; a downward arrow is its mirror image.
    if (down) {
        painter.translate(0, size);
        painter.scale(1, -1);
    }
    const double s = size, m = s * 0.12, mid = s / 2;
    const double tip = bar ? m + s * 0.16 : m;
    QPainterPath arrow;
    arrow.moveTo(mid, tip);
    arrow.lineTo(s - m, tip + s * 0.36);
    arrow.lineTo(mid + s * 0.12, tip + s * 0.36);
    arrow.lineTo(mid + s * 0.12, s - m);
    arrow.lineTo(mid - s * 0.12, s - m);
    arrow.lineTo(mid - s * 0.12, tip + s * 0.36);
    arrow.lineTo(m, tip + s * 0.36);
    arrow.closeSubpath();
    painter.fillPath(arrow, colour);
    if (bar) painter.fillRect(QRectF(m, m, s - 2 * m, s * 0.1), colour);
    return pixmap;
}

QIcon MoveIcon(MoveButton button, int size)
{
    QIcon icon;
    icon.addPixmap(MoveArrow(button, size, QColor(0, 0, 128)), QIcon::Normal);
    icon.addPixmap(MoveArrow(button, size, QColor(128, 128, 128)), QIcon::Disabled);
    return icon;
}

} // namespace

CMoveDialog::CMoveDialog(const std::vector<std::string>& lines, QWidget* parent)
    : QDialog(parent), m_list(lines), m_pList(new QListWidget(this))
{
    setWindowTitle(QStringLiteral("Move"));
    setObjectName(QStringLiteral("1021"));
    const CDialogUnits du(font());
    setFixedSize(du.Size(284, 164));
    m_pList->setObjectName(QStringLiteral("135"));
    m_pList->setGeometry(du.Rect(5, 10, 270, 105));
    // Each click toggles an entry, as in the old list box.
    m_pList->setSelectionMode(QAbstractItemView::MultiSelection);
    for (const std::string& line : lines) m_pList->addItem(DialogText::ToWidget(line));
    auto* group = new QGroupBox(QStringLiteral("Move Questions"), this);
    group->setGeometry(du.Rect(5, 120, 115, 40));
    struct Button {
        int id;
        const char* name;
        MoveButton button;
        void (CMoveDialog::*handler)();
        int x;
    } const buttons[] = {
        {136, "Down", MoveButton::kDown, &CMoveDialog::OnMoveDown, 15},
        {137, "Up", MoveButton::kUp, &CMoveDialog::OnMoveUp, 40},
        {138, "Top", MoveButton::kTop, &CMoveDialog::OnMoveTop, 65},
        {139, "Bottom", MoveButton::kBottom, &CMoveDialog::OnMoveBottom, 90},
    };
    for (const Button& b : buttons) {
        auto* button = new QPushButton(this);
        button->setObjectName(QString::number(b.id));
        button->setAccessibleName(QString::fromLatin1(b.name));
        button->setToolTip(QString::fromLatin1(b.name));
        button->setGeometry(du.Rect(b.x, 135, 20, 20));
        button->setAutoDefault(false);
        const int side = std::min(button->width(), button->height()) - 6;
        button->setIconSize(QSize(side, side));
        button->setIcon(MoveIcon(b.button, side));
        // A double click is a second press, as it always was.
        connect(button, &QPushButton::clicked, this, b.handler);
        m_buttons.push_back(button);
    }
    QDialogButtonBox* box = MakeOkCancelButtons(this);
    box->setGeometry(du.Rect(150, 140, 95, 15));
    for (int i = 0; i < m_list.GetCount(); ++i) m_order.push_back(i);
}

QPushButton* CMoveDialog::Button(int id) const
{
    const int index = id - 136;
    return index >= 0 && index < int(m_buttons.size()) ? m_buttons[size_t(index)] : nullptr;
}

void CMoveDialog::OnMoveUp() { Press(MoveButton::kUp); }
void CMoveDialog::OnMoveDown() { Press(MoveButton::kDown); }
void CMoveDialog::OnMoveTop() { Press(MoveButton::kTop); }
void CMoveDialog::OnMoveBottom() { Press(MoveButton::kBottom); }

void CMoveDialog::Press(MoveButton button)
{
    for (int i = 0; i < m_list.GetCount(); ++i) m_list.SetSelected(i, m_pList->item(i)->isSelected());
    if (!m_list.Press(button)) return;
    m_order = m_list.Order();
    ShowList();
}

void CMoveDialog::ShowList()
{
    for (int i = 0; i < m_list.GetCount(); ++i) {
        QListWidgetItem* item = m_pList->item(i);
        item->setText(DialogText::ToWidget(m_list.GetLine(i)));
        item->setSelected(m_list.IsSelected(i));
    }
}

void CMoveDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    CentreOverMainWindow(this);
}
