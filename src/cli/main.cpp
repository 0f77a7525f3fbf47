// quindale-cli: Quindale's tests from the command line.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "ExportCommand.h"
#include "GradeCommand.h"
#include "ImportCommand.h"
#include "LayoutCommand.h"
#include "PrintBatchCommand.h"
#include "PrintCommand.h"
#include "SheetCommand.h"
#include "BatchCommand.h"
#include "CheckCommand.h"
#include "TestJson.h"
#include "core/common/IPrompter.h"
#include "core/testindex/CQdIdxDoc.h"

namespace {

const char kUsage[] =
    "Usage: quindale-cli COMMAND [ARGUMENTS]\n"
    "\n"
    "Commands:\n"
    "  show TEST.idx   Print the test as JSON on standard output: its title, page\n"
    "                  setup, and every section with its questions. Strings are\n"
    "                  UTF-8; the files themselves hold Windows-1252 text.\n"
    "  layout TEST.idx [--type test|key|answers] [--columns N] [--lines N]\n"
    "                  [--font \"FACE SIZE\"]\n"
    "                  Lay the test out on the text printer (N columns of 30\n"
    "                  units, N lines of 50; 85 x 66 unless told) and print the\n"
    "                  result, the page count and every print item as JSON.\n"
    "                  --type prints another output type than the page setup's;\n"
    "                  --font stands in for a normal font that is not selected;\n"
    "                  --no-key-label leaves \"ANSWER KEY\" or \"WITH ANSWERS\" out\n"
    "                  of a key's heading block.\n"
    "  print TEST.idx --output FILE.txt [the options of layout] [--strict]\n"
    "                  Print the test on the text printer into FILE.txt (UTF-8,\n"
    "                  pages parted by a form feed on a row of its own). What\n"
    "                  would print wrong (see check) goes to standard error as\n"
    "                  warnings; --strict makes them fail the run.\n"
    "  batch TEST.idx --tests N --use C1,C2,... [--no-randomize]\n"
    "        [--shuffle-choices] [--seed S]\n"
    "                  Write N batch tests (1 to 99), temp01 to tempNN, beside the\n"
    "                  test: each takes C1 questions of the first section, C2 of the\n"
    "                  second, and so on (sections without a counter take none),\n"
    "                  shuffled unless --no-randomize; --shuffle-choices shuffles\n"
    "                  the choices of Multiple Choice questions too. Earlier batch\n"
    "                  tests in the directory are deleted first; a test of your own\n"
    "                  named like one (its title not \"... - nn\") is left as it is.\n"
    "                  Prints \"seed S\";\n"
    "                  --seed S (0 to 4294967295) repeats that run exactly.\n"
    "  print TEST.idx --output FILE.pdf [--type test|key|answers]\n"
    "                  [--font \"FACE SIZE\"] [--paper letter|a4]\n"
    "                  Print the test into a PDF file on the program's own\n"
    "                  printer fonts (300 units per inch; the locale's paper,\n"
    "                  Letter or A4, unless told).\n"
    "  print-batch DIR --output-dir OUT [--key] [--format pdf|txt] [--sheets]\n"
    "        [--strict] [--combined]\n"
    "                  Print every batch test of DIR (temp01.idx ...) in order of\n"
    "                  their numbers to OUT/TEMPnn.pdf (or .txt on the text\n"
    "                  printer), after giving each the heading file of the first;\n"
    "                  --key adds each one's Answer key as OUT/TEMPnn-key.pdf,\n"
    "                  --sheets its answer sheet as OUT/TEMPnn-sheet.pdf;\n"
    "                  --combined prints every version into OUT/TEMPALL.pdf\n"
    "                  too (and every key into OUT/TEMPALL-key.pdf), never\n"
    "                  over a file this program did not print.\n"
    "                  Warnings as print gives them; --strict makes them fail.\n"
    "  sheet TEST.idx --output SHEET.pdf [--copies N] [--id-digits D]\n"
    "        [--open-points ESSAY,IDENT] [--no-open] [--geometry SHEET.json]\n"
    "        [--key] [--paper letter|a4]\n"
    "                  Print the test's answer sheet (N copies; D student number\n"
    "                  digits, 6 unless told, 0 for none; score bubbles 0 to 5\n"
    "                  for Essay and 0 to 1 for Identification questions unless\n"
    "                  told, none with --no-open). --geometry writes what the\n"
    "                  sheet holds where, in points, as JSON; --key fills the\n"
    "                  correct bubbles.\n"
    "  check TEST.idx [--json]\n"
    "                  List what would print wrong: unreadable pictures and\n"
    "                  section files, scales that are no number, correct\n"
    "                  choices that do not print, codes inside a word, empty\n"
    "                  questions; one line each, or JSON. Status 1 when any.\n"
    "  export TEST.idx --format moodle|gift|qti --output FILE\n"
    "                  Write the test's questions as Moodle XML or GIFT for a\n"
    "                  learning platform, one category per section, or as a\n"
    "                  QTI 1.2 package (a zip file for Canvas, Blackboard,\n"
    "                  D2L) holding one assessment and its pictures. A summary\n"
    "                  of what was exported, converted and skipped goes to\n"
    "                  standard error; the status is 1 when anything was skipped.\n"
    "  import FILE --format moodle|gift|aiken --into TEST.idx [--title T]\n"
    "                  Add the questions of FILE to the test, one new section\n"
    "                  per question type found (titled T, else after the\n"
    "                  file's category). Questions a section cannot hold are\n"
    "                  skipped; the summary goes to standard error and the\n"
    "                  status is 1 when anything was skipped.\n"
    "  grade --tests PATH... --scans FILE... --output SCORES.csv\n"
    "        [--review REVIEW.json] [--details DETAILS.csv]\n"
    "        [--analysis ANALYSIS.csv] [--threads N] [--id-digits D]\n"
    "        [--open-points ESSAY,IDENT] [--no-open] [--paper letter|a4]\n"
    "                  Grade scanned answer sheets (PDF, PNG, JPEG, TIFF)\n"
    "                  against the tests: PATH a test or a folder of batch\n"
    "                  tests. The sheet options and paper must be those the\n"
    "                  sheets were printed with (as sheet takes them). Writes\n"
    "                  one row per student (score, and review 1 while a mark\n"
    "                  is undecided), every undecided mark with its picture,\n"
    "                  every answer, and the item analysis. Pages are read on\n"
    "                  N threads (the cores unless told). Each page that\n"
    "                  cannot be read is named on standard error, and the\n"
    "                  status is 1.\n"
    "  --help          Show this help.\n"
    "\n"
    "Messages go to standard error. The exit status is 1 when the program\n"
    "reported a failure, else 0.\n";

// Counts the messages shown, so that a failure reported on the way makes
// the exit status 1 even when the command as a whole went on.
class CCountingPrompter : public CStderrPrompter {
public:
    // Counts first and then leaves the display and the answer to the base class, so counting does
    // not change what the user sees or what the caller gets back.
    MsgAnswer Prompt(const std::string& text, MsgIcon icon, MsgButtons buttons) override
    {
        // Messages without an icon count as failures too. Information does not, so the "Printing
        // is complete" that ends print-batch leaves the status alone. A command that shows two
        // Stop messages and carries on ends with a count of 2, and its `failures == 0` test then
        // gives status 1.
        if (icon == MsgIcon::Stop || icon == MsgIcon::Exclamation || icon == MsgIcon::None) ++m_nFailures;
        return CStderrPrompter::Prompt(text, icon, buttons);
    }
    // Public because main passes it to the commands by reference. They see the current count
    // whenever they read it, not the count at the time they were called.
    int m_nFailures = 0;
};

// Prints the JSON even when a section could not be read: that section has an empty question list
// and the status is 1. A test that does not open prints nothing on standard output.
int RunShowCommand(int argc, char* argv[], const int& failures)
{
    // The command name is already stripped, so exactly one argument, the index file, is expected.
    if (argc != 1) {
        std::fputs(kUsage, stderr);
        return 1;
    }
    CQdIdxDoc doc;
    if (!doc.OnOpenDocument(argv[0])) return 1;
    bool ok = true;
    const std::string json = TestToJson(doc, ok);
    // The return value is not checked here, because a failed write sets the stream's error flag,
    // which the ferror test below picks up.
    std::fwrite(json.data(), 1, json.size(), stdout);
    std::fputc('\n', stdout);
    // Output that never arrived (a full disk, a closed pipe) is a failure.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        // errno is turned into text before QdMessage is entered, since the output done there could
        // overwrite it.
        QdMessage(std::string("Unable to write the output: ") + std::strerror(errno), MsgIcon::Stop);
        return 1;
    }
    // `ok` covers sections that could not be read, and `failures` covers messages shown along the
    // way; either one is enough for status 1.
    return ok && failures == 0 ? 0 : 1;
}

// The commands: a new one is a row here (and its lines in kUsage). Each
// reads the arguments after its name; `failures` counts the messages shown
// so far.
struct CliCommand {
    // Compared in full and with case, so "print" does not catch "print-batch" and the order of the
    // rows does not matter.
    const char* szName;
    // A plain function pointer, so a row can hold a function or a lambda without captures; one
    // that captures would not convert.
    int (*run)(int argc, char* argv[], const int& failures);
};
// RunBatchCommand takes no failure count, so a small lambda adapts it to the common signature and
// drops the count. Its exit status is therefore whatever RunBatchCommand returns, without the
// counter being consulted here.
const CliCommand kCommands[] = {
    {"show", RunShowCommand},
    {"layout", RunLayoutCommand},
    {"print", RunPrintCommand},
    {"batch", [](int argc, char* argv[], const int&) { return RunBatchCommand(argc, argv); }},
    {"print-batch", RunPrintBatchCommand},
    {"sheet", RunSheetCommand},
    {"check", RunCheckCommand},
    {"export", RunExportCommand},
    {"import", RunImportCommand},
    {"grade", RunGradeCommand},
};

} // namespace

// Picks the command by the first argument and returns its result as the exit status. Help is
// looked for in that first place only, so "--help" after a command name is passed to the command
// as an ordinary argument.
int main(int argc, char* argv[])
{
    // Registered by address before a command runs, so that messages reach the counter from the
    // start. It lives on main's stack and so outlasts the command, which returns before main does.
    CCountingPrompter prompter;
    SetPrompter(&prompter);
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // The program and command names are dropped from what the command sees. For "quindale-cli
    // print t.idx --output t.pdf", argc is 5, and the command gets 3 arguments starting with
    // "t.idx". With a bare command name it gets 0 arguments, so each command has to check for
    // missing ones itself.
    for (const CliCommand& command : kCommands)
        if (argc >= 2 && std::strcmp(argv[1], command.szName) == 0)
            return command.run(argc - 2, argv + 2, prompter.m_nFailures);
    // Reached with no arguments or an unknown command. The usage goes to standard error with
    // status 1, unlike --help, so a script reading standard output does not mistake it for a
    // result.
    std::fputs(kUsage, stderr);
    return 1;
}
