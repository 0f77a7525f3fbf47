// Scan files as the grader gets them: a PDF of JPEG pages rendered at
// 200 dpi, PNG, JPEG and TIFF pictures; files that cannot be read named in
// the message, the others read on.
#include <gtest/gtest.h>

#include <QFile>

#include "ScanTestSheet.h"
#include "qtscan/CScanFile.h"

namespace {

class ScanFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_sheet = new CScanTestSheet;
        FakeScanOptions options;
        options.nJpegQuality = 0; // the writer compresses PDF and JPEG pages
        FakeAnswers answers;
        answers.strStudent = "424242";
        for (unsigned seed : {1u, 2u}) {
            options.nSeed = seed;
            options.pose = RandomPose(seed);
            QImage page;
            std::string error;
            if (MakeFakeScan(s_sheet->Job(), 0, answers, options, page, error)) s_pages.push_back(page);
        }
    }
    static void TearDownTestSuite()
    {
        delete s_sheet;
        s_pages.clear();
    }
    static std::string Write(const std::string& name, size_t pages = 2)
    {
        std::vector<std::string> written;
        std::string error;
        const std::vector<QImage> some(s_pages.begin(), s_pages.begin() + static_cast<std::ptrdiff_t>(pages));
        EXPECT_TRUE(WriteFakeScans(some, 200, 60, s_sheet->Path(name), written, error)) << error;
        return written.empty() ? std::string() : written.front();
    }
    static CScanTestSheet* s_sheet;
    static std::vector<QImage> s_pages;
};
CScanTestSheet* ScanFiles::s_sheet = nullptr;
std::vector<QImage> ScanFiles::s_pages;

TEST_F(ScanFiles, EveryKindOfFileGivesItsPagesReadyToRead)
{
    ASSERT_EQ(s_pages.size(), 2u);
    const QSize size = s_pages.front().size();
    for (const char* name : {"class.pdf", "phone.png", "phone.jpg", "feeder.tif"}) {
        SCOPED_TRACE(name);
        const std::string path = Write(name, std::string(name) == "class.pdf" ? 2 : 1);
        CScanFile file(path);
        std::string error;
        ASSERT_TRUE(file.Open(error)) << error;
        EXPECT_EQ(file.PageCount(), std::string(name) == "class.pdf" ? 2 : 1);
        GreyImage image;
        ASSERT_TRUE(file.Page(1, image, error)) << error;
        // A PDF page of 200 dpi comes back at 200 dpi, give or take a pixel.
        EXPECT_NEAR(image.nWidth, size.width(), 1);
        EXPECT_NEAR(image.nHeight, size.height(), 1);
        const PageReading page = ReadPage(image, *s_sheet, false);
        ASSERT_TRUE(page.bRead) << page.strError;
        std::string number;
        for (const RowReading& digit : page.digits)
            for (size_t i = 0; i < digit.bubbles.size(); ++i)
                if (digit.bubbles[i].mark == BubbleMark::Filled) number += digit.labels[i];
        EXPECT_EQ(number, "424242");
        EXPECT_FALSE(file.Page(file.PageCount() + 1, image, error));
        EXPECT_NE(error.find(path + " page " + std::to_string(file.PageCount() + 1)), std::string::npos) << error;
    }
}

TEST_F(ScanFiles, FilesThatCannotBeReadAreNamedAndTheRestGoOn)
{
    const std::string good = Write("good.pdf");
    const std::string text = s_sheet->Path("notes.txt"), broken = s_sheet->Path("broken.pdf");
    const std::string missing = s_sheet->Path("missing.png");
    for (const auto& [path, bytes] : {std::pair{text, "not a scan"}, std::pair{broken, "%PDF-1.4\ngarbage"}}) {
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    std::vector<std::pair<std::string, int>> pages;
    std::vector<std::string> errors;
    ForEachScanPage({text, good, missing, broken},
                    [&](ScanPage&& page) { pages.emplace_back(page.strFile, page.nPage); }, errors);
    EXPECT_EQ(pages, (std::vector<std::pair<std::string, int>>{{good, 1}, {good, 2}}));
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0], "Unable to read " + text + ": it is neither a PDF file nor a PNG, JPEG or TIFF picture");
    EXPECT_EQ(errors[1], "Unable to read " + missing + ": the file does not exist");
    EXPECT_EQ(errors[2].rfind("Unable to read " + broken + ": ", 0), 0u) << errors[2];
}

} // namespace
