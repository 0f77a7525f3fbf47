#include "core/common/CSyncWorker.h"

#include <cerrno>
#include <unistd.h>

#include "core/common/FileUtil.h"

// Zero cores means the count is unknown: no thread is the safe guess.
CSyncWorker::CSyncWorker(SyncFile sync, unsigned cores) : m_sync(std::move(sync)), m_bThreaded(cores > 1) {}

CSyncWorker::~CSyncWorker()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bStop = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable()) m_thread.join();
    for (const Pending& file : m_pending) ::close(file.fd);
}

void CSyncWorker::Add(int fd, const std::string& target)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_bThreaded) {
        m_pending.push_back({fd, target});
        if (m_pending.size() < kMaxPending) return;
        lock.unlock();
        DrainHere();
        return;
    }
    // Started with the first file: a batch that stages nothing costs no thread.
    if (!m_thread.joinable()) m_thread = std::thread(&CSyncWorker::Run, this);
    m_changed.wait(lock, [this] { return m_pending.size() < kMaxPending; });
    m_pending.push_back({fd, target});
    m_changed.notify_all();
}

bool CSyncWorker::Wait(std::string* error)
{
    if (m_bThreaded) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_pending.empty() && m_nBusy == 0; });
    } else {
        DrainHere();
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_strError.empty()) return true;
    if (error) *error = m_strError;
    return false;
}

void CSyncWorker::Run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_bStop || !m_pending.empty(); });
        if (m_bStop) return;
        const Pending file = m_pending.front();
        m_pending.pop_front();
        ++m_nBusy;
        m_changed.notify_all(); // room for the next file
        lock.unlock();
        SyncOne(file);
        lock.lock();
        --m_nBusy;
        m_changed.notify_all();
    }
}

void CSyncWorker::DrainHere()
{
    for (;;) {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_pending.empty()) return;
        const Pending file = m_pending.front();
        m_pending.pop_front();
        lock.unlock();
        SyncOne(file);
    }
}

void CSyncWorker::SyncOne(const Pending& file)
{
    int err = m_sync(file.fd, file.target);
    // A file system may report a failed write only when the file is closed.
    if (::close(file.fd) != 0 && err == 0) err = errno;
    if (err == 0) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_strError.empty()) m_strError = file.target + ": " + FileUtil::ErrorText(err);
}
