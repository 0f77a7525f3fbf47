#include "core/printing/PrintRender.h"

#include <algorithm>

#include "core/common/IPrompter.h"
#include "core/printing/PrintPicture.h"

bool RenderPrintPage(const CPrintItemList& items, int page, const PrintFonts& fonts,
                     IPrintDevice& device, const std::string& testDir)
{
    CPictureState picture;
    picture.m_strTestDir = testDir;
    auto it = std::find_if(items.begin(), items.end(), [page](const CPrintItem& i) { return i.m_nPage == page; });
    for (; it != items.end() && it->m_nPage == page && !it->IsPageEnd(); ++it) {
        const bool drawn =
            it->m_nFont == FONT_BITMAP
                ? DrawPicture(it->m_x, it->m_y, it->m_strText, device, picture,
                              fonts[static_cast<size_t>(PrintFontIndexOf(FONT_NORMAL))])
                : device.DrawText(it->m_x, it->m_y, fonts[static_cast<size_t>(PrintFontIndexOf(it->m_nFont))],
                                  it->m_strText);
        if (!drawn) {
            QdMessage("Print canceled or in error", MsgIcon::Information);
            return false;
        }
    }
    return true;
}
