#include "core/sheets/SheetGeometryJson.h"

#include <cstdio>

#include "core/sheets/CSheetLayout.h"
#include "core/sheets/SheetQr.h"

namespace {

// Hundredths of a point are far below what a scan can tell apart.
std::string Num(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

std::string Place(double x, double y) { return "\"x\": " + Num(x) + ", \"y\": " + Num(y); }

template <class T, class F>
void List(std::string& out, const char* key, const std::vector<T>& items, F entry)
{
    out += std::string(", \"") + key + "\": [";
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += ", ";
        out += "{" + entry(items[i]) + "}";
    }
    out += "]";
}

} // namespace

std::string SheetGeometryJson(const CSheetLayout& layout, const SheetContent& content)
{
    std::string out = "{\"format\": " + std::to_string(SheetQrFields::kFormat) + ", \"test\": \"" +
                      content.strTestId + "\", \"version\": " + std::to_string(content.nVersion) + ", \"pages\": [";
    bool first = true;
    for (const SheetPage& page : layout.Pages()) {
        if (!first) out += ", ";
        first = false;
        out += "{\"page\": " + std::to_string(page.nPage) + ", \"size\": [" + Num(layout.PageWidth()) + ", " +
               Num(layout.PageHeight()) + "]";
        List(out, "marks", page.marks,
             [](const SheetMark& m) { return Place(m.x, m.y) + ", \"size\": " + Num(m.size); });
        out += ", \"qr\": {" + Place(page.qr.x, page.qr.y) + ", \"size\": " + Num(page.qr.size) + "}";
        List(out, "id", page.id, [](const SheetIdBubble& b) {
            return "\"digit\": " + std::to_string(b.nDigit) + ", \"value\": " + std::to_string(b.nValue) + ", " +
                   Place(b.x, b.y) + ", \"r\": " + Num(b.r);
        });
        // Letters are A to Z and pairs of them: nothing to escape.
        List(out, "bubbles", page.bubbles, [](const SheetBubble& b) {
            return "\"section\": " + std::to_string(b.nSection) + ", \"question\": " + std::to_string(b.nQuestion) +
                   ", \"answer\": \"" + b.answer + "\", " + Place(b.x, b.y) + ", \"r\": " + Num(b.r);
        });
        List(out, "scores", page.scores, [](const SheetScore& b) {
            return "\"section\": " + std::to_string(b.nSection) + ", \"question\": " + std::to_string(b.nQuestion) +
                   ", \"points\": " + std::to_string(b.nPoints) + ", " + Place(b.x, b.y) + ", \"r\": " + Num(b.r);
        });
        out += "}";
    }
    return out + "]}\n";
}
