#pragma once
#include <QDialog>

#include <string>
#include <vector>

#include "core/sheets/SheetContent.h"

class CQdIdxDoc;
class IFileChooser;
class QCheckBox;
class QPrinter;
class QPushButton;
class QSpinBox;
struct SheetPrintJob;

// File > Print Answer Sheets...: copies, student number digits and points
// of the open questions, then Preview, Print or PDF of the test's sheet.
class CSheetDialog : public QDialog {
    Q_OBJECT
public:
    // `idDigits` is the program's setting; the dialog's choice serves this
    // print only.
    CSheetDialog(const CQdIdxDoc& doc, QPrinter& printer, IFileChooser& chooser, int idDigits,
                 QWidget* parent = nullptr);

    SheetOptions Options() const;
    int Copies() const;

    QSpinBox* CopiesBox() const { return m_pCopies; }
    QSpinBox* DigitsBox() const { return m_pDigits; }
    QSpinBox* EssayPointsBox() const { return m_pEssayPoints; }
    QSpinBox* IdentPointsBox() const { return m_pIdentPoints; }
    QCheckBox* OpenQuestionsBox() const { return m_pOpen; }
    QPushButton* PreviewButton() const { return m_pPreview; }
    QPushButton* PrintButton() const { return m_pPrint; }
    QPushButton* PdfButton() const { return m_pPdf; }

    void OnPreview();
    void OnPrint();
    // Asks for a file name, then writes the PDF; false when cancelled or failed.
    bool OnPdf();

private:
    // The sheet as the fields say; false when the teacher stopped at the
    // warning about answers that do not print.
    bool MakeSheet(std::vector<SheetPrintJob>& sheets);

    const CQdIdxDoc& m_doc;
    QPrinter& m_printer;
    IFileChooser& m_chooser;
    QSpinBox* m_pCopies;
    QSpinBox* m_pDigits;
    QSpinBox* m_pEssayPoints;
    QSpinBox* m_pIdentPoints;
    QCheckBox* m_pOpen;
    QPushButton* m_pPreview;
    QPushButton* m_pPrint;
    QPushButton* m_pPdf;
};
