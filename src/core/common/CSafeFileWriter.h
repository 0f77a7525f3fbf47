#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Writes a file so that a failure never destroys the last good copy: the
// bytes go to a temporary file in the target's directory, which is flushed,
// synced and then renamed over the target, and the directory is synced so
// that the rename lasts. A symbolic link is written through to its real
// target; an existing file keeps its permissions, and its owner and group
// where the process may keep them. A read-only target is refused.
class CSafeFileWriter {
public:
    enum class Result { Ok, CannotCreate, WriteFailed, SourceFailed };
    // On any failure the target is untouched, no temporary file is left
    // behind and `error` (when given) says why.
    static Result WriteEx(const std::string& path, const std::string& bytes, std::string* error = nullptr);
    // Copies the file at `source` in chunks, so that its size never matters.
    // SourceFailed when it cannot be opened or read (checked before the
    // target's directory is touched).
    static Result CopyEx(const std::string& source, const std::string& path, std::string* error = nullptr);
    static bool Write(const std::string& path, const std::string& bytes, std::string* error = nullptr)
    {
        return WriteEx(path, bytes, error) == Result::Ok;
    }
    // Writes what `produce` hands to its sink piece by piece, so that a large
    // file is never whole in memory. The sink returns false once a write
    // failed; `produce` returns false, with `why`, when its source failed.
    using Sink = std::function<bool(const char* data, size_t size)>;
    using Producer = std::function<bool(const Sink& sink, std::string& why)>;
    static Result StreamEx(const std::string& path, const Producer& produce, std::string* error = nullptr);
    // What can be known before writing: the target is no loop of links, no
    // directory, not read-only, and its directory takes new files. False,
    // with the reason in `error`, when the write would be refused.
    static bool CheckTarget(const std::string& path, std::string* error = nullptr);

    // Test seam, for failures a real file system cannot be made to produce
    // on demand: a test hands the writer an IFaults for as long as a
    // FaultScope lives, and it sees every step of every write.
    enum class Step { Create, Write, Sync, Rename, SyncDirectory };
    class IFaults {
    public:
        virtual ~IFaults() = default;
        // An errno value that fails `step` for `target`; 0 lets it run.
        virtual int Fault(Step step, const std::string& target) = 0;
    };
    class FaultScope {
    public:
        explicit FaultScope(IFaults& faults);
        ~FaultScope();
        FaultScope(const FaultScope&) = delete;
        FaultScope& operator=(const FaultScope&) = delete;

    private:
        IFaults* m_pPrevious;
    };
};

class CSyncWorker;

// Several files written as one: each is staged under a temporary name
// beside its target, and Commit renames them into place only when every one
// was staged: first the other files, then the index files, each directory
// synced once after each of the two, so that an index never lasts without
// the files it lists. Whatever was not committed is removed when the batch
// goes.
class CSafeFileBatch {
public:
    using Result = CSafeFileWriter::Result;
    // EachFile syncs every file as it is staged. InBackground syncs them on
    // a worker thread while the caller makes the next (no thread with one
    // core), and Commit waits for it: many files (a batch of tests, its
    // PDFs) then cost little more than their writing. `cores` is the
    // machine's unless told.
    enum class SyncMode { EachFile, InBackground };
    explicit CSafeFileBatch(SyncMode mode = SyncMode::EachFile, unsigned cores = 0);
    // A batch whose files are synced with `whole`'s, on its worker, to be
    // adopted by it when complete.
    static CSafeFileBatch PartOf(const CSafeFileBatch& whole) { return CSafeFileBatch(whole.m_pSync); }
    ~CSafeFileBatch();
    CSafeFileBatch(const CSafeFileBatch&) = delete;
    CSafeFileBatch& operator=(const CSafeFileBatch&) = delete;

    Result Write(const std::string& path, const std::string& bytes, std::string* error = nullptr);
    Result Copy(const std::string& source, const std::string& path, std::string* error = nullptr);
    Result Stream(const std::string& path, const CSafeFileWriter::Producer& produce, std::string* error = nullptr);
    // Takes over every file staged in `other`, to be committed with this
    // batch's own, after them.
    void Adopt(CSafeFileBatch& other);
    // WriteFailed when a sync, a rename or a directory sync failed: nothing
    // is renamed after a failed sync; after a failed rename or directory
    // sync the files renamed before it stay in place.
    Result Commit(std::string* error = nullptr);
    bool IsEmpty() const { return m_staged.empty(); }

    struct Staged {
        std::string tmp;
        std::string target;
    };

private:
    explicit CSafeFileBatch(std::shared_ptr<CSyncWorker> sync) : m_pSync(std::move(sync)) {}
    Result StageFile(const std::string& path, const CSafeFileWriter::Producer& produce, std::string* error);
    void Keep(const Staged& staged);
    void Discard();
    std::shared_ptr<CSyncWorker> m_pSync; // null: each file synced as it is staged
    std::vector<Staged> m_staged;
};
