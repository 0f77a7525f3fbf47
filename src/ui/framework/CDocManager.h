#pragma once
#include <QObject>

#include <memory>
#include <string>
#include <vector>

class CDocTemplate;
class CMdiChildFrame;
class CQdDocument;
class IFileChooser;
class QWidget;

// The registered templates and the framework's document chores: open or
// activate by path, save and save-as, close. It owns the templates; what
// happens below it reaches the program through its signals.
class CDocManager : public QObject {
    Q_OBJECT
public:
    CDocManager();
    ~CDocManager() override;

    CDocTemplate& AddDocTemplate(std::unique_ptr<CDocTemplate> tmpl);
    int GetTemplateCount() const { return static_cast<int>(m_templates.size()); }
    CDocTemplate* GetTemplate(int position) const;
    CDocTemplate* TemplateOf(const CQdDocument* doc) const;

    // The window file dialogs belong to.
    void SetDialogParent(QWidget* parent) { m_pDialogParent = parent; }
    void SetFileChooser(IFileChooser* chooser) { m_pFileChooser = chooser; }
    IFileChooser& FileChooser() const { return *m_pFileChooser; }

    // Activates the document when the file is already open, else opens it
    // through the template whose extension matches (the first template
    // when none does). Null when nothing was opened.
    CQdDocument* OpenDocumentFile(const std::string& path);
    // The open document of that path among templates 0 to lastTemplate.
    CQdDocument* FindOpenDocument(const std::string& path, int lastTemplate) const;
    void ActivateDocument(CQdDocument& doc);
    std::vector<CQdDocument*> GetDocuments() const;

    // Save: asks for a name (Save As) when the document has none or its
    // file is read-only.
    bool DoFileSave(CQdDocument& doc);
    // Asks for a name (Save As) when `askName` or the document has none.
    bool DoSave(CQdDocument& doc, bool askName);
    // Every document's save question, sections before tests; false when
    // one is cancelled or fails.
    bool SaveAllModified();
    // Closes the document's window after the refusal check and the save
    // question; false when it stays open.
    bool CloseDocument(CQdDocument& doc);
    // Program end: everything closes, no refusal, no question.
    void CloseAllDocuments();
    // Every window's caption from its document; two windows that would
    // show the same caption show the longer one, with the file.
    void RefreshCaptions();

signals:
    // A document was opened or saved under a name.
    void addToRecent(const std::string& path);
    void frameCreated(CMdiChildFrame* frame);
    void documentClosing(CQdDocument* doc);
    void documentStateChanged();

private:
    std::vector<std::unique_ptr<CDocTemplate>> m_templates;
    QWidget* m_pDialogParent = nullptr;
    std::unique_ptr<IFileChooser> m_defaultChooser;
    IFileChooser* m_pFileChooser;
};
