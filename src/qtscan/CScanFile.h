#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/grading/PageReading.h"

class QImage;
class QPdfDocument;

// A file of scanned answer sheets: a PDF, each page rendered at 200 dpi,
// or a picture (PNG, JPEG, TIFF; a TIFF may hold several pages).
class CScanFile {
public:
    static constexpr int kPdfDpi = 200;

    explicit CScanFile(std::string path);
    ~CScanFile();
    CScanFile(const CScanFile&) = delete;
    CScanFile& operator=(const CScanFile&) = delete;

    // False, with a message naming the file, when it is neither.
    bool Open(std::string& error);
    const std::string& Path() const { return m_strPath; }
    int PageCount() const { return m_nPages; }
    // Page `page` (from 1) as grey pixels; false with a message naming the
    // file and the page when it cannot be made.
    bool Page(int page, GreyImage& image, std::string& error);

private:
    std::string m_strPath;
    std::unique_ptr<QPdfDocument> m_pdf;
    int m_nPages = 0;
};

// One page of the scans, as the grader takes them.
struct ScanPage {
    std::string strFile;
    int nPage = 1; // of its file, from 1
    GreyImage image;
};

// Every page of the files, in order, one at a time to `take` (so that a
// class's scans need not all be in memory); a file or page that cannot be
// read adds its message to `errors` and the rest go on.
void ForEachScanPage(const std::vector<std::string>& files, const std::function<void(ScanPage&&)>& take,
                     std::vector<std::string>& errors);

// The picture as 8-bit grey, transparent parts white as paper.
GreyImage ToGreyImage(const QImage& image);
