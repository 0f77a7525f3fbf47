#pragma once
#include <QPageLayout>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "qtprint/CPdfGlyphRuns.h"
#include "qtprint/CQtPrintDevice.h"

class QPaintDevice;

// The program's own PDF writer behind the print engine's device port:
// every size and width measured as CQtPrintDevice measures it on a Qt PDF
// device, every glyph placed where Qt's shaping puts it, fonts embedded as
// subsets shared by all files of the process, pictures as images. Pages
// look as Qt's PDF engine draws them, made in a fraction of the time.
class CPdfPrintDevice : public IPrintDevice {
public:
    // Measures on `measure` (a Qt PDF device of that layout at 300 units
    // per inch); the pages take the layout's paper and margins.
    CPdfPrintDevice(QPaintDevice& measure, const QPageLayout& layout);

    // Starts a page; drawing before the first page starts one.
    void NewPage();
    // False when something drawn needs Qt's engine to look the same (a face
    // without TrueType outlines, a style Qt would imitate): the caller then
    // prints through Qt's engine instead.
    bool Embeddable() const { return m_bEmbeddable; }
    // The file's bytes; empty when a font could not be subset.
    std::string Finish(const QString& title);

    int HorzRes() const override { return m_measure.HorzRes(); }
    int VertRes() const override { return m_measure.VertRes(); }
    bool CanCreateFont(const QdLogFont& font) const override { return m_measure.CanCreateFont(font); }
    int TextHeight(const QdLogFont& font) const override { return m_measure.TextHeight(font); }
    int ExternalLeading(const QdLogFont& font) const override { return m_measure.ExternalLeading(font); }
    int AveCharWidth(const QdLogFont& font) const override { return m_measure.AveCharWidth(font); }
    int TextWidth(const QdLogFont& font, const std::string& text) const override
    {
        return m_measure.TextWidth(font, text);
    }
    bool DrawText(int x, int y, const QdLogFont& font, const std::string& text) override;
    bool DrawPicture(int x, int y, const std::string& reference, const CBmpImage* picture, int width,
                     int height) override;

private:
    struct Image {
        int nWidth, nHeight;
        std::string rgb;   // deflated
        std::string alpha; // deflated; empty when every pixel is opaque
    };
    void DrawLine(double x1, double x2, double y, double thickness);
    std::string& Page();

    QPaintDevice& m_device;
    CQtPrintDevice m_measure;
    QPageLayout m_layout;
    std::vector<std::string> m_pages; // content streams
    std::map<int, std::set<unsigned>> m_glyphs; // by face
    std::vector<Image> m_images;
    // The fonts' texts by LOGFONT, looked up once per font of the job.
    std::vector<std::pair<QdLogFont, CPdfGlyphRuns::Texts*>> m_texts;
    bool m_bEmbeddable = true;
};
