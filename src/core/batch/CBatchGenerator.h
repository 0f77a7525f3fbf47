#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/batch/BatchRequest.h"
#include "core/common/CQdRandom.h"
#include "core/common/IClock.h"

class CQdIdxDoc;
class CQdSection;
class CQdSectionDoc;
class CSafeFileBatch;
class IBatchNotice;

// Writes the temporary tests TEMP01 to TEMPnn beside a test: each a whole
// test (index, heading and section files) drawing the chosen number of
// questions from each section. One generator object serves one run; the
// run seeds its random generator once, so every version differs from the
// others even when all are made within the same second.
class CBatchGenerator {
public:
    // `clock` seeds a run that is given no seed.
    explicit CBatchGenerator(const IClock& clock = SystemClock());
    ~CBatchGenerator();
    CBatchGenerator(const CBatchGenerator&) = delete;
    CBatchGenerator& operator=(const CBatchGenerator&) = delete;

    // Not owned; null (the default) shows nothing.
    void SetNotice(IBatchNotice* notice) { m_pNotice = notice; }

    // The Batch Tests command once its dialog is confirmed: "No questions
    // were selected" when no counter is 1 or more, else GenerateBatch.
    // False when nothing was generated or a failure was reported on the way.
    bool Run(const BatchRequest& request);
    // The whole run: the folder checked, earlier batch files deleted, then
    // tests 1 to N, each written whole or not at all, then "Test generation
    // is complete". False when any failure was reported.
    bool GenerateBatch(const BatchRequest& request);
    // The generator's state at the start of the last run, which repeats
    // the run when given as the request's seed; empty before any run.
    std::optional<uint32_t> GetSeed() const { return m_nSeed; }

private:
    // A chosen section entry, read once for the whole run.
    struct SourceSection {
        const CQdSection* pEntry = nullptr;
        int nCounter = 0;
        std::unique_ptr<CQdSectionDoc> pDoc;
        // Records read that the section file really holds.
        int nRecords = 0;
    };

    bool RefuseSource(const BatchRequest& request) const;
    void ReadSources();
    // Stages the heading, section and index files of test `g` in m_pFiles,
    // making the draws of its sections whether or not it is written.
    void WriteBatchTest(int g);
    // Stages one file of the test in progress, unless an earlier file of it
    // failed; on failure `failure`, the reason and the test left out.
    void StageFile(const std::string& path, const std::string& bytes, const std::string& failure);
    // The draws of one section and the records they pick, in a document
    // bound to `path`.
    std::unique_ptr<CQdSectionDoc> DrawBatchSection(const SourceSection& source, const std::string& path);
    void ShuffleChoices(CQdSectionDoc& doc);
    void Fail() { m_bAllWritten = false; }

    IBatchNotice* m_pNotice = nullptr;
    std::optional<uint32_t> m_nSeed;
    // State of the run in progress.
    const BatchRequest* m_pRequest = nullptr;
    std::string m_strDir;
    CSafeFileBatch* m_pFiles = nullptr;
    std::vector<SourceSection> m_sources;
    CQdRandom m_random;
    const IClock& m_clock;
    bool m_bAllWritten = true;
    // Every file of the test in progress staged so far.
    bool m_bTestWritten = true;
};
