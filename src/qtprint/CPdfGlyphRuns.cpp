/*
 * Shapes text with Qt once for each font and string and keeps the result as runs of glyph numbers
 * and positions that a PDF page can repeat. TextsOf picks a font's table by its key; Shape then
 * looks the string up there and, on a miss, lays it out and adds it. While shaping it asks
 * CPdfFontSubsets for each run's face, notes there what the glyphs stand for, and marks text that
 * embedded outlines could not reproduce.
 */
#include "qtprint/CPdfGlyphRuns.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include "qtprint/CPdfFontSubsets.h"
#include "qtprint/CQtPrintDevice.h"

namespace {

// Styles Qt would imitate on a face that lacks them; the PDF could not
// repeat the imitation exactly.
bool Imitated(const QFont& font, const CPdfFontSubsets::Face& face)
{
    // A demi-bold or heavier request on a face not bold by design, so the extra weight would be
    // drawn on by Qt.
    if (font.weight() >= QFont::DemiBold && !face.bBold) return true;
    if (font.italic() && !face.bItalic) return true;
    // Face says nothing of stretch, so an explicit stretch counts as imitated whatever the face's
    // own design.
    return font.stretch() != QFont::AnyStretch && font.stretch() != QFont::Unstretched;
}

// What each glyph stands for: one character each when they pair up (no
// ligature), else the characters the face maps straight to a glyph.
void NoteTexts(CPdfFontSubsets& subsets, int face, const QList<quint32>& glyphs, const QRawFont& raw,
               const QString& text, bool paired)
{
    // When a ligature breaks the pairing, as in "office" with four glyphs for six characters, the
    // characters are looked up singly, and the ligature's own glyph gets no text from here.
    const QList<quint32> nominal = paired ? glyphs : raw.glyphIndexesForString(text);
    for (qsizetype i = 0; i < nominal.size() && i < text.size(); ++i)
        if (nominal[i] != 0) subsets.NoteText(face, nominal[i], std::u16string(1, text[i].unicode()));
}

} // namespace

CPdfGlyphRuns& CPdfGlyphRuns::Instance()
{
    static CPdfGlyphRuns runs;
    return runs;
}

CPdfGlyphRuns::Texts& CPdfGlyphRuns::TextsOf(const QFont& font)
{
    // The table sits behind a unique_ptr so that its address survives a rehash of m_fonts;
    // CPdfPrintDevice keeps pointers to these tables.
    std::unique_ptr<Texts>& texts = m_fonts[font.key()];
    if (!texts) texts = std::make_unique<Texts>();
    return *texts;
}

const CPdfGlyphRuns::Shaped& CPdfGlyphRuns::Shape(Texts& texts, const QFont& font, const QPaintDevice& device,
                                                  const std::string& text)
{
    const auto known = texts.find(text);
    if (known != texts.end()) return known->second;

    const QString string = CQtPrintDevice::ToQString(text);
    // One line, unwrapped, trailing blanks kept: what QPainter::drawText
    // shapes and draws.
    QTextLayout layout(string, font, const_cast<QPaintDevice*>(&device));
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) line.setPosition(QPointF(0, 0));
    layout.endLayout();

    Shaped shaped;
    CPdfFontSubsets& subsets = CPdfFontSubsets::Instance();
    const QList<QGlyphRun> glyphRuns = line.isValid() ? layout.glyphRuns() : QList<QGlyphRun>();
    size_t glyphCount = 0;
    for (const QGlyphRun& glyphRun : glyphRuns) glyphCount += static_cast<size_t>(glyphRun.glyphIndexes().size());
    for (const QGlyphRun& glyphRun : glyphRuns) {
        const QRawFont raw = glyphRun.rawFont();
        const QList<quint32> glyphs = glyphRun.glyphIndexes();
        const QList<QPointF> positions = glyphRun.positions();
        if (glyphs.isEmpty()) continue;
        if (shaped.runs.empty()) {
            shaped.underlinePosition = raw.underlinePosition();
            shaped.lineThickness = raw.lineThickness();
            shaped.ascent = raw.ascent();
            shaped.descent = raw.descent();
        }
        Run run;
        run.nFace = subsets.FaceOf(raw);
        // The test for kNoFace must come first, since GetFace would throw on it.
        if (run.nFace == CPdfFontSubsets::kNoFace || Imitated(font, subsets.GetFace(run.nFace)))
            shaped.bEmbeddable = false;
        run.size = raw.pixelSize();
        // Qt's positions count from the top of the layout; taking off the line's ascent makes them
        // relative to the baseline, so ordinary glyphs get 0.
        run.y = positions.first().y() - line.ascent();
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            // A glyph off the run's baseline starts a run of its own.
            if (positions[i].y() - line.ascent() != run.y) {
                // The copy keeps face and size for the next run. A split happens only after a
                // glyph was added, so no stored run is empty, and DrawText may take x.front().
                shaped.runs.push_back(run);
                run.glyphs.clear();
                run.x.clear();
                run.y = positions[i].y() - line.ascent();
            }
            run.glyphs.push_back(glyphs[i]);
            run.x.push_back(positions[i].x());
        }
        if (run.nFace != CPdfFontSubsets::kNoFace)
            NoteTexts(subsets, run.nFace, glyphs, raw, string,
                      glyphRuns.size() == 1 && glyphCount == static_cast<size_t>(string.size()));
        shaped.runs.push_back(std::move(run));
    }
    shaped.width = line.isValid() ? line.horizontalAdvance() : 0;
    return texts.emplace(text, std::move(shaped)).first->second;
}
