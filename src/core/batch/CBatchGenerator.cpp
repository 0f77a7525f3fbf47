#include "core/batch/CBatchGenerator.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "core/batch/BatchFiles.h"
#include "core/batch/IBatchNotice.h"
#include "core/common/CQdArchive.h"
#include "core/common/CSafeFileWriter.h"
#include "core/common/FileUtil.h"
#include "core/common/IPrompter.h"
#include "core/common/ShuffleArray.h"
#include "core/pagesetup/HeadingFile.h"
#include "core/sections/CGroupDoc.h"
#include "core/sections/CQdSectionDoc.h"
#include "core/sections/SectionDocFactory.h"
#include "core/testindex/CQdIdxDoc.h"

namespace {

const char kGenerating[] = "Generating Tests";
const char kNoneSelected[] = "No questions were selected";
const char kComplete[] = "Test generation is complete";
const char kNumberOfTests[] = "Please enter an integer between 1 and 99.";
// The heading file's own message, as a test's save shows it.
const char kHeadingWriteFailed[] = "Unable to open Page Setup file for write";

// Choices shorter than this do not print, so they keep their places.
constexpr size_t kPrintableChoice = 2;

int CounterOf(const BatchRequest& request, int index)
{
    return static_cast<size_t>(index) < request.m_counters.size() ? request.m_counters[static_cast<size_t>(index)] : 0;
}

bool IsChosen(const BatchRequest& request, int index, const CQdSection& entry)
{
    // An entry of a type no section document reads cannot come from an
    // index file; it is left out like an unchosen one.
    return CounterOf(request, index) >= 1 && IsValidSectionType(entry.GetType());
}

std::string SectionExtension(int k)
{
    char ext[16];
    std::snprintf(ext, sizeof ext, ".%03d", k);
    return ext;
}

// Answer groups in file order: a header starts a group, every other record
// joins the current one. Records before the first header form a group
// without a header.
std::vector<AnswerGroupPick> GroupRecords(CQdSectionDoc& doc)
{
    std::vector<AnswerGroupPick> groups;
    for (CQuestionPos pos = doc.GetFirstQuestionPosition(); pos;) {
        const CQuestionPos at = pos;
        if (CGroupDoc::IsAnswerGroup(doc.GetNextQuestion(pos))) {
            groups.push_back({at, {}});
        } else {
            if (groups.empty()) groups.emplace_back();
            groups.back().members.push_back(at);
        }
    }
    return groups;
}

} // namespace

CBatchGenerator::CBatchGenerator(const IClock& clock) : m_clock(clock) {}
CBatchGenerator::~CBatchGenerator() = default;

bool CBatchGenerator::Run(const BatchRequest& request)
{
    bool any = false;
    if (request.m_pSource)
        for (int i = 0; i < request.m_pSource->GetSectionCount(); ++i)
            any = any || IsChosen(request, i, *request.m_pSource->GetSection(i));
    if (!any) {
        QdMessage(kNoneSelected, MsgIcon::Exclamation);
        return false;
    }
    return GenerateBatch(request);
}

bool CBatchGenerator::RefuseSource(const BatchRequest& request) const
{
    if (request.m_nTests < kMinBatchTests || request.m_nTests > kMaxBatchTests) {
        QdMessage(kNumberOfTests, MsgIcon::Exclamation);
        return true;
    }
    // A batch first deletes the files of earlier batch tests: a test of
    // such a name would lose its own files before its questions were read.
    const std::string& name = request.m_pSource->GetName();
    if (BatchFiles::IsBatchFileName(name + ".idx")) {
        QdMessage("The test " + name +
                      " is itself a batch test, and a new batch replaces every batch test in its directory. "
                      "Save it under another name and generate the batch from that test.",
                  MsgIcon::Exclamation);
        return true;
    }
    return false;
}

bool CBatchGenerator::GenerateBatch(const BatchRequest& request)
{
    if (!request.m_pSource || RefuseSource(request)) return false;
    // One message for a folder that takes no file, rather than one per file.
    if (!BatchFiles::CheckFolder(request.m_pSource->GetDirectory())) return false;
    m_pRequest = &request;
    m_strDir = request.m_pSource->GetDirectory();
    m_bAllWritten = true;
    // Once per run: every shuffle of the run draws on from here.
    m_nSeed = request.m_nSeed ? *request.m_nSeed : static_cast<uint32_t>(m_clock.Now() & 0xFFFF);
    m_random.Seed(*m_nSeed);

    if (m_pNotice) m_pNotice->ShowNotice(kGenerating);
    std::set<int> teachers;
    if (!BatchFiles::DeleteEarlierBatch(m_strDir, request.m_pSource->GetTestTitle(), teachers)) Fail();
    // Hundreds of small files: synced on a worker while the next test is
    // made, renamed together at the end.
    CSafeFileBatch files(CSafeFileBatch::SyncMode::InBackground);
    ReadSources();
    for (int g = 1; g <= request.m_nTests; ++g) {
        // A test joins the run's files only when every one of its files was
        // staged: an index never lists a section file that is not there.
        CSafeFileBatch test = CSafeFileBatch::PartOf(files);
        m_pFiles = &test;
        // A test of the teacher's under this name stays; it has been
        // reported, and this number is left out.
        m_bTestWritten = teachers.count(g) == 0;
        if (!m_bTestWritten) Fail();
        WriteBatchTest(g);
        if (m_bTestWritten) files.Adopt(test);
        if (m_pNotice) m_pNotice->OnTestGenerated(g, request.m_nTests);
    }
    std::string error;
    if (files.Commit(&error) != CSafeFileBatch::Result::Ok) {
        QdMessage("Unable to write the batch tests in " + m_strDir + " (" + error + ").", MsgIcon::Stop);
        Fail();
    }
    m_pFiles = nullptr;
    m_sources.clear();
    m_pRequest = nullptr;

    if (m_pNotice) {
        m_pNotice->HideNotice();
        m_pNotice->Beep();
    }
    QdMessage(kComplete, MsgIcon::Information);
    return m_bAllWritten;
}

void CBatchGenerator::ReadSources()
{
    const CQdIdxDoc& test = *m_pRequest->m_pSource;
    m_sources.clear();
    for (int i = 0; i < test.GetSectionCount(); ++i) {
        const CQdSection& entry = *test.GetSection(i);
        if (!IsChosen(*m_pRequest, i, entry)) continue;
        SourceSection source;
        source.pEntry = &entry;
        source.nCounter = CounterOf(*m_pRequest, i);
        source.pDoc = CreateSectionDoc(entry.GetType(), test.GetBasePath() + entry.GetExt());
        // A file that cannot be read (its message is shown) or ends early
        // gives only the records it holds: a version never shows a question
        // the teacher did not write.
        if (!source.pDoc->ReadSectionFile(std::max(0, entry.GetCount()), &source.nRecords)) Fail();
        while (source.pDoc->GetQuestionCount() > source.nRecords)
            source.pDoc->RemoveQuestionAt(source.pDoc->GetLastQuestionPosition());
        m_sources.push_back(std::move(source));
    }
}

void CBatchGenerator::WriteBatchTest(int g)
{
    const std::string name = BatchFiles::TestName(g);
    const CQdIdxDoc& source = *m_pRequest->m_pSource;
    CQdIdxDoc test;
    test.SetNameAndDirectory(name, m_strDir);
    test.SetInstructions(source.GetInstructions());
    PageSetup ps = source.GetPageSetup();
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, " - %02d", g);
    ps.m_strTitle += suffix;
    test.SetPageSetup(ps);
    test.SetNormalFont(source.GetNormalFont());
    test.SetInstrFont(source.GetInstrFont());
    int k = 1;
    for (const auto& s : m_sources) {
        // Never more than the records read, which never exceed the source
        // entry's 16-bit count: the count fits the index file.
        const int count = std::min(s.nCounter, s.nRecords);
        test.AddSection(s.pEntry->GetType(), count, s.pEntry->GetTitle(), SectionExtension(k++));
    }

    StageFile(m_strDir + name + ".hed", HeadingFile::Encode(test.PageSetupRecord()), kHeadingWriteFailed);
    k = 0;
    for (const auto& s : m_sources) {
        // Drawn even for a test left out, so that the later tests come out
        // as in any other run of this seed.
        const std::string path = m_strDir + name + SectionExtension(++k);
        const auto section = DrawBatchSection(s, path);
        StageFile(path, section->FormatSectionFile(), section->GetTypeInfo().pszSaveFailed);
    }
    // The index last: renamed into place after every file it lists.
    CQdArchive ar;
    test.SerializeIndex(ar);
    const std::string path = m_strDir + name + ".idx";
    StageFile(path, ar.Data(), "Unable to write the test index " + path);
}

void CBatchGenerator::StageFile(const std::string& path, const std::string& bytes, const std::string& failure)
{
    if (!m_bTestWritten) return;
    std::string error;
    if (BatchFiles::ReplaceLink(path, &error) && m_pFiles->Write(path, bytes, &error) == CSafeFileBatch::Result::Ok)
        return;
    QdMessage(failure + "\n" + error + "\nThis test is left out; generation goes on with the next one.",
              MsgIcon::Stop);
    m_bTestWritten = false;
    Fail();
}

std::unique_ptr<CQdSectionDoc> CBatchGenerator::DrawBatchSection(const SourceSection& source, const std::string& path)
{
    const bool randomize = m_pRequest->m_bRandomize;
    CQdSectionDoc& from = *source.pDoc;
    if (source.pEntry->GetType() == kGroupAnswer) {
        // Every group goes to the file; the entry's count decides how many
        // records of it the test reads.
        auto to = std::make_unique<CGroupDoc>(path);
        std::vector<AnswerGroupPick> groups = GroupRecords(from);
        for (auto& group : groups) ShuffleArray(m_random, randomize, group.members);
        ShuffleArray(m_random, randomize, groups);
        to->AppendGroupCopies(groups);
        return to;
    }
    auto to = CreateSectionDoc(source.pEntry->GetType(), path);
    std::vector<CQuestionPos> positions;
    for (CQuestionPos pos = from.GetFirstQuestionPosition(); pos; from.GetNextQuestion(pos)) positions.push_back(pos);
    ShuffleArray(m_random, randomize, positions);
    to->AppendCopiesOf(positions, source.nCounter);
    if (m_pRequest->m_bShuffleChoices && source.pEntry->GetType() == kMultipleChoice) ShuffleChoices(*to);
    return to;
}

void CBatchGenerator::ShuffleChoices(CQdSectionDoc& doc)
{
    for (CQuestionPos pos = doc.GetFirstQuestionPosition(); pos;) {
        CQdQuestion* record = doc.GetNextQuestion(pos);
        const QuestionFields before = doc.CopyQuestionFields(record);
        std::vector<int> places;
        for (int i = 0; i < 5; ++i)
            if (before.strChoices[static_cast<size_t>(i)].size() >= kPrintableChoice) places.push_back(i);
        if (places.size() < 2) continue;
        std::vector<int> order = places;
        ShuffleArray(m_random, true, order);
        // The choice at order[i] moves to places[i], and the correct letter
        // goes with its choice.
        QuestionFields after = before;
        for (size_t i = 0; i < places.size(); ++i) {
            after.strChoices[static_cast<size_t>(places[i])] = before.strChoices[static_cast<size_t>(order[i])];
            if (before.nNumber == order[i]) after.nNumber = places[i];
        }
        doc.SetQuestionFields(record, after);
    }
}
