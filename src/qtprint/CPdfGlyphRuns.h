#pragma once
#include <QFont>
#include <QString>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class QPaintDevice;

// The glyphs of a piece of text as Qt's own shaping places them, found
// once per process for every (font, text): a test repeats its words across
// pages, versions and keys, and shaping costs far more than finding again.
class CPdfGlyphRuns {
public:
    // Glyphs of one face at one size, on one baseline.
    struct Run {
        int nFace = -1; // in CPdfFontSubsets
        double size = 0; // pixels
        double y = 0;    // from the baseline
        std::vector<unsigned> glyphs;
        std::vector<double> x; // from the text's origin
    };
    struct Shaped {
        std::vector<Run> runs;
        double width = 0; // the advance of the whole text, as decorations take it
        // The first face's lines, as QPainter decorates text with them.
        double underlinePosition = 0, lineThickness = 0, ascent = 0, descent = 0;
        // False when a face has no outlines to embed, or Qt would make bold,
        // italic or a stretch the face does not have: such text only Qt's
        // engine draws as it draws on paper.
        bool bEmbeddable = true;
    };
    // The texts of one font.
    using Texts = std::unordered_map<std::string, Shaped>;

    // The process's one cache; used where Qt's fonts are (its GUI thread).
    static CPdfGlyphRuns& Instance();

    // The table of `font` (sized in pixels), made on first use.
    Texts& TextsOf(const QFont& font);
    // Windows-1252 `text` in `font`, as QPainter draws it on `device`.
    const Shaped& Shape(Texts& texts, const QFont& font, const QPaintDevice& device, const std::string& text);

private:
    std::unordered_map<QString, std::unique_ptr<Texts>> m_fonts;
};
