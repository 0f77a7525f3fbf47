#pragma once
#include <QDialog>

#include "core/sections/SectionTypes.h"

class CQdIdxDoc;
class QListWidget;

// Section List (1018): the sections of one type of another test, one line
// each; the teacher picks the one to take questions from. m_nSel counts
// among the listed sections only.
class CSectionListDialog : public QDialog {
    Q_OBJECT
public:
    CSectionListDialog(const CQdIdxDoc* index, SectionType type, QWidget* parent = nullptr);

    QListWidget* List() const { return m_pList; }
    // A test without a section of the type is refused before the dialog
    // shows, with the message, as if cancelled.
    int exec() override;
    void accept() override;

    int m_nSel = -1;
    const CQdIdxDoc* m_pIndex;
    SectionType m_nType;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QListWidget* m_pList = nullptr;
};
