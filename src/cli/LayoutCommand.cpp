/*
 * Lays a test out on the text printer and prints the outcome as one JSON object: result flag, page
 * count, device metrics, then the print items. CPrintJob opens the test and runs the layout, and
 * the JSON is built from the layout the job still holds. Standard output is written once the
 * object is complete, so an early return leaves no half-written JSON there.
 */
#include "LayoutCommand.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "CliParser.h"
#include "JsonWriter.h"
#include "PrintJob.h"
#include "core/common/Cp1252.h"
#include "core/common/IPrompter.h"

int RunLayoutCommand(int argc, char* argv[], const int& failures)
{
    PrintJobOptions options;
    std::string error;
    if (!options.Parse(argc, argv, false, error)) return ArgumentError("layout", error);
    CPrintJob job(options);
    if (!job.Run()) return 1;
    const CPrintLayout& layout = job.Layout();

    CJsonWriter json;
    json.BeginObject();
    json.Key("result");
    // A layout that failed for a reason other than a missing font still gets here: it gives result
    // 0 along with whatever items it holds.
    json.Number(job.Result() == PrintTestResult::kPrinted ? 1 : 0);
    json.Key("pages");
    json.Number(layout.PageCount());
    json.Key("device");
    json.BeginObject();
    json.Key("charWidth");
    json.Number(layout.conf().nAveCharWidth);
    json.Key("lineHeight");
    json.Number(layout.conf().nLineHeight);
    json.Key("charsPerLine");
    json.Number(layout.conf().nCharsPerLine);
    json.Key("linesPerPage");
    json.Number(layout.conf().nLinesPerPage);
    json.EndObject();
    json.Key("items");
    json.BeginArray();
    for (const CPrintItem& item : layout.Items()) {
        json.BeginObject();
        json.Key("page");
        json.Number(item.m_nPage);
        json.Key("x");
        json.Number(item.m_x);
        json.Key("y");
        json.Number(item.m_y);
        json.Key("font");
        json.Number(item.m_nFont);
        json.Key("text");
        json.String(Cp1252::ToUtf8(item.m_strText));
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();

    const std::string& text = json.Text();
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    // stdio buffers the text, so a full disk or closed pipe may show up only at the flush.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        QdMessage(std::string("Unable to write the output: ") + std::strerror(errno), MsgIcon::Stop);
        return 1;
    }
    return failures == 0 ? 0 : 1;
}
