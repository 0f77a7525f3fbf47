#pragma once
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/grading/PageReading.h"

// Reads scanned pages on several threads while the next ones are still
// being loaded. Only a few pictures wait at a time, so a class's scans are
// never all in memory; the readings come back in the order given.
class CParallelReader {
public:
    // With one thread every page is read at once in Add, on the caller's.
    CParallelReader(const ISheetLookup& sheets, bool crops, int threads);
    ~CParallelReader();
    CParallelReader(const CParallelReader&) = delete;
    CParallelReader& operator=(const CParallelReader&) = delete;

    void Add(const std::string& file, int page, GreyImage&& image);
    // Waits for every page and hands the readings over.
    std::vector<PageReading> Finish();

    // The machine's cores, at least 1.
    static int DefaultThreads();

private:
    struct Job {
        size_t nIndex;
        std::string strFile;
        int nPage;
        GreyImage image;
    };
    void Work();
    PageReading Read(Job& job) const;

    const ISheetLookup& m_sheets;
    const bool m_bCrops;
    std::vector<std::thread> m_workers;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Job> m_jobs;
    size_t m_nMaxWaiting;
    bool m_bDone = false;
    std::vector<PageReading> m_results;
};
