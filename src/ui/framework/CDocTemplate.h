#pragma once
#include <QStringList>

#include "ui/framework/MenuTables.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CQdDocument;
class CView;
class CMdiChildFrame;
class CDocManager;

// One kind of document: how to make it, how to show it, which menu its
// windows use and what its files are called. The template owns its open
// documents; a document lives as long as one of its windows does.
class CDocTemplate {
public:
    using DocFactory = std::function<std::unique_ptr<CQdDocument>()>;
    using ViewFactory = std::function<CView*(CQdDocument&)>;

    // `docString` holds the newline-separated fields: window title, document
    // name, new-document name, filter, extension, file type id and name.
    CDocTemplate(CDocManager& manager, int resourceId, MenuKind menu, const char* docString,
                 DocFactory docFactory = {}, ViewFactory viewFactory = {});
    ~CDocTemplate();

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

    std::vector<CMdiChildFrame*> GetFrames(const CQdDocument* doc) const;
    // A window of this template closed; the document goes with its last one.
    void OnFrameClosed(CMdiChildFrame* frame);

private:
    struct Entry {
        std::unique_ptr<CQdDocument> doc;
        std::vector<CMdiChildFrame*> frames;
    };
    Entry* FindEntry(const CQdDocument* doc);
    CMdiChildFrame* CreateNewFrame(CQdDocument& doc);
    void UpdateTitles(CQdDocument& doc);

    CDocManager& m_manager;
    int m_nResourceId;
    MenuKind m_menu;
    QStringList m_docStrings;
    DocFactory m_docFactory;
    ViewFactory m_viewFactory;
    std::vector<std::unique_ptr<Entry>> m_entries;
};
