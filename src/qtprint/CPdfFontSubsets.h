#pragma once
#include <QByteArray>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class QRawFont;

// The font files Qt draws with, for PDF files: each face read once per
// process from the tables Qt's own font engine holds, and subset with
// HarfBuzz keeping the glyph numbers, so that a page's glyphs need no
// renumbering. A subset is made again only when a file needs a glyph the
// last one lacks; until then every file embeds the same bytes.
class CPdfFontSubsets {
public:
    static constexpr int kNoFace = -1;

    // What a PDF font descriptor says of a face, in 1/1000 em as Qt's
    // engine writes it.
    struct Face {
        std::string strPostScriptName;
        int nUnitsPerEm = 1000;
        double ascent = 0, descent = 0, stemV = 0;
        double bbox[4] = {0, 0, 0, 0};
        std::vector<int> widths;            // advance of every glyph, rounded to 1/1000 em
        std::map<unsigned, std::u16string> text; // what a glyph stands for
        QByteArray sfnt;                    // the tables as one font file
        bool bBold = false, bItalic = false; // the face's own design
    };
    struct Subset {
        std::string strTag; // six letters naming this subset
        std::shared_ptr<const std::string> deflated;
        size_t nLength = 0; // of the font file before deflating
    };

    // The process's one cache; used where Qt's fonts are (its GUI thread).
    static CPdfFontSubsets& Instance();

    // The face a glyph run of Qt was drawn with; kNoFace when it has no
    // TrueType outlines to embed.
    int FaceOf(const QRawFont& font);
    const Face& GetFace(int face) const { return *m_faces.at(static_cast<size_t>(face)); }
    // Notes the text a glyph draws, for the ToUnicode map.
    void NoteText(int face, unsigned glyph, const std::u16string& text);
    // A subset holding at least `glyphs`; empty bytes when HarfBuzz failed.
    Subset SubsetFor(int face, const std::set<unsigned>& glyphs);

private:
    std::vector<std::unique_ptr<Face>> m_faces;
    std::vector<std::set<unsigned>> m_covered;
    std::vector<Subset> m_subsets;
    std::map<std::string, int> m_byKey;
};
