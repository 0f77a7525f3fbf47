#include "core/grading/CParallelReader.h"

#include <algorithm>

#include <opencv2/core/utility.hpp>

CParallelReader::CParallelReader(const ISheetLookup& sheets, bool crops, int threads)
    : m_sheets(sheets), m_bCrops(crops), m_nMaxWaiting(static_cast<size_t>(std::max(threads, 1)) * 2)
{
    // Pages are spread over threads here; OpenCV's own pool inside each
    // read would only spin for cores the others already use.
    cv::setNumThreads(0);
    for (int i = 0; threads > 1 && i < threads; ++i) m_workers.emplace_back([this] { Work(); });
}

CParallelReader::~CParallelReader()
{
    Finish();
}

int CParallelReader::DefaultThreads()
{
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

PageReading CParallelReader::Read(Job& job) const
{
    PageReading reading = ReadPage(job.image, m_sheets, m_bCrops);
    reading.strFile = job.strFile;
    reading.nPage = job.nPage;
    return reading;
}

void CParallelReader::Add(const std::string& file, int page, GreyImage&& image)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const size_t index = m_results.size();
    m_results.emplace_back();
    Job job{index, file, page, std::move(image)};
    if (m_workers.empty()) {
        m_results[index] = Read(job);
        return;
    }
    m_changed.wait(lock, [this] { return m_jobs.size() < m_nMaxWaiting; });
    m_jobs.push_back(std::move(job));
    m_changed.notify_all();
}

void CParallelReader::Work()
{
    for (;;) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_bDone || !m_jobs.empty(); });
        if (m_jobs.empty()) return;
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_changed.notify_all();
        lock.unlock();
        PageReading reading = Read(job);
        lock.lock();
        m_results[job.nIndex] = std::move(reading);
    }
}

std::vector<PageReading> CParallelReader::Finish()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bDone = true;
    }
    m_changed.notify_all();
    for (std::thread& t : m_workers) t.join();
    m_workers.clear();
    return std::move(m_results);
}
