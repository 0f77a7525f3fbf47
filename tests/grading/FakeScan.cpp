/*
 * Turns a laid-out answer sheet into a synthetic grey scan and stores such scans as files. Parsed
 * marks are drawn on the page in points, the finished paper is laid turned and shifted on a larger
 * glass, and shading, noise and an optional JPEG round trip follow pixel by pixel. One generator,
 * seeded from the options, is passed by reference through the drawing helpers and then fills the
 * noise table, so an added or reordered draw changes everything random after it. The file writers
 * take finished images and know nothing of the sheet.
 */
#include "FakeScan.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include "core/common/CSafeFileWriter.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kScanMargin = 10; // mm of glass beyond each edge of the paper
constexpr int kGlassGrey = 225;

struct Spot {
    // Centre and radius in points, 72 to the inch, as the layout gives them.
    double x, y, r;
};

// The bubble a mark names on the page; false when the page has none.
bool FindBubble(const SheetPage& page, int section, int question, const std::string& label, Spot& spot)
{
    // Section 0 stands for the student number grid: `question` is then the digit's position from 0
    // and `label` the digit itself. It returns here, so it can't match an answer row.
    if (section == 0) {
        for (const SheetIdBubble& b : page.id)
            if (b.nDigit == question && std::to_string(b.nValue) == label) return spot = {b.x, b.y, b.r}, true;
        return false;
    }
    // Answer bubbles are searched before score bubbles, so a label found in both goes to the
    // answer.
    for (const SheetBubble& b : page.bubbles)
        if (b.nSection == section && b.nQuestion == question && b.answer == label) return spot = {b.x, b.y, b.r}, true;
    for (const SheetScore& b : page.scores)
        if (b.nSection == section && b.nQuestion == question && std::to_string(b.nPoints) == label)
            return spot = {b.x, b.y, b.r}, true;
    return false;
}

// Tells a mark that belongs to another page, which is fine, from one that fits nowhere on the
// sheet.
bool OnAnyPage(const SheetPrintJob& sheet, int section, int question, const std::string& label)
{
    Spot spot{};
    for (const SheetPage& page : sheet.layout.Pages())
        if (FindBubble(page, section, question, label, spot)) return true;
    return false;
}

// The bubbles of a row on the page.
std::vector<Spot> RowSpots(const SheetPage& page, int section, int question)
{
    // Stays empty when the row is on another page; the caller has to check, since DrawLine reads
    // the first element.
    std::vector<Spot> spots;
    for (const SheetBubble& b : page.bubbles)
        if (b.nSection == section && b.nQuestion == question) spots.push_back({b.x, b.y, b.r});
    for (const SheetScore& b : page.scores)
        if (b.nSection == section && b.nQuestion == question) spots.push_back({b.x, b.y, b.r});
    return spots;
}

double Uniform(std::mt19937& rng, double from, double to) { return std::uniform_real_distribution<double>(from, to)(rng); }

// A hand-made round shape: its radius wanders between `small` and `large`.
QPolygonF Blob(QPointF centre, double small, double large, std::mt19937& rng)
{
    // The phases turn the two waves at random. Both make whole turns around the circle, 2 and 3,
    // so the outline closes without a step.
    const double p2 = Uniform(rng, 0, 2 * kPi), p3 = Uniform(rng, 0, 2 * kPi);
    QPolygonF shape;
    for (int i = 0; i < 36; ++i) {
        const double a = 2 * kPi * i / 36;
        // The waves alone stay within 0 to 1 (0.5 ± 0.3 ± 0.2). The jitter added below can leave
        // that range by 0.1, hence the clamp, which keeps the radius between `small` and `large`.
        const double wobble = 0.5 + 0.3 * std::sin(2 * a + p2) + 0.2 * std::sin(3 * a + p3);
        const double radius = small + (large - small) * std::clamp(wobble + Uniform(rng, -0.1, 0.1), 0.0, 1.0);
        shape << centre + QPointF(radius * std::cos(a), radius * std::sin(a));
    }
    return shape;
}

void Fill(QPainter& painter, const QPolygonF& shape, int grey)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(grey, grey, grey));
    painter.drawPolygon(shape);
}

// Sizes are multiples of the bubble's radius, so marks fit any layout. Each kind sets its own pen
// or goes through Fill, which leaves the painter without one.
void DrawMark(QPainter& painter, FakeMarkKind kind, const Spot& s, std::mt19937& rng)
{
    const QPointF c(s.x, s.y);
    switch (kind) {
    case FakeMarkKind::Fill:
        Fill(painter, Blob(c, 1.0 * s.r, 1.18 * s.r, rng), static_cast<int>(Uniform(rng, 15, 45)));
        break;
    case FakeMarkKind::Pencil: {
        const QPolygonF shape = Blob(c, 0.97 * s.r, 1.12 * s.r, rng);
        Fill(painter, shape, static_cast<int>(Uniform(rng, 85, 105)));
        // Graphite's grain: strokes lighter and darker than the fill.
        painter.setClipRegion(QRegion(shape.toPolygon()));
        // Strokes start anywhere in the square around the bubble and may run out of it; the clip
        // set above cuts them to the blob. Their greys, 60 to 139, spread to both sides of the
        // fill's 85 to 104.
        for (int i = 0; i < 40; ++i) {
            const int grey = static_cast<int>(Uniform(rng, 60, 140));
            painter.setPen(QPen(QColor(grey, grey, grey), 0.5));
            const QPointF a = c + QPointF(Uniform(rng, -s.r, s.r), Uniform(rng, -s.r, s.r));
            painter.drawLine(a, a + QPointF(Uniform(rng, -0.6, 0.6) * s.r, Uniform(rng, -0.3, 0.3) * s.r));
        }
        // Without this, later marks and lines would be cut to this blob.
        painter.setClipping(false);
        break;
    }
    // Light greys (188 to 199) and erased ones (208 to 215) don't overlap, so a faint mark is
    // always drawn darker than a smudge.
    case FakeMarkKind::Light:
        Fill(painter, Blob(c, 0.97 * s.r, 1.15 * s.r, rng), static_cast<int>(Uniform(rng, 188, 200)));
        break;
    case FakeMarkKind::Half: {
        // The direction is random. With the centre moved out by 0.95 r and a radius of 0.8 to 0.9
        // r, the blob stops 0.05 to 0.15 r short of the bubble's centre.
        const double a = Uniform(rng, 0, 2 * kPi);
        Fill(painter, Blob(c + 0.95 * s.r * QPointF(std::cos(a), std::sin(a)), 0.8 * s.r, 0.9 * s.r, rng),
             static_cast<int>(Uniform(rng, 20, 45)));
        break;
    }
    case FakeMarkKind::Erased:
        Fill(painter, Blob(c, 1.0 * s.r, 1.25 * s.r, rng), static_cast<int>(Uniform(rng, 208, 216)));
        break;
    case FakeMarkKind::Cross: {
        painter.setPen(QPen(QColor(35, 35, 35), 1.2, Qt::SolidLine, Qt::RoundCap));
        // The arms end 0.85 r away on both axes, about 1.2 r from the centre, so they stick out of
        // the bubble.
        const double d = 0.85 * s.r;
        painter.drawLine(c + QPointF(-d, -d), c + QPointF(d, d));
        painter.drawLine(c + QPointF(-d, d), c + QPointF(d, -d));
        break;
    }
    }
}

// `row` must not be empty. Height and radius come from its first bubble, so the row is taken as
// level; each end then moves up or down by up to 0.3 r, which slants the line a little.
void DrawLine(QPainter& painter, const std::vector<Spot>& row, std::mt19937& rng)
{
    double left = row.front().x, right = left, y = row.front().y;
    for (const Spot& s : row) left = std::min(left, s.x), right = std::max(right, s.x);
    const double r = row.front().r;
    painter.setPen(QPen(QColor(40, 40, 40), 1.1, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(left - 1.5 * r, y + Uniform(rng, -0.3, 0.3) * r),
                     QPointF(right + 1.5 * r, y + Uniform(rng, -0.3, 0.3) * r));
}

FakeMarkKind KindOf(const std::string& name, bool& ok)
{
    static const struct {
        const char* name;
        FakeMarkKind kind;
    } kKinds[] = {{"fill", FakeMarkKind::Fill},     {"pencil", FakeMarkKind::Pencil}, {"light", FakeMarkKind::Light},
                  {"half", FakeMarkKind::Half},     {"erased", FakeMarkKind::Erased}, {"x", FakeMarkKind::Cross}};
    for (const auto& k : kKinds)
        if (name == k.name) return ok = true, k.kind;
    // The kind returned with `ok` false is a filler and must not be used.
    ok = false;
    return FakeMarkKind::Fill;
}

// Empty parts are kept: "A++B" gives "A", "" and "B", and an empty text gives one empty part.
// ParseFakeAnswers relies on this to notice a missing mark.
std::vector<std::string> Split(const std::string& text, char by)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at; (at = text.find(by, start)) != std::string::npos; start = at + 1) parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

bool ParseInt(const std::string& text, int& value)
{
    // Digits alone, six at most, so std::stoi can neither throw nor overflow; signs and blanks are
    // refused. `value` is left as it was on failure.
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    value = std::stoi(text);
    return true;
}

QByteArray Jpeg(const QImage& image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", quality);
    return bytes;
}

// A PDF whose pages are grey JPEG pictures and nothing else, as a scanner's
// document feeder writes it.
std::string JpegPagesPdf(const std::vector<QImage>& pages, int dpi, int quality)
{
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    // Numbers objects by the order of the calls and notes each one's byte offset before writing
    // it, for the xref table. The body must end with a newline, and its /Length counts the stream
    // without the newline added before "endstream".
    const auto object = [&](const std::string& body, const QByteArray& stream = {}) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(offsets.size()) + " 0 obj\n" + body;
        if (!stream.isEmpty()) pdf += "stream\n" + stream.toStdString() + "\nendstream\n";
        pdf += "endobj\n";
    };
    std::string kids;
    // Objects 1 and 2 are the catalog and the page tree; page i then takes 3 + 3i for itself, 4 +
    // 3i for its drawing and 5 + 3i for its picture. The second page is thus 6, 7 and 8. The calls
    // below must keep this order.
    for (size_t i = 0; i < pages.size(); ++i) kids += std::to_string(3 + 3 * i) + " 0 R ";
    object("<< /Type /Catalog /Pages 2 0 R >>\n");
    object("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>\n");
    for (size_t i = 0; i < pages.size(); ++i) {
        const QImage& page = pages[i];
        // Pixels to points: 1700 pixels at 200 dpi give 612.
        const std::string w = std::to_string(page.width() * 72.0 / dpi), h = std::to_string(page.height() * 72.0 / dpi);
        const std::string image = std::to_string(5 + 3 * i);
        object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + w + " " + h + "] /Resources << /XObject << /Im0 " +
               image + " 0 R >> >> /Contents " + std::to_string(4 + 3 * i) + " 0 R >>\n");
        // A PDF image fills a unit square; the matrix stretches it over the whole page.
        const QByteArray draw = QByteArray::fromStdString("q " + w + " 0 0 " + h + " 0 0 cm /Im0 Do Q");
        object("<< /Length " + std::to_string(draw.size()) + " >>\n", draw);
        // One grey channel, to agree with /DeviceGray and 8 bits in the image's dictionary.
        const QByteArray jpeg = Jpeg(page.convertToFormat(QImage::Format_Grayscale8), quality);
        object("<< /Type /XObject /Subtype /Image /Width " + std::to_string(page.width()) + " /Height " +
                   std::to_string(page.height()) + " /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /DCTDecode" +
                   " /Length " + std::to_string(jpeg.size()) + " >>\n",
               jpeg);
    }
    // Taken before the table is appended, because startxref must point at its first byte.
    const size_t xref = pdf.size();
    // Entry 0 heads the list of free objects, so the table has one entry more than there are
    // objects.
    pdf += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char line[32];
        // Each entry must be exactly 20 bytes, the space before the newline included, since
        // readers find entries by multiplying.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    pdf += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

} // namespace

// In "3:2=A+x:C" the row is section 3, question 2; "A" becomes a filled bubble and "x:C" a cross
// on C. Entries read before a failing one stay in `answers`.
bool ParseFakeAnswers(const std::string& text, FakeAnswers& answers, std::string& error)
{
    for (const std::string& item : Split(text, ',')) {
        if (item.empty()) continue;
        // The first colon has to come before the equals sign: the one in "2:1=light:C" after it
        // belongs to the mark, and "1=x:C" is refused.
        const size_t colon = item.find(':'), equals = item.find('=');
        FakeRow row;
        if (colon == std::string::npos || equals == std::string::npos || colon > equals ||
            !ParseInt(item.substr(0, colon), row.nSection) ||
            !ParseInt(item.substr(colon + 1, equals - colon - 1), row.nQuestion))
            return error = "\"" + item + "\" is not SECTION:QUESTION=MARK", false;
        for (const std::string& mark : Split(item.substr(equals + 1), '+')) {
            if (mark == "line") {
                answers.lines.push_back(row);
                continue;
            }
            const size_t kindEnd = mark.find(':');
            // Without a colon the whole mark is the label and the bubble is filled, so a bare
            // "light" looks for a bubble of that name.
            FakeMark fake{FakeMarkKind::Fill, row.nSection, row.nQuestion, mark};
            if (kindEnd != std::string::npos) {
                bool ok = false;
                fake.kind = KindOf(mark.substr(0, kindEnd), ok);
                fake.label = mark.substr(kindEnd + 1);
                if (!ok) return error = "\"" + mark + "\": unknown kind of mark", false;
            }
            // Catches "1:1=", "1:1=A++B" and "1:1=light:".
            if (fake.label.empty()) return error = "\"" + item + "\" names no bubble", false;
            answers.marks.push_back(fake);
        }
    }
    return true;
}

FakePose RandomPose(unsigned seed)
{
    // A generator of its own, so the pose doesn't depend on how many marks are drawn. The order of
    // the four draws is part of what a seed means.
    std::mt19937 rng(seed);
    FakePose pose;
    pose.dDegrees = Uniform(rng, -3, 3);
    pose.dScale = Uniform(rng, 0.97, 1.03);
    pose.dShiftX = Uniform(rng, -5, 5);
    pose.dShiftY = Uniform(rng, -5, 5);
    return pose;
}

// `scan` is set at the very end and keeps its old value on failure. A page index out of range
// throws from at() instead of returning false.
bool MakeFakeScan(const SheetPrintJob& sheet, int pageIndex, const FakeAnswers& answers,
                  const FakeScanOptions& options, QImage& scan, std::string& error)
{
    const SheetPage& page = sheet.layout.Pages().at(static_cast<size_t>(pageIndex));
    std::mt19937 rng(options.nSeed);
    const double dpm = options.nDpi / 0.0254;
    const QSize size(static_cast<int>(std::lround(sheet.layout.PageWidth() * options.nDpi / 72.0)),
                     static_cast<int>(std::lround(sheet.layout.PageHeight() * options.nDpi / 72.0)));
    QImage paper(size, QImage::Format_RGB32);
    // Set before painting, because QPainter takes the resolution from the image, for instance for
    // fonts sized in points.
    paper.setDotsPerMeterX(static_cast<int>(std::lround(dpm)));
    paper.setDotsPerMeterY(static_cast<int>(std::lround(dpm)));
    paper.fill(Qt::white);
    {
        // The block ends the painter before `paper` is itself drawn onto the glass.
        QPainter painter(&paper);
        CSheetPainter::DrawPage(painter, sheet, pageIndex);
        painter.setRenderHint(QPainter::Antialiasing);
        // From here on coordinates are points: x = 72 lands on pixel 200 at 200 dpi.
        painter.scale(options.nDpi / 72.0, options.nDpi / 72.0);
        Spot spot{};
        // Every digit must be found on this very page, unlike the marks below; an empty number
        // draws nothing.
        for (size_t d = 0; d < answers.strStudent.size(); ++d)
            if (FindBubble(page, 0, static_cast<int>(d), answers.strStudent.substr(d, 1), spot))
                DrawMark(painter, FakeMarkKind::Fill, spot, rng);
            else
                return error = "the sheet has no student number digit " + std::to_string(d + 1) + " of " +
                               answers.strStudent.substr(d, 1), false;
        // A mark for another page is skipped in silence, so the same answers can be given for each
        // page in turn.
        for (const FakeMark& m : answers.marks) {
            if (FindBubble(page, m.nSection, m.nQuestion, m.label, spot)) DrawMark(painter, m.kind, spot, rng);
            else if (!OnAnyPage(sheet, m.nSection, m.nQuestion, m.label))
                return error = "the sheet has no bubble " + m.label + " in question " + std::to_string(m.nSection) +
                               ":" + std::to_string(m.nQuestion), false;
        }
        // A row that isn't on this page is passed over, without a check that the sheet has it.
        for (const FakeRow& row : answers.lines) {
            const std::vector<Spot> spots = RowSpots(page, row.nSection, row.nQuestion);
            if (!spots.empty()) DrawLine(painter, spots, rng);
        }
    }

    // On the scanner, whose glass is larger than the paper: turned about
    // the page's centre, scaled, shifted.
    const double mm = options.nDpi / 25.4;
    // At 200 dpi, 10 mm are 79 pixels on each side.
    const int margin = static_cast<int>(std::lround(kScanMargin * mm));
    QImage placed(size + QSize(2 * margin, 2 * margin), QImage::Format_RGB32);
    placed.fill(QColor(kGlassGrey, kGlassGrey, kGlassGrey));
    {
        QPainter painter(&placed);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The paper goes through these steps from the last to the first: its centre to the origin,
        // scaled, turned, then moved to the glass's centre plus the shift. The shift therefore
        // stays in true millimetres along the glass's axes.
        painter.translate(placed.width() / 2.0 + options.pose.dShiftX * mm,
                          placed.height() / 2.0 + options.pose.dShiftY * mm);
        painter.rotate(options.pose.dDegrees);
        painter.scale(options.pose.dScale, options.pose.dScale);
        painter.translate(-size.width() / 2.0, -size.height() / 2.0);
        painter.drawImage(0, 0, paper);
    }
    QImage grey = placed.convertToFormat(QImage::Format_Grayscale8);
    // Light falling off towards one corner, and the sensor's noise.
    // Normal samples drawn once, picked by a cheap generator: a page has
    // millions of pixels.
    std::normal_distribution<double> normal(0, options.nNoise);
    // The size must stay a power of two, as `pick & 4095` below selects the entry.
    std::vector<double> noise(4096);
    for (double& n : noise) n = options.nNoise > 0 ? normal(rng) : 0;
    // The + 1 keeps seed 0 from starting the shift-and-xor steps at 0, where they would stay.
    uint32_t pick = options.nSeed * 2654435761u + 1;
    for (int y = 0; y < grey.height(); ++y) {
        uchar* row = grey.scanLine(y);
        for (int x = 0; x < grey.width(); ++x) {
            pick ^= pick << 13, pick ^= pick >> 17, pick ^= pick << 5;
            // Full light at the top left, 1 - dShade at the bottom right: with 0.12, white falls
            // from 255 to about 224.
            const double light = 1 - options.dShade * (double(x) / grey.width() + double(y) / grey.height()) / 2;
            const double v = row[x] * light + noise[pick & 4095];
            // Clamped before the cast, since 260 would otherwise wrap round to 4, a black speck on
            // white.
            row[x] = static_cast<uchar>(std::clamp(static_cast<int>(v + 0.5), 0, 255));
        }
    }
    if (options.nJpegQuality > 0) {
        grey = QImage::fromData(Jpeg(grey, options.nJpegQuality), "JPG").convertToFormat(QImage::Format_Grayscale8);
    }
    // Set again on the final image, as `placed` was created without the paper's resolution.
    grey.setDotsPerMeterX(static_cast<int>(std::lround(dpm)));
    grey.setDotsPerMeterY(static_cast<int>(std::lround(dpm)));
    scan = grey;
    return true;
}

bool WritesJpeg(const std::string& output)
{
    // Judged by the ending alone, in any case; it has to agree with the formats WriteFakeScans
    // gives `jpegQuality` to.
    const QString suffix = QFileInfo(QString::fromStdString(output)).suffix().toLower();
    return suffix == "pdf" || suffix == "jpg" || suffix == "jpeg";
}

bool WriteFakeScans(const std::vector<QImage>& pages, int dpi, int jpegQuality, const std::string& output,
                    std::vector<std::string>& written, std::string& error)
{
    if (pages.empty()) return error = "no pages to write", false;
    const QFileInfo info(QString::fromStdString(output));
    const QString suffix = info.suffix().toLower();
    if (suffix == "pdf") {
        std::string why;
        if (!CSafeFileWriter::Write(output, JpegPagesPdf(pages, dpi, jpegQuality), &why)) return error = why, false;
        written.push_back(output);
        return true;
    }
    if (suffix != "png" && suffix != "jpg" && suffix != "jpeg" && suffix != "tif" && suffix != "tiff")
        return error = "the output must end in .pdf, .png, .jpg or .tif", false;
    const QString stem = info.path() + "/" + info.completeBaseName();
    // `written` grows file by file, so after a failure it names the pictures already saved.
    for (size_t i = 0; i < pages.size(); ++i) {
        char number[32];
        std::snprintf(number, sizeof number, "-%03zu.", i + 1);
        // Just the last ending is split off and its case is kept: "a.b.PNG" gives "a.b-001.PNG".
        const QString path = stem + number + info.suffix();
        // With no format named, Qt chooses it from the ending; -1 asks for its default quality.
        if (!pages[i].save(path, nullptr, suffix.startsWith("jp") ? jpegQuality : -1)) return error = "unable to write " + path.toStdString(), false;
        written.push_back(path.toStdString());
    }
    return true;
}
