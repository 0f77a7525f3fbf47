#pragma once
#include <QDialog>

#include "core/sections/CMoveList.h"

#include <string>
#include <vector>

class QListWidget;
class QPushButton;

// Move (1021): the questions of the section as a list in which the teacher
// selects entries and moves them up or down one place, or to the top or
// bottom. Nothing changes in the section before OK; m_order is then the
// new order as section positions from before the dialog.
class CMoveDialog : public QDialog {
    Q_OBJECT
public:
    // `lines`: the list lines, one per question in section order.
    explicit CMoveDialog(const std::vector<std::string>& lines, QWidget* parent = nullptr);

    QListWidget* List() const { return m_pList; }
    // The button of id 136 (down), 137 (up), 138 (top) or 139 (bottom).
    QPushButton* Button(int id) const;

    void OnMoveUp();
    void OnMoveDown();
    void OnMoveTop();
    void OnMoveBottom();

    std::vector<int> m_order;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Press(MoveButton button);
    void ShowList();

    CMoveList m_list;
    QListWidget* m_pList = nullptr;
    std::vector<QPushButton*> m_buttons;
};
