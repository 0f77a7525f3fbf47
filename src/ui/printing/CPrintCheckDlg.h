#pragma once
#include <QDialog>

#include <vector>

#include "core/printing/PrintCheck.h"

class QPushButton;
class QTreeWidget;

// What would print wrong, one line per finding (question, section, what
// is wrong). Before a print it offers Print Anyway and Cancel; as Check
// Test it offers Close. Open Question ends the dialog with kOpenQuestion,
// and the finding chosen is Chosen().
class CPrintCheckDlg : public QDialog {
    Q_OBJECT
public:
    // A batch's findings name tests the teacher never opens: no Open Question.
    enum Purpose { kBeforePrinting, kBeforeBatch, kCheckTest };
    enum Result { kOpenQuestion = 2 };

    CPrintCheckDlg(std::vector<PrintFinding> findings, Purpose purpose, QWidget* parent = nullptr);

    const PrintFinding* Chosen() const;
    QTreeWidget* List() const { return m_pList; }
    QPushButton* OpenButton() const { return m_pOpen; }
    QPushButton* PrintButton() const { return m_pPrint; }

private:
    std::vector<PrintFinding> m_findings;
    QTreeWidget* m_pList;
    QPushButton* m_pOpen;
    QPushButton* m_pPrint = nullptr;
};
