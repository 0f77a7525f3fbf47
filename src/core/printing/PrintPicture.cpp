#include "core/printing/PrintPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

#include "core/pictures/PictureFiles.h"
#include "core/printing/CPrintLayout.h"
#include "core/sections/QuestionMarkup.h"

int PictureDeviceSize(float scale, int pixels)
{
    // No page is a million device units wide.
    constexpr double kMax = 1 << 20;
    return static_cast<int>(std::min(kMax, std::trunc(static_cast<double>(scale) * pixels)));
}

bool DrawPicture(int x, int y, const std::string& reference, IPrintDevice& device, CPictureState& picture,
                 const QdLogFont& textFont)
{
    const PrintedPictureReference ref = SplitPictureReference(reference);
    picture.m_fPictureScale = CPictureState::ScaleOf(ref.strScale);
    picture.m_szPictureFile = ref.strPath;
    if (picture.m_fPictureScale == 0 || !picture.LoadPicture())
        return device.DrawPicture(x, y, reference, nullptr, 0, 0);
    const CBmpImage& image = *picture.m_hPicture;
    bool drawn = false;
    try {
        drawn = device.DrawPicture(x, y, reference, &image, PictureDeviceSize(picture.m_fPictureScale, image.Width()),
                                   PictureDeviceSize(picture.m_fPictureScale, image.Height()));
    } catch (const std::bad_alloc&) {
        // The device's own copy of a huge picture did not fit in memory:
        // said in its place, as for a picture that cannot be read.
        picture.FreePicture();
        return device.DrawText(x, y, textFont, "Error reading bitmap: " + ref.strPath);
    }
    picture.FreePicture();
    return drawn;
}

namespace {

// The scale text of a reduced picture, from hundredths of a percent.
std::string ScaleText(long long hundredths)
{
    char buf[48];
    std::snprintf(buf, sizeof buf, "%lld.%02lld", hundredths / 100, hundredths % 100);
    std::string text = buf;
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
}

} // namespace

int CPrintLayout::PictureRoom()
{
    // The lines a picture may take on a page that holds only the heading
    // block: the block is laid out without adding anything to measure it.
    const bool measuring = m_state.bMeasureOnly;
    m_state.bMeasureOnly = true;
    int line = 1;
    print_heading(line);
    m_state.bMeasureOnly = measuring;
    return std::max(1, m_conf.nLinesPerPage - 9 - line);
}

int CPrintLayout::PlacePicture(std::string& text)
{
    const int x = m_conf.settings.nMargin * m_conf.nAveCharWidth;
    const int y = m_state.nCurLine * m_conf.nLineHeight;
    const PrintedPictureReference ref = SplitPictureReference(text);
    m_state.picture.m_fPictureScale = CPictureState::ScaleOf(ref.strScale);
    if (m_state.picture.m_fPictureScale == 0) {
        if (x > 0) AddPrintItem(x, y, "Invalid scale facter on bitmap: " + ref.strPath);
        m_state.picture.FreePicture();
        return 0;
    }
    m_state.picture.m_szPictureFile = ref.strPath;
    if (!m_state.picture.LoadPicture()) {
        if (x > 0) AddPrintItem(x, y, "Error reading bitmap: " + ref.strPath);
        m_state.picture.FreePicture();
        return 0;
    }
    // Only the height is needed now.
    const int pixels = m_state.picture.m_hPicture->Height();
    m_state.picture.FreePicture();

    std::string reference = ref.strReference;
    double lines = static_cast<double>(m_state.picture.m_fPictureScale) * pixels / m_conf.nLineHeight;
    // A picture taller than an empty page can hold would push its question
    // off the page: it is drawn smaller, to fill the room the heading block
    // leaves, and its item carries the smaller scale for the drawing.
    const int room = PictureRoom();
    if (lines > room) {
        for (auto hundredths = static_cast<long long>(room * static_cast<double>(m_conf.nLineHeight) * 10000.0 / pixels);
             lines > room && hundredths > 0; --hundredths) {
            const std::string scale = ScaleText(hundredths);
            reference = MakePictureReference(ref.strPath, scale);
            m_state.picture.m_fPictureScale = CPictureState::ScaleOf(scale);
            lines = static_cast<double>(m_state.picture.m_fPictureScale) * pixels / m_conf.nLineHeight;
        }
    }

    int result = 1;
    if (lines + 2.0 + m_state.nCurLine + 7 > m_conf.nLinesPerPage) {
        new_page(m_conf.nCharsPerLine, m_state.nCurLine);
        result = print_heading(m_state.nCurLine);
    }
    m_state.nCurFont = FONT_BITMAP;
    ++m_state.nCurLine;
    AddPrintItem(x, m_state.nCurLine * m_conf.nLineHeight, reference);
    m_state.nCurFont = FONT_NORMAL;
    text = ref.strRest;
    m_state.nCurLine += static_cast<int>(lines + 1.0);
    return result;
}
