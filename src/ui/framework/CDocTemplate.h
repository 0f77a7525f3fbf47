#pragma once
#include <QObject>
#include <QStringList>

#include "ui/framework/MenuTables.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CQdDocument;
class CView;
class CMdiChildFrame;

// One kind of document: how to make it, how to show it, which menu its
// windows use and what its files are called. The template owns its open
// documents, each shown in one window; a document goes with its window.
// What happens to them is told by signals, never by calls upward.
class CDocTemplate : public QObject {
    Q_OBJECT
public:
    using DocFactory = std::function<std::unique_ptr<CQdDocument>()>;
    using ViewFactory = std::function<CView*(CQdDocument&)>;

    // `docString` holds the newline-separated fields: window title, document
    // name, new-document name, filter, extension, file type id and name.
    CDocTemplate(int resourceId, MenuKind menu, const char* docString, DocFactory docFactory = {},
                 ViewFactory viewFactory = {});
    ~CDocTemplate() override;

    void SetDocumentFactory(DocFactory factory) { m_docFactory = std::move(factory); }
    void SetViewFactory(ViewFactory factory) { m_viewFactory = std::move(factory); }
    bool CanCreate() const { return m_docFactory && m_viewFactory; }

    int GetResourceId() const { return m_nResourceId; }
    MenuKind GetMenuKind() const { return m_menu; }
    enum DocStringIndex { WindowTitle, DocName, FileNewName, FilterName, FilterExt, RegFileTypeId, RegFileTypeName };
    QString GetDocString(DocStringIndex index) const;

    // Opens `path` (already normalised) in a new document and window; null
    // when the document refuses it (it has shown why).
    CQdDocument* OpenDocumentFile(const std::string& path, bool makeVisible = true);
    CQdDocument* FindDocument(const std::string& path) const;
    std::vector<CQdDocument*> GetDocuments() const;
    bool Holds(const CQdDocument* doc) const;
    // The window of an open document, or null.
    CMdiChildFrame* GetFrame(const CQdDocument* doc) const;

signals:
    // A window was made; whoever shows windows takes it.
    void frameCreated(CMdiChildFrame* frame);
    void documentOpened(CQdDocument* doc);
    // The document is about to be destroyed.
    void documentClosing(CQdDocument* doc);
    // A title or modified flag changed, or a window came or went.
    void documentStateChanged();

private:
    struct Entry {
        std::unique_ptr<CQdDocument> doc;
        CMdiChildFrame* frame = nullptr;
    };
    Entry* FindEntry(const CQdDocument* doc) const;
    CMdiChildFrame* CreateNewFrame(CQdDocument& doc);
    void UpdateTitle(CQdDocument& doc);
    void OnFrameClosed(CMdiChildFrame* frame);

    int m_nResourceId;
    MenuKind m_menu;
    QStringList m_docStrings;
    DocFactory m_docFactory;
    ViewFactory m_viewFactory;
    std::vector<std::unique_ptr<Entry>> m_entries;
};
