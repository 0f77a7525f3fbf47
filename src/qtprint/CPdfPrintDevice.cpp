/*
 * Turns drawing calls into PDF page streams and, at the end, into a whole file. DrawText and
 * DrawPicture append operators to the current page, while the glyphs used for each face and the
 * compressed images gather on the side. Finish then writes fonts, images and pages through
 * CPdfObjectWriter, all pages sharing one resource dictionary, so the names /F and /Im with their
 * numbers must agree between drawing and finishing. Text that cannot be embedded clears a flag for
 * the rest of the job; Finish does not look at it, so the caller has to ask Embeddable().
 */
#include "qtprint/CPdfPrintDevice.h"

#include <cmath>

#include "core/pictures/BmpReader.h"
#include "qtprint/CPdfFontSubsets.h"
#include "qtprint/CPdfObjectWriter.h"

namespace {

// At 300 units per inch this is 0.24 points.
constexpr double kPointsPerUnit = 72.0 / CQtPrintDevice::kUnitsPerInch;

// Writes a glyph number as the two-byte code that the Identity-H encoding expects, so 0x2A becomes
// 002A. Bits above the lower sixteen are dropped.
void AppendGlyph(std::string& out, unsigned glyph)
{
    static const char kHex[] = "0123456789ABCDEF";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(glyph >> shift) & 0xF];
}

std::string Ref(int id) { return std::to_string(id) + " 0 R"; }

// The advances of the glyphs, as runs of neighbours.
std::string WidthArray(const CPdfFontSubsets::Face& face, const std::set<unsigned>& glyphs)
{
    // Glyphs 3, 4 and 7 with widths 500, 600 and 250 give [3 [500 600] 7 [250]]: a gap in the
    // numbers closes one list and opens the next. This relies on the set being in ascending order.
    std::string out = "[";
    unsigned next = 0;
    bool open = false;
    for (unsigned g : glyphs) {
        if (!open || g != next) {
            if (open) out += "] ";
            out += std::to_string(g) + " [";
            open = true;
        } else {
            out += ' ';
        }
        // A glyph beyond the width table counts as 0, the same value DrawText assumes when it
        // works out its shifts.
        out += std::to_string(g < face.widths.size() ? face.widths[g] : 0);
        next = g + 1;
    }
    if (open) out += ']';
    return out + "]";
}

// What each glyph of the file stands for, so text can be copied and found.
std::string ToUnicode(const CPdfFontSubsets::Face& face, const std::set<unsigned>& glyphs)
{
    std::vector<std::pair<unsigned, const std::u16string*>> pairs;
    for (unsigned g : glyphs) {
        // Glyphs with no noted text are left out of the map; they still draw, but cannot be copied
        // as text.
        const auto text = face.text.find(g);
        if (text != face.text.end()) pairs.emplace_back(g, &text->second);
    }
    std::string out =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // A bfchar block may hold at most 100 entries, so 250 pairs make blocks of 100, 100 and 50.
    for (size_t start = 0; start < pairs.size(); start += 100) {
        const size_t end = std::min(pairs.size(), start + 100);
        out += std::to_string(end - start) + " beginbfchar\n";
        for (size_t i = start; i < end; ++i) {
            out += '<';
            AppendGlyph(out, pairs[i].first);
            out += "> <";
            CPdfObjectWriter::AppendUtf16Hex(out, *pairs[i].second);
            out += ">\n";
        }
        out += "endbfchar\n";
    }
    return out + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

// Type 0 font, its CID font, descriptor, font file and ToUnicode map.
bool WriteFont(CPdfObjectWriter& writer, int type0, int face, const std::set<unsigned>& glyphs)
{
    CPdfFontSubsets& subsets = CPdfFontSubsets::Instance();
    const CPdfFontSubsets::Subset subset = subsets.SubsetFor(face, glyphs);
    // By now type0 is reserved but not written, so the writer can no longer be finished; the
    // caller gives it up.
    if (!subset.deflated) return false;
    const CPdfFontSubsets::Face& f = subsets.GetFace(face);
    // A subset font carries its tag and a plus sign before the name, and the same name has to
    // appear in all three dictionaries.
    const std::string name = "/" + subset.strTag + "+" + f.strPostScriptName;
    const int cid = writer.Reserve(), descriptor = writer.Reserve(), file = writer.Reserve(), map = writer.Reserve();
    writer.Write(type0, "<</Type /Font /Subtype /Type0 /BaseFont " + name + " /Encoding /Identity-H /DescendantFonts [" +
                            Ref(cid) + "] /ToUnicode " + Ref(map) + ">>");
    // The subset keeps the face's glyph numbers, so the codes in the page text serve as CIDs and
    // glyph numbers alike, and the map between them is Identity.
    writer.Write(cid, "<</Type /Font /Subtype /CIDFontType2 /BaseFont " + name +
                          " /CIDSystemInfo <</Registry (Adobe) /Ordering (Identity) /Supplement 0>> /FontDescriptor " +
                          Ref(descriptor) + " /CIDToGIDMap /Identity /W " + WidthArray(f, glyphs) + ">>");
    // Flag 4 marks the font as symbolic: its glyphs are addressed by number and not through a
    // standard character set.
    std::string d = "<</Type /FontDescriptor /FontName " + name + " /Flags 4 /FontBBox [";
    for (int i = 0; i < 4; ++i) {
        if (i) d += ' ';
        CPdfObjectWriter::AppendNumber(d, f.bbox[i]);
    }
    d += "] /ItalicAngle 0 /Ascent ";
    CPdfObjectWriter::AppendNumber(d, f.ascent);
    d += " /Descent ";
    CPdfObjectWriter::AppendNumber(d, f.descent);
    // Face holds no capital height, so the ascent stands in for it.
    d += " /CapHeight ";
    CPdfObjectWriter::AppendNumber(d, f.ascent);
    d += " /StemV ";
    CPdfObjectWriter::AppendNumber(d, f.stemV);
    writer.Write(descriptor, d + " /FontFile2 " + Ref(file) + ">>");
    // The bytes come deflated from the cache; /Length1 is the font file's length before that.
    writer.WriteStream(file, "/Length1 " + std::to_string(subset.nLength), *subset.deflated, true);
    writer.WriteStream(map, "", ToUnicode(f, glyphs));
    return true;
}

} // namespace

// Only a reference to `measure` is kept, so that device must outlive this object; the layout is
// copied.
CPdfPrintDevice::CPdfPrintDevice(QPaintDevice& measure, const QPageLayout& layout)
    : m_device(measure), m_measure(measure), m_layout(layout)
{
}

void CPdfPrintDevice::NewPage()
{
    // Device units from the printable area's corner, y downwards, as Qt's
    // engine maps its pages.
    const QRect paint = m_layout.paintRectPixels(CQtPrintDevice::kUnitsPerInch);
    // This q stays open while the page is drawn, and Finish appends the matching Q.
    std::string page = "q ";
    CPdfObjectWriter::AppendNumber(page, kPointsPerUnit);
    page += " 0 0 ";
    CPdfObjectWriter::AppendNumber(page, -kPointsPerUnit);
    page += ' ';
    CPdfObjectWriter::AppendNumber(page, paint.left() * kPointsPerUnit);
    page += ' ';
    // PDF counts upwards from the bottom of the paper. With a height of 842 points, a top margin
    // of 100 units and 0.24 points per unit, the origin lies at 842 - 24 = 818.
    CPdfObjectWriter::AppendNumber(page, m_layout.fullRectPoints().height() - paint.top() * kPointsPerUnit);
    page += " cm\n";
    m_pages.push_back(std::move(page));
}

// The reference is good only until the next NewPage, which may move the strings.
std::string& CPdfPrintDevice::Page()
{
    if (m_pages.empty()) NewPage();
    return m_pages.back();
}

bool CPdfPrintDevice::DrawText(int x, int y, const QdLogFont& font, const std::string& text)
{
    CPdfGlyphRuns& glyphRuns = CPdfGlyphRuns::Instance();
    const QFont& qfont = m_measure.QtFont(font);
    CPdfGlyphRuns::Texts* texts = nullptr;
    // A linear search with QdLogFont's own comparison; it avoids building the QFont key for each
    // piece of text. The pointers stay good because the cache holds its tables behind unique_ptr.
    for (auto& known : m_texts)
        if (known.first == font) texts = known.second;
    if (!texts) {
        texts = &glyphRuns.TextsOf(qfont);
        m_texts.emplace_back(font, texts);
    }
    const CPdfGlyphRuns::Shaped& shaped = glyphRuns.Shape(*texts, qfont, m_device, text);
    if (!shaped.bEmbeddable) m_bEmbeddable = false;
    // Must come before the loop: a run without a face would make GetFace throw. Once the flag is
    // down no more text is written, as the caller is to print through Qt's engine.
    if (shaped.runs.empty() || !m_bEmbeddable) return true;

    // Qt draws on the baseline, an ascent below the item's top edge.
    const double baseline = y + m_measure.Ascent(font);
    const CPdfFontSubsets& subsets = CPdfFontSubsets::Instance();
    std::string& out = Page();
    out += "BT\n";
    for (const CPdfGlyphRuns::Run& run : shaped.runs) {
        const std::vector<int>& widths = subsets.GetFace(run.nFace).widths;
        // Finish subsets each face to the glyphs collected here, so a glyph drawn without being
        // noted could be missing from the file.
        m_glyphs[run.nFace].insert(run.glyphs.begin(), run.glyphs.end());
        out += "/F" + std::to_string(run.nFace) + ' ';
        CPdfObjectWriter::AppendNumber(out, run.size);
        // The page matrix turns y downwards; the -1 turns the glyphs upright again. Tm sets an
        // absolute position, so a run does not depend on where the last one ended.
        out += " Tf 1 0 0 -1 ";
        CPdfObjectWriter::AppendNumber(out, x + run.x.front());
        out += ' ';
        CPdfObjectWriter::AppendNumber(out, baseline + run.y);
        out += " Tm [<";
        for (size_t i = 0; i < run.glyphs.size(); ++i) {
            AppendGlyph(out, run.glyphs[i]);
            if (i + 1 == run.glyphs.size()) break;
            // The next glyph where Qt put it, not where the width would.
            const double width = run.glyphs[i] < widths.size() ? widths[run.glyphs[i]] : 0;
            // TJ subtracts its number, in thousandths of the font size, from the pen's advance.
            // With width 500, size 50 and the next glyph 26 pixels on, the shift is 500 - 520 =
            // -20, which moves the pen 20 further right.
            const double shift = width - (run.x[i + 1] - run.x[i]) * 1000 / run.size;
            // Anything smaller would be rounded to 0 by AppendNumber, so the glyphs can stay in
            // one string.
            if (std::abs(shift) >= 0.00005) {
                out += '>';
                CPdfObjectWriter::AppendNumber(out, shift);
                out += '<';
            }
        }
        out += ">] TJ\n";
    }
    out += "ET\n";

    // Underline and strike-out as QPainter decorates text: from the whole
    // pixels left of each end, the underline a half below the rounded-up
    // underline position (kept inside the descent), strike-out a third of
    // the ascent above the baseline, both as thick as the face says.
    if (qfont.underline() || qfont.strikeOut()) {
        const double x1 = std::floor(x), x2 = std::floor(x + shaped.width);
        if (qfont.underline()) {
            // A position of 3.2 gives 4 + 0.5 = 4.5; with a descent of 4 the limit of 3.5 applies
            // instead.
            double offset = std::ceil(shaped.underlinePosition) + 0.5;
            if (shaped.underlinePosition <= shaped.descent) offset = std::min(offset, shaped.descent - 0.5);
            DrawLine(x1, x2, baseline + offset, shaped.lineThickness);
        }
        if (qfont.strikeOut()) DrawLine(x1, x2, baseline - shaped.ascent / 3, shaped.lineThickness);
    }
    return true;
}

void CPdfPrintDevice::DrawLine(double x1, double x2, double y, double thickness)
{
    // q and Q keep the line width and cap style from leaking into later drawing. Cap style 0 ends
    // the stroke exactly at x1 and x2.
    std::string& out = Page();
    out += "q ";
    CPdfObjectWriter::AppendNumber(out, thickness);
    out += " w 0 J ";
    CPdfObjectWriter::AppendNumber(out, x1);
    out += ' ';
    CPdfObjectWriter::AppendNumber(out, y);
    out += " m ";
    CPdfObjectWriter::AppendNumber(out, x2);
    out += ' ';
    CPdfObjectWriter::AppendNumber(out, y);
    out += " l S Q\n";
}

bool CPdfPrintDevice::DrawPicture(int x, int y, const std::string&, const CBmpImage* picture, int width, int height)
{
    // Nothing to draw is not an error, so the call still reports success.
    if (!picture || width <= 0 || height <= 0) return true;
    // 0xAARRGGBB pixels, top row first as PDF images go; a mask only when
    // some pixel is not opaque (Qt draws those over the page).
    const size_t count = picture->pixels.size();
    // Colour and alpha are split because PDF keeps transparency in a separate grey image, the soft
    // mask.
    std::string rgb(count * 3, '\0'), alpha(count, '\0');
    bool opaque = true;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t p = picture->pixels[i];
        rgb[3 * i] = static_cast<char>(p >> 16 & 0xFF);
        rgb[3 * i + 1] = static_cast<char>(p >> 8 & 0xFF);
        rgb[3 * i + 2] = static_cast<char>(p & 0xFF);
        alpha[i] = static_cast<char>(p >> 24);
        opaque = opaque && (p >> 24) == 0xFF;
    }
    // Compressed at once, so that only the packed bytes are held until Finish, which passes them
    // on as already deflated.
    m_images.push_back({picture->Width(), picture->Height(), CPdfObjectWriter::Deflate(rgb),
                        opaque ? std::string() : CPdfObjectWriter::Deflate(alpha)});
    // The unit square stretched onto the rectangle, its bottom row at the
    // rectangle's lower edge.
    std::string& out = Page();
    // The image's name is its index in m_images, so it must be stored before this line. Drawn at y
    // = 100 with height 40, the bottom row lands at 140 and the top row at 100, since the negative
    // height undoes the page's downward y.
    out += "q " + std::to_string(width) + " 0 0 " + std::to_string(-height) + ' ' + std::to_string(x) + ' ' +
           std::to_string(y + height) + " cm /Im" + std::to_string(m_images.size() - 1) + " Do Q\n";
    return true;
}

// Assembles the file from what the pages gathered. It empties the page streams as it goes, so it
// can be called only once for a job.
std::string CPdfPrintDevice::Finish(const QString& title)
{
    if (m_pages.empty()) NewPage(); // a PDF has at least one page
    CPdfObjectWriter writer;
    // Reserved first because the pages refer to their parent and resources before either could be
    // complete.
    const int catalog = writer.Reserve(), pages = writer.Reserve(), info = writer.Reserve();
    const int resources = writer.Reserve();

    std::string fonts;
    for (const auto& [face, glyphs] : m_glyphs) {
        const int type0 = writer.Reserve();
        // An empty result tells the caller that a font could not be subset.
        if (!WriteFont(writer, type0, face, glyphs)) return {};
        fonts += "/F" + std::to_string(face) + ' ' + Ref(type0) + ' ';
    }
    std::string images;
    for (size_t i = 0; i < m_images.size(); ++i) {
        const Image& image = m_images[i];
        const std::string size = "/Width " + std::to_string(image.nWidth) + " /Height " + std::to_string(image.nHeight) +
                                 " /BitsPerComponent 8";
        const int id = writer.Reserve();
        std::string dict = "/Type /XObject /Subtype /Image " + size + " /ColorSpace /DeviceRGB";
        // An empty alpha string means an opaque picture, which needs no mask object.
        if (!image.alpha.empty()) {
            const int mask = writer.Reserve();
            writer.WriteStream(mask, "/Type /XObject /Subtype /Image " + size + " /ColorSpace /DeviceGray", image.alpha,
                               true);
            dict += " /SMask " + Ref(mask);
        }
        writer.WriteStream(id, dict, image.rgb, true);
        images += "/Im" + std::to_string(i) + ' ' + Ref(id) + ' ';
    }
    writer.Write(resources, "<</Font <<" + fonts + ">> /XObject <<" + images + ">>>>");

    const QRect paper = m_layout.fullRectPoints();
    // The same full rectangle gives NewPage its height, so the box and the page matrix agree.
    const std::string mediaBox = "[0 0 " + std::to_string(paper.width()) + ' ' + std::to_string(paper.height()) + "]";
    std::string kids;
    for (std::string& content : m_pages) {
        const int page = writer.Reserve(), stream = writer.Reserve();
        writer.Write(page, "<</Type /Page /Parent " + Ref(pages) + " /MediaBox " + mediaBox + " /Resources " +
                               Ref(resources) + " /Contents " + Ref(stream) + ">>");
        // Closes the q that NewPage opened.
        content += "Q\n";
        writer.WriteStream(stream, "", content);
        // Frees each page's text once it is in the file, so that long jobs do not hold both copies
        // of everything.
        content = std::string();
        kids += Ref(page) + ' ';
    }
    // Written after the loop, when the list of kids is complete.
    writer.Write(pages, "<</Type /Pages /Kids [" + kids + "] /Count " + std::to_string(m_pages.size()) + ">>");
    writer.Write(catalog, "<</Type /Catalog /Pages " + Ref(pages) + ">>");
    writer.Write(info, "<</Title " + CPdfObjectWriter::TextString(title.toStdU16String()) +
                           " /Creator (Quindale) /Producer (Quindale)>>");
    return writer.Finish(catalog, info);
}
