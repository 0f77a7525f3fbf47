#include "core/sections/CQdSectionDoc.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <sys/stat.h>

#include "core/common/CSafeFileWriter.h"
#include "core/common/FileUtil.h"
#include "core/common/IPrompter.h"
#include "core/sections/QuestionLimit.h"
#include "core/sections/QuestionMarkup.h"
#include "core/sections/SectionFile.h"

namespace {

bool EqualsIgnoringAsciiCase(const std::string& a, const std::string& b)
{
    return FileUtil::EqualsNoCase(a, b);
}

} // namespace

bool CQdQuestion::IsAnswerGroup() const
{
    const SectionTypeInfo* info = FindSectionTypeInfo(m_nType);
    return info && info->bAnswerGroups && IsAnswerGroupText(m_fields.strQuestion);
}

CQdSectionDoc::CQdSectionDoc(SectionType type, const std::string& sectionPath)
    : m_info(*FindSectionTypeInfo(type)), m_strSectionPath(sectionPath)
{
}

CQdSectionDoc::~CQdSectionDoc()
{
    OnCloseDocument();
}

void CQdSectionDoc::SetOwner(ISectionOwner* owner)
{
    m_pOwner = owner;
    m_ownerLife = owner ? owner->GetOwnerLifeToken() : std::weak_ptr<void>();
    // The caption names the section by its title in the test.
    NotifyStateChanged();
}

ISectionOwner* CQdSectionDoc::GetOwner() const
{
    return m_pOwner && !m_ownerLife.expired() ? m_pOwner : nullptr;
}

// Files.

bool CQdSectionDoc::ReadSectionFile(int count, int* recordsInFile)
{
    auto failed = [&](const std::string& why) {
        QdMessage(std::string(m_info.pszOpenFailed) + "\n" + m_strSectionPath + ": " + why, MsgIcon::Stop);
        return false;
    };
    struct stat st{};
    if (::stat(m_strSectionPath.c_str(), &st) != 0) return failed(FileUtil::LastErrorText());
    if (!S_ISREG(st.st_mode)) return failed(S_ISDIR(st.st_mode) ? FileUtil::ErrorText(EISDIR) : "not a regular file");
    std::FILE* f = std::fopen(m_strSectionPath.c_str(), "rb");
    if (!f) return failed(FileUtil::LastErrorText());
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(f, &std::fclose);
    try {
        // Built aside so that a failure half-way leaves the list as it was.
        QuestionList read;
        CLineReader reader([f](char* buf, size_t size) { return std::fread(buf, 1, size, f); });
        const int inFile = ReadRecords(reader, count, read);
        if (std::ferror(f)) return failed(FileUtil::LastErrorText());
        m_questions.splice(m_questions.end(), read);
        if (recordsInFile) *recordsInFile = inFile;
    } catch (const std::bad_alloc&) {
        QdMessage(m_info.pszNoMemory, MsgIcon::Stop);
        return false;
    }
    return true;
}

int CQdSectionDoc::AppendFromSectionFile(const std::string& bytes, int count)
{
    size_t taken = 0;
    CLineReader reader([&](char* buf, size_t size) {
        const size_t n = std::min(size, bytes.size() - taken);
        std::copy_n(bytes.data() + taken, n, buf);
        taken += n;
        return n;
    });
    QuestionList read;
    const int inFile = ReadRecords(reader, count, read);
    m_questions.splice(m_questions.end(), read);
    return inFile;
}

int CQdSectionDoc::ReadRecords(CLineReader& reader, int count, QuestionList& read) const
{
    int inFile = 0;
    for (int i = 0; i < count; ++i) {
        if (!reader.AtEnd()) ++inFile;
        auto record = std::unique_ptr<CQdQuestion>(m_info.pfnNewQuestion());
        SectionFile::ReadRecord(reader, m_info, record->m_fields);
        read.push_back(std::move(record));
    }
    return inFile;
}

std::string CQdSectionDoc::FormatSectionFile() const
{
    std::string out;
    for (const auto& record : m_questions) {
        // A place emptied by SetQuestionAt and never filled writes as an
        // empty record, so the file still holds as many as the count says.
        static const QuestionFields kEmpty;
        SectionFile::FormatRecord(m_info, record ? record->m_fields : kEmpty, record && record->IsTrue(), out);
    }
    return out;
}

bool CQdSectionDoc::WriteSectionFile()
{
    // The index could not hold the count: it would wrap and lose the section.
    if (GetQuestionCount() > kMaxQuestions) {
        QdMessage("This section holds " + std::to_string(GetQuestionCount()) + " questions; a section can hold at most " +
                      std::to_string(kMaxQuestions) + ". Delete some and save again.",
                  MsgIcon::Stop);
        return false;
    }
    // A longer text would come back cut in two, shifting every field after
    // it; refuse the write rather than damage the section.
    int number = 1;
    for (const auto& record : m_questions) {
        if (record && !SectionFile::TextsFit(m_info, record->m_fields)) {
            QdMessage("Question " + std::to_string(number) + " holds a text longer than " +
                          std::to_string(kMaxTextLength) +
                          " characters, which a section file cannot hold. Shorten it and save again.",
                      MsgIcon::Stop);
            return false;
        }
        ++number;
    }
    std::string error;
    if (!CSafeFileWriter::Write(m_strSectionPath, FormatSectionFile(), &error)) {
        QdMessage(std::string(m_info.pszSaveFailed) + "\n" + error, MsgIcon::Stop);
        return false;
    }
    return true;
}

// List access.

CQuestionPos CQdSectionDoc::GetFirstQuestionPosition()
{
    return m_questions.empty() ? CQuestionPos() : PositionOf(m_questions.begin());
}

CQuestionPos CQdSectionDoc::GetLastQuestionPosition()
{
    return m_questions.empty() ? CQuestionPos() : PositionOf(std::prev(m_questions.end()));
}

CQuestionPos CQdSectionDoc::FindIndex(int index)
{
    if (index < 0 || index >= GetQuestionCount()) return {};
    return PositionOf(std::next(m_questions.begin(), index));
}

CQdQuestion* CQdSectionDoc::GetNextQuestion(CQuestionPos& pos) const
{
    if (!pos) return nullptr;
    // The position's own list decides where it ends, whichever document walks it.
    CQdQuestion* record = pos.m_it->get();
    auto next = std::next(pos.m_it);
    pos = next == pos.m_pList->end() ? CQuestionPos() : CQuestionPos(*pos.m_pList, next);
    return record;
}

CQdQuestion* CQdSectionDoc::GetPrevQuestion(CQuestionPos& pos) const
{
    if (!pos) return nullptr;
    CQdQuestion* record = pos.m_it->get();
    pos = pos.m_it == pos.m_pList->begin() ? CQuestionPos() : CQuestionPos(*pos.m_pList, std::prev(pos.m_it));
    return record;
}

CQdQuestion* CQdSectionDoc::GetQuestionAt(CQuestionPos pos) const
{
    return pos ? pos.m_it->get() : nullptr;
}

std::unique_ptr<CQdQuestion> CQdSectionDoc::SetQuestionAt(CQuestionPos pos, std::unique_ptr<CQdQuestion> record)
{
    if (!IsOwnPosition(pos) || (record && record->GetType() != GetType())) return record;
    if (m_pJournal) m_pJournal->OnListChanging();
    std::swap(*pos.m_it, record);
    SetModifiedFlag();
    return record;
}

void CQdSectionDoc::SwapQuestionsAt(CQuestionPos a, CQuestionPos b)
{
    if (!IsOwnPosition(a) || !IsOwnPosition(b) || a == b) return;
    if (m_pJournal) m_pJournal->OnListChanging();
    std::swap(*a.m_it, *b.m_it);
    SetModifiedFlag();
}

// Changing records.

std::unique_ptr<CQdQuestion> CQdSectionDoc::NewRecord(const QuestionFields& fields) const
{
    auto record = std::unique_ptr<CQdQuestion>(m_info.pfnNewQuestion());
    QuestionFields& f = record->m_fields;
    QuestionFields source = fields;
    // Only the fields the type keeps in its file.
    for (int k = 0; k < m_info.nLines; ++k) {
        const SectionLine& line = m_info.lines[k];
        if (line.kind == SectionLineKind::kNumber)
            f.nNumber = ToInt16(source.nNumber);
        else
            TextField(f, line.field) = LineBreaksAsCode(TextField(source, line.field));
    }
    return record;
}

CQuestionPos CQdSectionDoc::InsertRecordAfter(CQuestionPos pos, std::unique_ptr<CQdQuestion> record)
{
    if (pos && !IsOwnPosition(pos)) return {};
    if (!CheckQuestionRoom(GetQuestionCount(), 1)) return {};
    if (m_pJournal) m_pJournal->OnListChanging();
    const auto where = pos ? std::next(pos.m_it) : m_questions.end();
    const auto it = m_questions.insert(where, std::move(record));
    SetModifiedFlag();
    return PositionOf(it);
}

CQuestionPos CQdSectionDoc::InsertQuestionAfter(CQuestionPos pos)
{
    QuestionFields defaults;
    if (m_info.bTruthMarker) defaults.strAnswer = "1 ";
    // The seed keeps the printed answer column of a Matching section in
    // the same order for a test and its answer key.
    if (m_info.bSeedFromClock) defaults.nNumber = ToInt16(m_pClock->Now());
    return InsertRecordAfter(pos, NewRecord(defaults));
}

CQuestionPos CQdSectionDoc::InsertAnswerGroupAfterImpl(CQuestionPos pos)
{
    QuestionFields header;
    header.strQuestion = kAnswerGroupMarker;
    return InsertRecordAfter(pos, NewRecord(header));
}

void CQdSectionDoc::RemoveQuestionAt(CQuestionPos pos)
{
    if (!IsOwnPosition(pos)) return;
    if (m_pJournal) {
        m_pJournal->OnListChanging();
        m_pJournal->OnRecordRemoved(std::move(*pos.m_it));
    }
    m_questions.erase(pos.m_it);
    SetModifiedFlag();
}

CQdQuestion* CQdSectionDoc::AppendQuestion(const QuestionFields& fields)
{
    return GetQuestionAt(InsertRecordAfter(CQuestionPos(), NewRecord(fields)));
}

void CQdSectionDoc::SetQuestionFields(CQdQuestion* record, const QuestionFields& fields)
{
    if (!record) return;
    QuestionFields f = fields;
    if (m_info.bTruthMarker) f.strAnswer = EqualsIgnoringAsciiCase(fields.strAnswer, "T") ? "1 " : "0 ";
    if (m_pJournal) m_pJournal->OnFieldsChanging(*record);
    record->m_fields = NewRecord(f)->m_fields;
    SetModifiedFlag();
}

QuestionFields CQdSectionDoc::CopyQuestionFields(const CQdQuestion* record) const
{
    if (!record) return {};
    QuestionFields f = record->m_fields;
    if (m_info.bTruthMarker) f.strAnswer = record->IsTrue() ? "T" : "F";
    return f;
}

QuestionFields CQdSectionDoc::CopyFieldsForAppend(const CQdQuestion* record) const
{
    QuestionFields f = CopyQuestionFields(record);
    // AppendQuestion takes the marker, not the letter.
    if (m_info.bTruthMarker) f.strAnswer = f.strAnswer == "T" ? "1" : "0";
    return f;
}

std::vector<std::unique_ptr<CQdQuestion>> CQdSectionDoc::DetachAllQuestions()
{
    std::vector<std::unique_ptr<CQdQuestion>> records;
    records.reserve(m_questions.size());
    if (m_pJournal) m_pJournal->OnListChanging();
    for (auto& record : m_questions) records.push_back(std::move(record));
    m_questions.clear();
    SetModifiedFlag();
    return records;
}

bool CQdSectionDoc::AppendExistingQuestion(std::unique_ptr<CQdQuestion> record)
{
    if (!record || record->GetType() != GetType()) return false;
    InsertRecordAfter(CQuestionPos(), std::move(record));
    return true;
}

std::vector<std::unique_ptr<CQdQuestion>> CQdSectionDoc::ReplaceRecords(int first, int count,
                                                                       std::vector<std::unique_ptr<CQdQuestion>> records)
{
    std::vector<std::unique_ptr<CQdQuestion>> out;
    auto it = std::next(m_questions.begin(), std::clamp(first, 0, GetQuestionCount()));
    for (int i = 0; i < count && it != m_questions.end(); ++i) {
        out.push_back(std::move(*it));
        it = m_questions.erase(it);
    }
    for (auto& record : records) m_questions.insert(it, std::move(record));
    return out;
}

bool CQdSectionDoc::IsSameQuestionText(const std::string& text, const CQdQuestion* record) const
{
    if (!record) return false;
    if (m_info.bAnswerGroups && EqualsIgnoringAsciiCase(text, kAnswerGroupMarker)) return false;
    return EqualsIgnoringAsciiCase(text, record->m_fields.strQuestion);
}

bool CQdSectionDoc::AppendCopiesOf(const std::vector<CQuestionPos>& positions, int n)
{
    const size_t count = n < 0 ? 0 : std::min(positions.size(), static_cast<size_t>(n));
    // All or none: a part of the questions asked for would be a surprise.
    int adding = 0;
    for (size_t i = 0; i < count; ++i) adding += GetQuestionAt(positions[i]) ? 1 : 0;
    if (!CheckQuestionRoom(GetQuestionCount(), adding)) return false;
    for (size_t i = 0; i < count; ++i) {
        const CQdQuestion* source = GetQuestionAt(positions[i]);
        if (!source) continue;
        AppendQuestion(CopyFieldsForAppend(source));
    }
    return true;
}

CQuestionPos CQdSectionDoc::FindQuestionImpl(const CQdQuestion* record)
{
    for (auto it = m_questions.begin(); it != m_questions.end(); ++it)
        if (it->get() == record) return PositionOf(it);
    return {};
}

// Framework overrides.

void CQdSectionDoc::SetTitle(const std::string& title)
{
    CQdDocument::SetTitle(title + m_info.pszTitleSuffix);
}

void CQdSectionDoc::DeleteContents()
{
    m_questions.clear();
}

bool CQdSectionDoc::OnSaveDocument(const std::string& path)
{
    if (m_strSectionPath.empty()) m_strSectionPath = path;
    CommitEdits();
    // A file that could not be written must not leave the index holding a
    // count the file does not have, nor the document looking saved.
    if (!WriteSectionFile()) return false;
    // An index still holding the old count would make the next open read
    // fewer records and the save after it drop the rest: stay modified so
    // that the next save tries again.
    if (ISectionOwner* owner = GetOwner())
        if (!owner->OnSectionSaved(m_strSectionPath, GetQuestionCount())) return false;
    SetModifiedFlag(false);
    if (m_pJournal) m_pJournal->OnSaved();
    return true;
}

std::string CQdSectionDoc::GetCaption() const
{
    const ISectionOwner* owner = GetOwner();
    const std::string title = owner ? owner->SectionTitleOf(m_strSectionPath) : std::string();
    const std::string type = SectionTypeName(GetType());
    return title.empty() ? type : title + " - " + type;
}

std::string CQdSectionDoc::GetLongCaption() const { return GetCaption() + " - " + SavePromptName(); }

std::string CQdSectionDoc::SaveQuestion() const
{
    const ISectionOwner* owner = GetOwner();
    const std::string test = owner ? owner->TestName() : std::string();
    if (test.empty()) return CQdDocument::SaveQuestion();
    std::string title = owner->SectionTitleOf(m_strSectionPath);
    if (title.empty()) title = SectionTypeName(GetType());
    return "Save changes to the section \"" + title + "\" of " + test + "?";
}

std::string CQdSectionDoc::SavePromptName() const
{
    return m_strSectionPath.empty() ? GetPathName() : m_strSectionPath;
}

void CQdSectionDoc::OnCloseDocument()
{
    if (m_bClosed) return;
    m_bClosed = true;
    if (ISectionOwner* owner = GetOwner()) owner->OnSectionClosed(m_strSectionPath);
}
