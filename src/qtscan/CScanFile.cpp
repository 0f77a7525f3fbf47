/*
 * Reads scans, PDF or picture, into plain grey pixels. Open finds out the kind of file and its
 * page count and must succeed before Page is called; Page renders from the loaded PDF or decodes
 * the picture again, and ToGreyImage flattens the result. m_pdf is held only for an open PDF, so
 * it also tells Page which way to go. ForEachScanPage runs this over many files and gathers errors
 * instead of stopping at one.
 */
#include "qtscan/CScanFile.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPdfDocument>

namespace {

QString ToQString(const std::string& path) { return QString::fromStdString(path); }

std::string PdfError(QPdfDocument::Error error)
{
    switch (error) {
    case QPdfDocument::Error::FileNotFound: return "the file does not exist";
    case QPdfDocument::Error::InvalidFileFormat: return "it is not a valid PDF file";
    case QPdfDocument::Error::IncorrectPassword:
    case QPdfDocument::Error::UnsupportedSecurityScheme: return "the PDF file is protected";
    default: return "the PDF file cannot be read";
    }
}

bool IsPdf(const std::string& path)
{
    QFile file(ToQString(path));
    // The first bytes decide, not the file's extension. A file that cannot be opened counts as no
    // PDF, and the picture reader then reports it.
    return file.open(QIODevice::ReadOnly) && file.read(5) == "%PDF-";
}

} // namespace

CScanFile::CScanFile(std::string path) : m_strPath(std::move(path)) {}

CScanFile::~CScanFile() = default;

bool CScanFile::Open(std::string& error)
{
    // Cleared first, so that after a failed Open no page number is in range and Page refuses them
    // all.
    m_pdf.reset();
    m_nPages = 0;
    if (!QFile::exists(ToQString(m_strPath))) {
        error = "Unable to read " + m_strPath + ": the file does not exist";
        return false;
    }
    if (IsPdf(m_strPath)) {
        m_pdf = std::make_unique<QPdfDocument>();
        const QPdfDocument::Error result = m_pdf->load(ToQString(m_strPath));
        if (result != QPdfDocument::Error::None) {
            error = "Unable to read " + m_strPath + ": " + PdfError(result);
            m_pdf.reset();
            return false;
        }
        m_nPages = m_pdf->pageCount();
    } else {
        QImageReader reader(ToQString(m_strPath));
        if (!reader.canRead()) {
            error = "Unable to read " + m_strPath + ": it is neither a PDF file nor a PNG, JPEG or TIFF picture";
            return false;
        }
        // imageCount() may be 0 for a format that does not tell its count, though canRead() has
        // already found a picture.
        m_nPages = std::max(1, reader.imageCount());
    }
    if (m_nPages == 0) {
        error = "Unable to read " + m_strPath + ": it has no pages";
        return false;
    }
    return true;
}

bool CScanFile::Page(int page, GreyImage& image, std::string& error)
{
    const std::string where = m_strPath + " page " + std::to_string(page);
    if (page < 1 || page > m_nPages) {
        error = "Unable to read " + where + ": there is no such page";
        return false;
    }
    QImage picture;
    if (m_pdf) {
        const QSizeF points = m_pdf->pagePointSize(page - 1);
        // PDF sizes are in 1/72 inch: at 200 dots per inch, for instance, A4's 595 by 842 points
        // would become 1653 by 2339 pixels. An empty size skips the rendering and ends in the
        // error below.
        const QSize pixels((points * kPdfDpi / 72.0).toSize());
        if (!pixels.isEmpty()) picture = m_pdf->render(page - 1, pixels);
    } else {
        QImageReader reader(ToQString(m_strPath));
        // Page 1 is read without a jump, which formats holding a single picture may refuse. A
        // failed jump leaves the picture null, and the reader's own error is reported.
        if (page == 1 || reader.jumpToImage(page - 1)) picture = reader.read();
        if (picture.isNull()) {
            error = "Unable to read " + where + ": " + reader.errorString().toStdString();
            return false;
        }
    }
    if (picture.isNull()) {
        error = "Unable to read " + where + ": the page cannot be rendered";
        return false;
    }
    image = ToGreyImage(picture);
    return true;
}

// Pages arrive in the order of the files, counted from 1, and each is moved to `take` before the
// next is read, so this function holds one page's pixels at a time. A bad page adds an error and
// the following ones are still tried.
void ForEachScanPage(const std::vector<std::string>& files, const std::function<void(ScanPage&&)>& take,
                     std::vector<std::string>& errors)
{
    for (const std::string& path : files) {
        CScanFile file(path);
        std::string error;
        if (!file.Open(error)) {
            errors.push_back(error);
            continue;
        }
        for (int page = 1; page <= file.PageCount(); ++page) {
            ScanPage scan{path, page, {}};
            if (file.Page(page, scan.image, error)) take(std::move(scan));
            else errors.push_back(error);
        }
    }
}

GreyImage ToGreyImage(const QImage& image)
{
    GreyImage out;
    out.nWidth = image.width();
    out.nHeight = image.height();
    // Rows are packed without padding: pixel (x, y) is at y * nWidth + x. The cast makes the
    // product size_t, too large for an int or not.
    out.pixels.resize(static_cast<size_t>(out.nWidth) * out.nHeight);
    unsigned char* to = out.pixels.data();
    // QImage pads its rows to 4 bytes, so a row of 1001 grey pixels takes 1004; copying row by row
    // drops the padding.
    if (image.format() == QImage::Format_Grayscale8) {
        for (int y = 0; y < out.nHeight; ++y, to += out.nWidth)
            std::copy(image.constScanLine(y), image.constScanLine(y) + out.nWidth, to);
        return out;
    }
    // Qt's own conversion and painting take several times as long on a page.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.nHeight; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < out.nWidth; ++x) {
            // Pixels are blended onto white paper, so transparent areas do not turn black: alpha 0
            // gives 255, and black at alpha 128 gives 255 * 127 / 255 = 127.
            const int alpha = qAlpha(row[x]);
            *to++ = static_cast<unsigned char>((qGray(row[x]) * alpha + 255 * (255 - alpha)) / 255);
        }
    }
    return out;
}
