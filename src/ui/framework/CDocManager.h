#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CDocTemplate;
class CMainFrame;
class CMdiChildFrame;
class CQdDocument;
class IFileChooser;

// The registered templates and the framework's document chores: open or
// activate by path, save and save-as, ask about unsaved changes, close.
class CDocManager {
public:
    CDocManager();
    ~CDocManager();

    CDocTemplate& AddDocTemplate(std::unique_ptr<CDocTemplate> tmpl);
    int GetTemplateCount() const { return static_cast<int>(m_templates.size()); }
    CDocTemplate* GetTemplate(int position) const;
    CDocTemplate* TemplateOf(const CQdDocument* doc) const;

    void SetMainFrame(CMainFrame* frame) { m_pMainFrame = frame; }
    CMainFrame* GetMainFrame() const { return m_pMainFrame; }
    void SetFileChooser(IFileChooser* chooser) { m_pFileChooser = chooser; }
    IFileChooser& FileChooser() const { return *m_pFileChooser; }
    // Every document opened or saved under a name is reported here.
    std::function<void(const std::string&)> m_onAddToRecent;
    // Runs when a document is about to be destroyed.
    std::function<void(CQdDocument&)> m_onDocumentClosing;

    // Full path with "." and ".." resolved; symbolic links too when the
    // file exists, so that two spellings of one file are one document.
    static std::string NormalisePath(const std::string& path);
    static bool SamePath(const std::string& a, const std::string& b);

    // Activates the document when the file is already open, else opens it
    // through the template whose extension matches (the first template
    // when none does). Null when nothing was opened.
    CQdDocument* OpenDocumentFile(const std::string& path);
    // The open document of that path among templates 0 to lastTemplate.
    CQdDocument* FindOpenDocument(const std::string& path, int lastTemplate) const;
    void ActivateDocument(CQdDocument& doc);
    std::vector<CQdDocument*> GetDocuments() const;

    bool DoFileSave(CQdDocument& doc);
    // Asks for a name (Save As) when `askName` or the document has none.
    bool DoSave(CQdDocument& doc, bool askName);
    // "Save Changes to %1?"; false when the user cancels or the save fails.
    bool SaveModified(CQdDocument& doc);
    bool SaveAllModified();
    // Closes every window of the document after the refusal check and the
    // save question; false when it stays open.
    bool CloseDocument(CQdDocument& doc);
    // The checks for closing one window (the last of its document asks).
    bool CanCloseFrame(CMdiChildFrame& frame);
    // Program end: everything closes, no refusal, no question.
    void CloseAllDocuments();

    // Calls from the templates.
    void AddFrame(CMdiChildFrame* frame);
    void OnDocumentOpened(CQdDocument& doc);
    void OnDocumentClosing(CQdDocument& doc);
    void OnDocumentStateChanged();

private:
    std::vector<std::unique_ptr<CDocTemplate>> m_templates;
    CMainFrame* m_pMainFrame = nullptr;
    std::unique_ptr<IFileChooser> m_defaultChooser;
    IFileChooser* m_pFileChooser;
};
