#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

// Syncs and closes the files of a batch on a thread of its own while the
// caller makes the next one, so that waiting for the disk overlaps the work.
// A machine with one core gets no thread: the files are synced by the caller
// when many are waiting and at Wait.
class CSyncWorker {
public:
    // Syncs `fd` (the errno value on failure, 0 when done); the safe writer
    // hands its checked fsync here, so that its test seam sees every step.
    using SyncFile = std::function<int(int fd, const std::string& target)>;
    explicit CSyncWorker(SyncFile sync, unsigned cores = std::thread::hardware_concurrency());
    // Files still waiting are closed without a sync: nobody needs them.
    ~CSyncWorker();
    CSyncWorker(const CSyncWorker&) = delete;
    CSyncWorker& operator=(const CSyncWorker&) = delete;

    // Takes over `fd`, open on the staged file for `target`.
    void Add(int fd, const std::string& target);
    // Waits for every file added so far. False, with the first failure as
    // "target: reason" in `error`, when a sync or close failed.
    bool Wait(std::string* error);
    bool HasThread() const { return m_bThreaded; }

private:
    struct Pending {
        int fd;
        std::string target;
    };
    // Holds a few dozen files at most, so that open descriptors stay few.
    static constexpr size_t kMaxPending = 32;
    void Run();
    void SyncOne(const Pending& file);
    void DrainHere();

    SyncFile m_sync;
    bool m_bThreaded;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Pending> m_pending;
    size_t m_nBusy = 0; // taken by the worker, not yet done
    bool m_bStop = false;
    std::string m_strError;
    std::thread m_thread;
};
