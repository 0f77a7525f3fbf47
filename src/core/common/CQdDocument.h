#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/common/FileUtil.h"

class CQdArchive;

// The document half of the document/view layer: path, title, modified
// flag, the views that watch it, and the framework's open and save steps
// (read or write the whole file through Serialize, report failures with
// the framework's messages).
class CQdDocument {
public:
    CQdDocument();
    virtual ~CQdDocument();
    CQdDocument(const CQdDocument&) = delete;
    CQdDocument& operator=(const CQdDocument&) = delete;

    const std::string& GetPathName() const { return m_strPathName; }
    // Sets the path and, like the framework, the title to the file name.
    virtual void SetPathName(const std::string& path);
    const std::string& GetTitle() const { return m_strDocTitle; }
    virtual void SetTitle(const std::string& title);
    // What the document's window shows as its caption; the title unless
    // the document knows a better name.
    virtual std::string GetCaption() const { return m_strDocTitle; }
    // A longer caption for when two open windows would show the same one.
    virtual std::string GetLongCaption() const { return GetCaption() + " - " + m_strPathName; }

    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true);

    // Views register here; UpdateAllViews calls every one with the hint.
    using Observer = std::function<void(int hint)>;
    int AddObserver(Observer observer);
    void RemoveObserver(int id);
    void UpdateAllViews(int hint = 0);
    // Called whenever the title or the modified flag changes.
    void SetStateChangedHandler(std::function<void()> handler) { m_stateChanged = std::move(handler); }

    // Expires when the document is destroyed, so that a document holding a
    // plain pointer to another can tell whether it is still there.
    std::weak_ptr<void> GetLifeToken() const { return m_lifeToken; }

    virtual bool OnNewDocument();
    virtual bool OnOpenDocument(const std::string& path);
    virtual bool OnSaveDocument(const std::string& path);
    virtual void DeleteContents() {}

    // The one save question of every close path: "Save Changes to %1?".
    // True when the document may go (saved, or No); false on Cancel or a
    // failed save. No keeps the document modified: a close cancelled later
    // must still find the edits.
    virtual bool SaveModified();

    // Loads from or stores into the archive; false when the data is bad.
    // A Serialize that has shown its own message sets m_bReported.
    virtual bool Serialize(CQdArchive& ar);

protected:
    // The name the save question shows.
    virtual std::string SavePromptName() const;
    // The save question itself: "Save Changes to %1?".
    virtual std::string SaveQuestion() const;
    // Yes to the save question.
    virtual bool DoFileSave() { return OnSaveDocument(GetPathName()); }
    // Writes the stored bytes of a save; false with the reason in `error`.
    virtual bool WriteDocumentFile(const std::string& path, const std::string& bytes, std::string& error);

    bool m_bReported = false;
    // Tells the window that the caption may have changed.
    void NotifyStateChanged()
    {
        if (m_stateChanged) m_stateChanged();
    }

private:
    std::string m_strPathName;
    std::string m_strDocTitle;
    bool m_bModified = false;
    std::function<void()> m_stateChanged;
    std::map<int, Observer> m_observers;
    int m_nNextObserver = 1;
    std::shared_ptr<int> m_lifeToken;
};

// The framework's message for a file that could not be read whole: a path
// that names nothing "Cannot find this file", anything else the failure
// with its reason on a second line.
void ReportReadFailure(const std::string& path, FileUtil::ReadResult result, const std::string& why);
// What the program says when memory ran out while working with `path`;
// nothing is lost, the document stays as it was.
std::string NotEnoughMemoryMessage(const std::string& path);
