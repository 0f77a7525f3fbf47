#pragma once
#include <QWidget>

#include <memory>
#include <vector>

#include "core/printing/CPrintLayout.h"

class CProfile;
class CQtPrintDevice;
class CSectionView;
class QPainter;
class QPrinter;
class QRadioButton;
class QScrollArea;

// The focused question beside the form as it will print: laid out by the
// print layout alone (the test's fonts, page width and margin, its number
// as printed) on the printer's own measures, and drawn by the page
// renderer's device. It follows the focused row and the typing in it, as a
// Test or as an Answer key. View > Print Preview Pane shows and hides it;
// its width and whether it is shown are kept in the profile.
class CQuestionPreviewPane : public QWidget {
    Q_OBJECT
public:
    CQuestionPreviewPane(CSectionView& view, CProfile* profile);
    ~CQuestionPreviewPane() override;

    // Gives the window the pane and its command.
    static CQuestionPreviewPane* Attach(CSectionView& view, CProfile* profile);

    // Lays the focused question out again; `place`: its number and place
    // in the test may have changed too (another row, another page).
    void Refresh(bool place = true);
    void OnViewPreviewPane();
    // Test (false) or Answer key (true).
    void SetAnswerKey(bool key);
    bool IsAnswerKey() const;
    // The pane's width, remembered for the next window.
    void SetPaneWidth(int width);

    // The last layout; its items are what the pane draws.
    const CPrintLayout& Layout() const { return *m_pLayout; }
    // The record laid out (from 1); 0 when the row holds none.
    int ShownNumber() const { return m_nShown; }
    QRadioButton* TestButton() const { return m_pTest; }
    QRadioButton* KeyButton() const { return m_pKey; }
    // Draws the layout at `scale` pixels per device unit, each page's
    // items under the last; and the height that takes, in pixels.
    void Paint(QPainter& painter, double scale);
    int PaintedHeight(double scale) const;

    static constexpr int kDefaultWidth = 560;

private:
    class CCanvas;
    class CGrip;
    // The rows of a page that the question takes, in device units.
    struct PagePart {
        int nPage, nTop, nBottom;
    };
    std::vector<PagePart> Parts() const;
    void Remember();
    void FitFrame(int change);

    CSectionView& m_view;
    CProfile* m_pProfile;
    std::unique_ptr<QPrinter> m_pPrinter;
    std::unique_ptr<CQtPrintDevice> m_pDevice;
    std::unique_ptr<CPrintLayout> m_pLayout;
    QuestionPrintPlace m_place;
    int m_nShown = 0;
    int m_nResult = 0;
    QRadioButton* m_pTest = nullptr;
    QRadioButton* m_pKey = nullptr;
    QScrollArea* m_pScroll = nullptr;
    CCanvas* m_pCanvas = nullptr;
};
