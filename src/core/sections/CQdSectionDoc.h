#pragma once
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "core/common/CQdDocument.h"
#include "core/sections/CQdQuestion.h"
#include "core/common/IClock.h"
#include "core/sections/ISectionOwner.h"
#include "core/sections/SectionTypeInfo.h"

class CLineReader;
class CQdSectionDoc;

// Hears of every change to a section's list and records before it is
// made, so that the change can be taken back (the undo history). A record
// leaving the list is handed over instead of destroyed.
class ISectionJournal {
public:
    virtual ~ISectionJournal() = default;
    virtual void OnListChanging() = 0;
    virtual void OnFieldsChanging(const CQdQuestion& record) = 0;
    virtual void OnRecordRemoved(std::unique_ptr<CQdQuestion> record) = 0;
    virtual void OnSaved() = 0;
};

using QuestionList = std::list<std::unique_ptr<CQdQuestion>>;

// A place in a section's question list; null at either end. It stays valid
// while its own record is in the list, whatever else is inserted or removed.
// It knows its list: a document reads records at another document's
// positions (copies between sections) but changes its list only at its own.
class CQuestionPos {
public:
    CQuestionPos() = default;
    bool IsNull() const { return !m_pList; }
    explicit operator bool() const { return m_pList != nullptr; }
    bool operator==(const CQuestionPos& o) const { return m_pList == o.m_pList && (!m_pList || m_it == o.m_it); }
    bool operator!=(const CQuestionPos& o) const { return !(*this == o); }

private:
    friend class CQdSectionDoc;
    CQuestionPos(const QuestionList& list, QuestionList::iterator it) : m_pList(&list), m_it(it) {}
    const QuestionList* m_pList = nullptr;
    QuestionList::iterator m_it{};
};

// The section document of every section type: its questions in section
// order, bound to its section file and to the test index that lists it.
// What differs between the types comes from its SectionTypeInfo; the six
// classes CEssayDoc ... CGroupDoc only pick the entry (and expose the few
// operations of their own type).
class CQdSectionDoc : public CQdDocument {
public:
    ~CQdSectionDoc() override;

    const SectionTypeInfo& GetTypeInfo() const { return m_info; }
    SectionType GetType() const { return m_info.nType; }

    // Binding and files.
    void SetSectionPath(const std::string& path) { m_strSectionPath = path; }
    const std::string& GetSectionPath() const { return m_strSectionPath; }
    // The test that lists the section; not owned. A closed test is never
    // reached, whichever document goes first.
    void SetOwner(ISectionOwner* owner);
    ISectionOwner* GetOwner() const;
    // The clock that seeds new Matching records and Scramble; the
    // system's unless one is handed in.
    void SetClock(const IClock& clock) { m_pClock = &clock; }
    const IClock& Clock() const { return *m_pClock; }

    // Appends `count` records read from the section file, reading no
    // further than they need. False, after the type's message and the
    // system's reason, when the file cannot be read; the list is unchanged then.
    // `recordsInFile` (when given) receives how many of them begin inside
    // the file; the rest are the empty records of a file that ended early.
    bool ReadSectionFile(int count, int* recordsInFile = nullptr);
    // Writes every record to the section file. False, after the type's
    // message, when it cannot be written; the old file is kept then.
    bool WriteSectionFile();
    // The section file's bytes for the records; and the reader on bytes,
    // which returns how many of the records begin inside `bytes`.
    std::string FormatSectionFile() const;
    int AppendFromSectionFile(const std::string& bytes, int count);

    // List access.
    int GetQuestionCount() const { return static_cast<int>(m_questions.size()); }
    CQuestionPos GetFirstQuestionPosition();
    CQuestionPos GetLastQuestionPosition();
    // The position of the record at `index` (0-based), null when out of range.
    CQuestionPos FindIndex(int index);
    // The record at `pos`; `pos` moves to the next (previous) record, or null.
    CQdQuestion* GetNextQuestion(CQuestionPos& pos) const;
    CQdQuestion* GetPrevQuestion(CQuestionPos& pos) const;
    CQdQuestion* GetQuestionAt(CQuestionPos pos) const;
    // Puts `record` at `pos` and hands back the record that was there, so
    // that records can be exchanged (Scramble) without any being lost. A
    // position of another document, or a record of another section type,
    // is refused: `record` comes back and nothing changes.
    std::unique_ptr<CQdQuestion> SetQuestionAt(CQuestionPos pos, std::unique_ptr<CQdQuestion> record);
    void SwapQuestionsAt(CQuestionPos a, CQuestionPos b);

    // Changing records; each marks the document modified. Positions must be
    // this document's own; any other changes nothing.
    // A new record with the type's defaults after `pos` (at the end when
    // `pos` is null); returns its position (null when refused: a foreign
    // position, or a section already holding kMaxQuestions, after a message).
    CQuestionPos InsertQuestionAfter(CQuestionPos pos);
    void RemoveQuestionAt(CQuestionPos pos);
    // True/False takes the marker text itself ("1" true, else false).
    CQdQuestion* AppendQuestion(const QuestionFields& fields);
    // True/False takes the answer as a letter: "T" (any case) is true.
    void SetQuestionFields(CQdQuestion* record, const QuestionFields& fields);
    // Independent copies; True/False gives the answer as "T" or "F".
    QuestionFields CopyQuestionFields(const CQdQuestion* record) const;
    // The same for AppendQuestion: a True/False letter "T" becomes the
    // marker "1", any other "0", so a true statement stays true.
    QuestionFields CopyFieldsForAppend(const CQdQuestion* record) const;
    // Empties the list and hands the records over; Move puts them back
    // in a new order with AppendExistingQuestion.
    std::vector<std::unique_ptr<CQdQuestion>> DetachAllQuestions();
    // False (and the record dropped) when it is of another section type.
    bool AppendExistingQuestion(std::unique_ptr<CQdQuestion> record);
    // `text` equals the record's question text, ignoring the case of A to Z.
    // In a Group Answer section the marker itself is never a duplicate.
    bool IsSameQuestionText(const std::string& text, const CQdQuestion* record) const;
    // Appends copies of the records at the first `n` positions, which may
    // belong to another document of the same type. All or none: false,
    // after the message, when they would not fit in a section.
    bool AppendCopiesOf(const std::vector<CQuestionPos>& positions, int n);

    // Framework overrides.
    // Stores the title followed by the type's suffix: "BIOLOGY.001(Essay)".
    void SetTitle(const std::string& title) override;
    // "Cells and Heredity - Essay": the section's title in its test and
    // its type (the type alone for an untitled section); the long one adds
    // the section file. GetTitle keeps the framework's "BIOLOGY.001(Essay)".
    std::string GetCaption() const override;
    std::string GetLongCaption() const override;
    void DeleteContents() override;
    // Commits the windows' edits, writes the section file and reports the
    // new count to the test. A failed write is reported and leaves the
    // document modified and the test untouched; so does a test that could
    // not record the count. `path` is not used.
    bool OnSaveDocument(const std::string& path) override;
    // The closing rule: the open flag of the section's entry is cleared.
    // Runs once; the destructor runs it if nobody did.
    void OnCloseDocument();

    // The undo history that hears of every change from now on; null for none.
    void SetJournal(ISectionJournal* journal) { m_pJournal = journal; }
    // Undo and redo, which the journal does not hear of: the `count`
    // records from `first` (0-based) leave the list and come back, and
    // `records` take their place.
    std::vector<std::unique_ptr<CQdQuestion>> ReplaceRecords(int first, int count,
                                                             std::vector<std::unique_ptr<CQdQuestion>> records);
    // Exchanges the record's stored fields with `fields`, as they are.
    static void ExchangeFields(CQdQuestion& record, QuestionFields& fields) { std::swap(record.m_fields, fields); }

    // Set by the section window: writes its pending edits into the records
    // before a save.
    void SetCommitEditsHandler(std::function<void()> handler) { m_commitEdits = std::move(handler); }
    // The window's pending edits into the records (before a save or a print).
    void CommitEdits()
    {
        if (m_commitEdits) m_commitEdits();
    }

protected:
    // The question names the section file; Yes saves it there.
    std::string SavePromptName() const override;
    // "Save changes to the section "Cells and Heredity" of BIOLOGY?"; the
    // framework's question with the file's path when no test lists it.
    std::string SaveQuestion() const override;
    bool DoFileSave() override { return OnSaveDocument(SavePromptName()); }

    explicit CQdSectionDoc(SectionType type, const std::string& sectionPath = std::string());

    CQuestionPos FindQuestionImpl(const CQdQuestion* record);
    CQuestionPos InsertAnswerGroupAfterImpl(CQuestionPos pos);

private:
    int ReadRecords(CLineReader& reader, int count, QuestionList& read) const;
    bool IsOwnPosition(CQuestionPos pos) const { return pos.m_pList == &m_questions; }
    CQuestionPos PositionOf(QuestionList::iterator it) { return CQuestionPos(m_questions, it); }
    CQuestionPos InsertRecordAfter(CQuestionPos pos, std::unique_ptr<CQdQuestion> record);
    std::unique_ptr<CQdQuestion> NewRecord(const QuestionFields& fields) const;

    const SectionTypeInfo& m_info;
    QuestionList m_questions;
    std::string m_strSectionPath;
    ISectionOwner* m_pOwner = nullptr;
    const IClock* m_pClock = &SystemClock();
    std::weak_ptr<void> m_ownerLife;
    std::function<void()> m_commitEdits;
    bool m_bClosed = false;
    ISectionJournal* m_pJournal = nullptr;
};
