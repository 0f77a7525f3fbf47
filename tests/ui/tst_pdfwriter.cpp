// The program's own PDF writer against Qt's PDF engine: the sample test and
// a test of every question type and style printed through both, read back
// with poppler's and qpdf's tools: every word, rule and picture in the same
// place, the same fonts embedded as subsets, clean files, the same text.
#include "SheetTestFiles.h"

#include "core/testindex/CQdIdxDoc.h"
#include "qtprint/CPdfFile.h"
#include "qtprint/CPdfObjectWriter.h"
#include "qtprint/PdfPrinting.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Prints the same document through the Qt writer and the program's own writer, has command-line
// tools read both files back, and compares what they report. Words, Marks, Fonts, LayoutText and
// QpdfClean each turn one file into plain values by way of Run, and ExpectSamePages sets the two
// results side by side. Further tests cover subsets shared between files, faces that go through
// Qt, a page range and the spelling of numbers. Each test row works in a fresh temporary folder
// made by init. Coordinates and line widths may differ by this many points, while texts, counts
// and face names must be equal.
constexpr double kTolerance = 0.01; // points

// Returns standard output only. If the program cannot start or takes longer than a minute, the
// result is empty and *exitCode stays as it was, so a caller that checks the code must preset it
// to a failing value, as QpdfClean does with -1.
QByteArray Run(const QString& program, const QStringList& args, int* exitCode = nullptr)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(60000)) return {};
    if (exitCode) *exitCode = process.exitCode();
    return process.readAllStandardOutput();
}

// These three are what the comparisons rest on. fc-list is not asked for, because without it one
// data row is merely left out.
bool HaveTools()
{
    for (const char* tool : {"pdftotext", "pdffonts", "qpdf"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) return false;
    return true;
}

// One word as pdftotext reports it, with its bounding box in points.
struct Word {
    QString text;
    std::array<double, 4> box; // xMin yMin xMax yMax
};

// Keeps the words in the order pdftotext lists them, which lets ExpectSamePages compare by index.
// XML entities such as &amp; stay undecoded, which does no harm as both files are read the same
// way.
std::vector<Word> Words(const QString& pdf)
{
    static const QRegularExpression kWord(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">(.*?)</word>)re"));
    std::vector<Word> words;
    const QString xml = QString::fromUtf8(Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
    for (auto it = kWord.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        words.push_back({m.captured(5), {m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                                         m.captured(4).toDouble()}});
    }
    return words;
}

// Stroked lines and images of every page, in points, from the page
// streams: a small reader of the operators that place them.
using Mark = std::vector<double>; // page, kind (0 line, 1 image), coordinates
// Rewrites the file with qpdf into `scratch`, uncompressed, and walks the operators of each page's
// content. Only strokes (S) and placed objects (Do) leave a mark; fills and text do not. A stroke
// is recorded from the latest m and l before it, so it stands for a single segment. A line gives
// seven numbers, an image six. If `scratch` cannot be opened the result is empty.
std::vector<Mark> Marks(const QString& pdf, const QString& scratch)
{
    int code = -1;
    Run(QStringLiteral("qpdf"), {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"), pdf, scratch}, &code);
    QFile file(scratch);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray all = file.readAll();
    std::vector<Mark> marks;
    int page = 0;
    // qpdf writes this comment ahead of a page's content in its QDF form. Searching on from at + 1
    // steps past the one just handled.
    for (qsizetype at = all.indexOf("%% Contents for page"); at >= 0; at = all.indexOf("%% Contents for page", at + 1)) {
        ++page;
        // The 7 is the length of "stream\n", so `begin` is the first byte of the content itself.
        const qsizetype begin = all.indexOf("stream\n", at) + 7, end = all.indexOf("endstream", begin);
        const QByteArray s = all.mid(begin, end - begin);
        using M = std::array<double, 6>;
        // What q saves and Q brings back: the matrix and the line width, the only graphics state
        // this reader needs.
        std::vector<std::pair<M, double>> stack;
        // The matrix is held as PDF writes it, a b c d e f, and starts as the identity, so
        // coordinates are in points until the first cm.
        M ctm = {1, 0, 0, 1, 0, 0};
        double width = 1;
        std::vector<double> args;
        double mx = 0, my = 0, lx = 0, ly = 0;
        // Maps a point through the matrix in force at the moment of the call. With 0.24 0 0 -0.24
        // 0 792, the point (100, 100) becomes (24, 768).
        auto apply = [&](double x, double y) {
            return std::pair<double, double>(ctm[0] * x + ctm[2] * y + ctm[4], ctm[1] * x + ctm[3] * y + ctm[5]);
        };
        for (qsizetype i = 0; i < s.size();) {
            const char c = s[i];
            if (std::isspace(static_cast<unsigned char>(c))) { ++i; continue; }
            if (c == '%') { while (i < s.size() && s[i] != '\n') ++i; continue; }
            // Text strings are skipped whole, or letters inside them would be taken for operators.
            // Brackets nest and a backslash hides the character after it: in (a\)b(c)) the depth
            // goes 1, 2, 1, 0 and the escaped bracket is not counted.
            if (c == '(') {
                int depth = 0;
                for (; i < s.size(); ++i) {
                    if (s[i] == '\\') { ++i; continue; }
                    if (s[i] == '(') ++depth;
                    if (s[i] == ')' && --depth == 0) { ++i; break; }
                }
                continue;
            }
            // Delimiters are stepped over one at a time. A hex string is skipped up to its closing
            // bracket and a name up to its end, so neither reaches the operator tests; an image's
            // resource name is therefore not part of its mark, and the two writers may name it
            // differently.
            if (c == '<' || c == '>' || c == '[' || c == ']' || c == '/') {
                ++i;
                if (c == '<' && i < s.size() && s[i] != '<') while (i < s.size() && s[i] != '>') ++i;
                if (c == '/') while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i])) && !strchr("[]<>()/", s[i])) ++i;
                continue;
            }
            qsizetype j = i;
            while (j < s.size() && !std::isspace(static_cast<unsigned char>(s[j])) && !strchr("[]<>()/%", s[j])) ++j;
            const QByteArray token = s.mid(i, j - i);
            i = j;
            bool number = false;
            const double value = token.toDouble(&number);
            // PDF puts operands before their operator, so numbers wait in `args` until a word that
            // is no number arrives.
            if (number) { args.push_back(value); continue; }
            if (token == "q") stack.emplace_back(ctm, width);
            else if (token == "Q" && !stack.empty()) { ctm = stack.back().first; width = stack.back().second; stack.pop_back(); }
            else if (token == "cm" && args.size() >= 6) {
                const double* a = &args[args.size() - 6];
                // The new matrix is applied before the current one, so the product is new times
                // old. Swapping them would scale the earlier offset: after a move by 10, a scaling
                // by 2 must take x = 5 to 20, not 30.
                ctm = {a[0] * ctm[0] + a[1] * ctm[2], a[0] * ctm[1] + a[1] * ctm[3], a[2] * ctm[0] + a[3] * ctm[2],
                       a[2] * ctm[1] + a[3] * ctm[3], a[4] * ctm[0] + a[5] * ctm[2] + ctm[4],
                       a[4] * ctm[1] + a[5] * ctm[3] + ctm[5]};
            } else if (token == "w" && !args.empty()) width = args.back();
            else if (token == "m" && args.size() >= 2) std::tie(mx, my) = apply(args[args.size() - 2], args.back());
            else if (token == "l" && args.size() >= 2) std::tie(lx, ly) = apply(args[args.size() - 2], args.back());
            else if (token == "S") marks.push_back({double(page), 0, mx, my, lx, ly, width * std::sqrt(std::abs(ctm[0] * ctm[3] - ctm[1] * ctm[2]))});
            else if (token == "Do") {
                // An image fills the unit square, so the images of (0, 0) and (1, 1) are opposite
                // corners of its box. Taking the minimum and maximum gives the same box when the
                // matrix flips an axis.
                const auto [x0, y0] = apply(0, 0);
                const auto [x1, y1] = apply(1, 1);
                marks.push_back({double(page), 1, std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)});
            }
            // Cleared after operators this reader ignores as well, so their operands do not pile
            // up for the next one.
            args.clear();
        }
    }
    // Sorted by page, kind and then coordinates, so the writers may draw in a different order.
    std::sort(marks.begin(), marks.end());
    return marks;
}

// name, and the rest of each pdffonts row.
std::vector<std::pair<QString, QString>> Fonts(const QString& pdf)
{
    std::vector<std::pair<QString, QString>> fonts;
    const QStringList rows = QString::fromUtf8(Run(QStringLiteral("pdffonts"), {pdf})).split(QLatin1Char('\n'));
    // The first two rows are the table's heading and its dashes.
    for (qsizetype i = 2; i < rows.size(); ++i) {
        const QStringList f = rows[i].simplified().split(QLatin1Char(' '));
        // The name is the first field, and the last two, the object number and generation, are
        // dropped because they differ between files. A row of nine fields leaves six: "CID
        // TrueType Identity-H yes yes yes".
        if (f.size() >= 7) fonts.emplace_back(f[0], f.mid(1, f.size() - 3).join(QLatin1Char(' ')));
    }
    return fonts;
}

// Takes off a subset tag, six capitals and a plus sign: ABCDEF+Arial becomes Arial. A name without
// a tag comes back unchanged, which the tests use to tell whether one was there.
QString Tagless(const QString& name)
{
    static const QRegularExpression kTag(QStringLiteral("^[A-Z]{6}\\+"));
    return QString(name).remove(kTag);
}

QString LayoutText(const QString& pdf)
{
    return QString::fromUtf8(Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
}

bool QpdfClean(const QString& pdf)
{
    // Starts as a failure, so a run that never finishes does not count as a pass.
    int code = -1;
    const QByteArray said = Run(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}, &code);
    return code == 0 && !said.contains("WARNING");
}

// Prints `doc` through both writers into `dir` and compares everything.
void ExpectSamePages(const CQdIdxDoc& doc, int outputType, const QString& dir)
{
    PdfPrintJob job;
    job.choices.nOutputType = outputType;
    const QPageLayout layout = CPdfFile::DefaultLayout(QPageSize::Letter);
    const QString qt = dir + QStringLiteral("/qt.pdf"), own = dir + QStringLiteral("/own.pdf");
    job.writer = PdfWriter::Qt;
    QVERIFY(PrintDocumentPdf(doc, layout, qt.toStdString(), job));
    job.writer = PdfWriter::Own;
    QVERIFY(PrintDocumentPdf(doc, layout, own.toStdString(), job));

    const std::vector<Word> expected = Words(qt), actual = Words(own);
    // Two empty lists would compare equal, so a file without readable words has to fail here.
    QVERIFY(!expected.empty());
    // The loop below indexes both lists by the same i and relies on this check.
    QCOMPARE(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        QCOMPARE(actual[i].text, expected[i].text);
        for (int k = 0; k < 4; ++k)
            if (std::abs(actual[i].box[k] - expected[i].box[k]) > kTolerance)
                QFAIL(qPrintable(QStringLiteral("'%1' is %2 pt off").arg(expected[i].text).arg(actual[i].box[k] - expected[i].box[k])));
    }

    const std::vector<Mark> qtMarks = Marks(qt, dir + QStringLiteral("/qt.qdf")), ownMarks = Marks(own, dir + QStringLiteral("/own.qdf"));
    QCOMPARE(ownMarks.size(), qtMarks.size());
    for (size_t i = 0; i < qtMarks.size(); ++i) {
        // Also tells a line from an image, seven numbers against six, before the values are
        // compared.
        QCOMPARE(ownMarks[i].size(), qtMarks[i].size());
        for (size_t k = 0; k < qtMarks[i].size(); ++k) QVERIFY2(std::abs(ownMarks[i][k] - qtMarks[i][k]) <= kTolerance, "a rule or picture moved");
    }

    // The same faces, each a subset with a ToUnicode map.
    std::vector<QString> qtFaces, ownFaces;
    // Qt's names are taken as they are, since its fonts carry no tag, while the program's own must
    // have one and lose it before the comparison.
    for (const auto& [name, rest] : Fonts(qt)) qtFaces.push_back(name);
    for (const auto& [name, rest] : Fonts(own)) {
        QVERIFY2(name != Tagless(name), qPrintable(name));
        QCOMPARE(rest, QStringLiteral("CID TrueType Identity-H yes yes yes"));
        ownFaces.push_back(Tagless(name));
    }
    // Sorted because the order of the fonts in the file does not matter. Duplicates stay, so a
    // face embedded twice by one writer only would show.
    std::sort(qtFaces.begin(), qtFaces.end());
    std::sort(ownFaces.begin(), ownFaces.end());
    QCOMPARE(ownFaces, qtFaces);

    QVERIFY(QpdfClean(own));
    QCOMPARE(LayoutText(own), LayoutText(qt));
}

// A 24-bit picture of four coloured quarters.
bool WritePicture(const QString& path)
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) image.setPixel(x, y, x < 20 ? (y < 10 ? 0xFF0000 : 0x0000FF) : (y < 10 ? 0x00A000 : 0xE0C000));
    return image.save(path, "BMP");
}

} // namespace

class TestPdfWriter : public QObject {
    Q_OBJECT
private slots:
    void init();
    void sampleMatchesQtEngine_data();
    void sampleMatchesQtEngine();
    void everyTypeAndStyleMatchesQtEngine_data();
    void everyTypeAndStyleMatchesQtEngine();
    void subsetBytesServeEveryFileTheyCover();
    void facesOnlyQtDrawsAlikeGoThroughQt_data();
    void facesOnlyQtDrawsAlikeGoThroughQt();
    void pageRange();
    void numbers_data();
    void numbers();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // Needs the folder made by init. Qt Test calls a _data function before init, so no data row
    // may use this.
    QString Path(const QString& name) const { return m_dir->filePath(name); }
};

void TestPdfWriter::init()
{
    if (!HaveTools()) QSKIP("poppler-utils and qpdf are needed");
    // Runs before each data row, and replacing the pointer deletes the previous row's folder with
    // its files.
    m_dir = std::make_unique<QTemporaryDir>();
}

void TestPdfWriter::sampleMatchesQtEngine_data()
{
    // The value goes straight into nOutputType.
    QTest::addColumn<int>("type");
    QTest::newRow("test") << 0;
    QTest::newRow("answer key") << 1;
    QTest::newRow("test with answers") << 2;
}

void TestPdfWriter::sampleMatchesQtEngine()
{
    QFETCH(int, type);
    CQdIdxDoc doc;
    QVERIFY(doc.OnOpenDocument(QStringLiteral(QUINDALE_EXAMPLES_DIR "/BIOLOGY.idx").toStdString()));
    ExpectSamePages(doc, type, m_dir->path());
}

void TestPdfWriter::everyTypeAndStyleMatchesQtEngine_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<bool>("strikeOut");
    QTest::addColumn<int>("type");
    QTest::newRow("serif test") << "Times New Roman" << false << 0;
    QTest::newRow("serif with answers") << "Times New Roman" << false << 2;
    QTest::newRow("sans struck out, key") << "Arial" << true << 1;
    QTest::newRow("mono with answers") << "Courier New" << false << 2;
}

void TestPdfWriter::everyTypeAndStyleMatchesQtEngine()
{
    QFETCH(QString, face);
    QFETCH(bool, strikeOut);
    QFETCH(int, type);
    CSheetTestFiles files(QDir::toNativeSeparators(m_dir->path() + QLatin1Char('/')).toStdString());
    QdLogFont normal = files.Doc().GetNormalFont();
    normal.SetFaceName(face.toStdString());
    normal.lfStrikeOut = strikeOut ? 1 : 0;
    files.Doc().SetNormalFont(normal);
    // Copied after the strike-out is set, so the instructions are struck out along with the normal
    // text.
    QdLogFont instr = normal;
    instr.SetFaceName("Arial");
    instr.lfWeight = 700;
    instr.lfHeight = -38;
    files.Doc().SetInstrFont(instr);
    QVERIFY(WritePicture(Path(QStringLiteral("pic.bmp"))));
    using F = QuestionFields;
    // The picture has to exist at this path by the time of printing; 150 is the scale in percent.
    const std::string picture = "{~" + Path(QStringLiteral("pic.bmp")).toStdString() + ":;150~}";
    QVERIFY(files.AddEveryType());
    QVERIFY(files.AddSection(kEssay,
                             {F::Text("Plain, {!b!}bold{!e!}, {!i!}italic{!e!}, {!u!}underlined words{!e!}, "
                                      "H{!s!}2{!e!}O and x{!p!}2{!e!} + y{!p!}n-1{!e!}; caf\xE9 \x93quoted\x94 \x80 5.",
                                      "Answer"),
                              F::Text(picture + "The picture above, then {!u!}more{!e!} text.", "It")},
                             "Styles"));
    QVERIFY(files.Save());
    ExpectSamePages(files.Doc(), type, m_dir->path());
}

void TestPdfWriter::subsetBytesServeEveryFileTheyCover()
{
    // The test first, then its key, whose glyphs the test's subsets hold:
    // the key embeds the very same subsets.
    CQdIdxDoc doc;
    QVERIFY(doc.OnOpenDocument(QStringLiteral(QUINDALE_EXAMPLES_DIR "/BIOLOGY.idx").toStdString()));
    const QPageLayout layout = CPdfFile::DefaultLayout(QPageSize::Letter);
    PdfPrintJob job;
    job.choices.nOutputType = 2;
    QVERIFY(PrintDocumentPdf(doc, layout, Path(QStringLiteral("answers.pdf")).toStdString(), job));
    job.choices.nOutputType = 1;
    QVERIFY(PrintDocumentPdf(doc, layout, Path(QStringLiteral("key.pdf")).toStdString(), job));
    std::vector<QString> answers, key;
    for (const auto& f : Fonts(Path(QStringLiteral("answers.pdf")))) answers.push_back(f.first);
    for (const auto& f : Fonts(Path(QStringLiteral("key.pdf")))) key.push_back(f.first);
    QVERIFY(!key.empty());
    // Names are compared with their tags here, unlike in ExpectSamePages, since a matching tag is
    // what shows that the subset is shared.
    for (const QString& name : key) QVERIFY2(std::find(answers.begin(), answers.end(), name) != answers.end(), qPrintable(name));
    // A glyph none of them had makes a new subset, and the file stays whole.
    CSheetTestFiles files(QDir::toNativeSeparators(m_dir->path() + QLatin1Char('/')).toStdString());
    // The two signs appear upright and in italics, so the upright and the italic face both need
    // them.
    QVERIFY(files.AddSection(kEssay, {QuestionFields::Text("Zq\xA7\xB6 {!i!}\xA7\xB6{!e!}", "A")}, "New"));
    QVERIFY(files.Save());
    job.choices.nOutputType = 0;
    QVERIFY(PrintDocumentPdf(files.Doc(), layout, Path(QStringLiteral("new.pdf")).toStdString(), job));
    QVERIFY(QpdfClean(Path(QStringLiteral("new.pdf"))));
    // The signs went in as single bytes and must come back as the Unicode characters, in both
    // styles.
    QVERIFY(LayoutText(Path(QStringLiteral("new.pdf"))).contains(QStringLiteral("Zq§¶ §¶")));
}

void TestPdfWriter::facesOnlyQtDrawsAlikeGoThroughQt_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<QString>("text");
    // A face without a bold style: Qt imitates the bold.
    QString single;
    // Takes the first scalable family whose only style is not bold, so which face is tested
    // depends on the machine.
    for (const QString& family : QFontDatabase::families())
        if (QFontDatabase::isSmoothlyScalable(family) && QFontDatabase::styles(family).size() == 1 &&
            !QFontDatabase::bold(family, QFontDatabase::styles(family).first())) {
            single = family;
            break;
        }
    if (!single.isEmpty()) QTest::newRow("imitated bold") << single << "Some {!b!}bold{!e!} words";
    // A face of PostScript outlines, which a TrueType font cannot carry.
    const QString cff = QString::fromUtf8(Run(QStringLiteral("fc-list"), {QStringLiteral(":fontformat=CFF:style=Regular"),
                                                                           QStringLiteral("family")}))
                            .section(QLatin1Char('\n'), 0, 0)
                            .section(QLatin1Char(','), 0, 0);
    if (!cff.isEmpty()) QTest::newRow("PostScript outlines") << cff << "Some plain words";
    if (single.isEmpty() && cff.isEmpty()) QSKIP("no such face is installed");
}

void TestPdfWriter::facesOnlyQtDrawsAlikeGoThroughQt()
{
    // Only Qt's engine draws these as it does on paper, so the file comes
    // from it (its fonts carry no subset tag) with the same words.
    QFETCH(QString, face);
    QFETCH(QString, text);
    CSheetTestFiles files(QDir::toNativeSeparators(m_dir->path() + QLatin1Char('/')).toStdString());
    QdLogFont normal = files.Doc().GetNormalFont();
    normal.SetFaceName(face.toStdString());
    files.Doc().SetNormalFont(normal);
    QVERIFY(files.AddSection(kEssay, {QuestionFields::Text(text.toStdString(), "A")}, "Faces"));
    QVERIFY(files.Save());
    const QString path = Path(QStringLiteral("f.pdf"));
    QVERIFY(PrintDocumentPdf(files.Doc(), CPdfFile::DefaultLayout(QPageSize::Letter), path.toStdString(), PdfPrintJob()));
    const auto fonts = Fonts(path);
    // Without a font the loop below would pass having checked nothing.
    QVERIFY(!fonts.empty());
    for (const auto& f : fonts) QCOMPARE(Tagless(f.first), f.first);
    // Both data rows begin with this word, so one check serves them.
    QVERIFY(LayoutText(path).contains(QStringLiteral("Some ")));
}

void TestPdfWriter::pageRange()
{
    CQdIdxDoc doc;
    QVERIFY(doc.OnOpenDocument(QStringLiteral(QUINDALE_EXAMPLES_DIR "/BIOLOGY.idx").toStdString()));
    PdfPrintJob job;
    // The range includes both ends, so 2 to 2 is one page.
    job.nFromPage = 2;
    job.nToPage = 2;
    const QString path = Path(QStringLiteral("p2.pdf"));
    QVERIFY(PrintDocumentPdf(doc, CPdfFile::DefaultLayout(QPageSize::Letter), path.toStdString(), job));
    const QString text = LayoutText(path);
    // pdftotext ends each page with a form feed, so one of them means one page. The number looked
    // for next shows that it is the document's second page and keeps its own number.
    QCOMPARE(text.count(QLatin1Char('\f')), 1);
    // pdftotext may close up the number's narrow blanks.
    QVERIFY(QString(text).remove(QLatin1Char(' ')).contains(QStringLiteral("\n-2-\n")));
}

void TestPdfWriter::numbers_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 612.0 << "612";
    QTest::newRow("zero") << 0.0 << "0";
    // Rounds to zero at four places and must lose its sign too, giving "0" and not "-0".
    QTest::newRow("tiny is zero") << -0.00004 << "0";
    QTest::newRow("fraction") << 0.24 << "0.24";
    QTest::newRow("negative") << -0.24 << "-0.24";
    // The digits after the fourth place are 75, so 2248.9218 goes up to 2248.9219. Trailing zeros
    // are dropped, as the whole number 612 shows.
    QTest::newRow("rounded to four places") << 2248.921875 << "2248.9219";
    QTest::newRow("negative below one") << -0.5 << "-0.5";
}

void TestPdfWriter::numbers()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    std::string out;
    CPdfObjectWriter::AppendNumber(out, value);
    QCOMPARE(QString::fromStdString(out), text);
}

// Supplies main with an application object, which the font database and printing need. The moc
// output is included below it because the Q_OBJECT class is defined in a source file, not a
// header.
QTEST_MAIN(TestPdfWriter)
#include "tst_pdfwriter.moc"
