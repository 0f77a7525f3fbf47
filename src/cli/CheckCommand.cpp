#include "CheckCommand.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "CliParser.h"
#include "JsonWriter.h"
#include "core/common/Cp1252.h"
#include "core/common/IPrompter.h"
#include "core/printing/PrintCheck.h"
#include "core/testindex/CQdIdxDoc.h"

namespace {

std::string FindingsAsJson(const std::vector<PrintFinding>& findings)
{
    CJsonWriter json;
    json.BeginArray();
    for (const PrintFinding& f : findings) {
        json.BeginObject();
        json.Key("section");
        json.Number(f.nSection + 1);
        json.Key("sectionTitle");
        json.String(Cp1252::ToUtf8(f.strSectionTitle));
        json.Key("question");
        json.Number(f.nNumber);
        json.Key("record");
        json.Number(f.nRecord);
        json.Key("problem");
        json.String(PrintProblemName(f.problem));
        json.Key("message");
        json.String(Cp1252::ToUtf8(f.strText));
        json.EndObject();
    }
    json.EndArray();
    return json.Text();
}

class CQuietPrompter : public IPrompter {
public:
    MsgAnswer Prompt(const std::string&, MsgIcon, MsgButtons) override { return MsgAnswer::Ok; }
};

} // namespace

int RunCheckCommand(int argc, char* argv[], const int& failures)
{
    std::string path;
    bool asJson = false;
    std::string error;
    if (!CCliParser().Positional(path).Flag("--json", asJson, true, true).Parse(argc, argv, error))
        return ArgumentError("check", error);
    if (path.empty()) {
        std::fputs("quindale-cli check: no test given\n", stderr);
        return 1;
    }
    CQdIdxDoc doc;
    if (!doc.OnOpenDocument(path)) return 1;
    const std::vector<PrintFinding> findings = CheckTestForPrinting(doc);
    std::string out;
    if (asJson) {
        out = FindingsAsJson(findings) + "\n";
    } else {
        for (const PrintFinding& f : findings) out += Cp1252::ToUtf8(FormatPrintFinding(f)) + "\n";
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        QdMessage(std::string("Unable to write the output: ") + std::strerror(errno), MsgIcon::Stop);
        return 1;
    }
    return findings.empty() && failures == 0 ? 0 : 1;
}

int WarnBeforePrinting(const std::string& path)
{
    CQdIdxDoc doc;
    // A test that does not open is reported by the printing that follows,
    // once.
    CQuietPrompter quiet;
    IPrompter& shown = GetPrompter();
    SetPrompter(&quiet);
    const bool opened = doc.OnOpenDocument(path);
    SetPrompter(&shown);
    if (!opened) return 0;
    const std::vector<PrintFinding> findings = CheckTestForPrinting(doc);
    for (const PrintFinding& f : findings)
        std::fprintf(stderr, "warning: %s: %s\n", path.c_str(), Cp1252::ToUtf8(FormatPrintFinding(f)).c_str());
    return static_cast<int>(findings.size());
}
