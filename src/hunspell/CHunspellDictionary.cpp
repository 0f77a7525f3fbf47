/*
 * Checks spelling with Hunspell against a main dictionary and the user's own word file, and adds
 * words to that file. Load comes first: it finds the main dictionary, notes its encoding and then
 * feeds it the custom words. Words pass between Windows-1252, UTF-8 and that encoding on their way
 * in and out. Answers are cached in m_known, so code that adds words has to drop the answers it
 * outdates.
 */
#include "hunspell/CHunspellDictionary.h"

#include "core/common/Cp1252.h"
#include "core/common/CSafeFileWriter.h"
#include "core/common/FileUtil.h"
#include "core/common/IPrompter.h"

#include <hunspell.hxx>

#include <iconv.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <system_error>

namespace {

// The known-word answers are forgotten beyond this many, so a long session
// cannot grow them without end.
constexpr size_t kKnownMax = 100000;

// Hyphens and letter case are ignored, so "utf-8" matches "UTF8". An empty name counts as UTF-8
// too, and words then pass unconverted.
bool IsUtf8(const std::string& encoding)
{
    std::string e = FileUtil::ToUpperAscii(encoding);
    e.erase(std::remove(e.begin(), e.end(), '-'), e.end());
    return e.empty() || e == "UTF8";
}

// Another encoding through iconv; false when a character has no place in it.
bool Iconv(const std::string& in, const std::string& from, const std::string& to, std::string& out)
{
    iconv_t cd = iconv_open(to.c_str(), from.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    // Room for four bytes out for each byte in, plus 8: a 5-byte word gets 28. The unused end is
    // cut off below by what iconv left in dstLeft.
    out.assign(in.size() * 4 + 8, '\0');
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char* dst = out.data();
    size_t dstLeft = out.size();
    const size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    // A conversion that stopped short is refused whole, though out has been overwritten by then,
    // so callers use it only on true.
    if (rc == static_cast<size_t>(-1) || srcLeft != 0) return false;
    out.resize(out.size() - dstLeft);
    return true;
}

std::string Join(const std::vector<std::string>& dirs)
{
    std::string out;
    for (const std::string& dir : dirs) out += (out.empty() ? "" : ", ") + dir;
    return out;
}

} // namespace

CHunspellDictionary::CHunspellDictionary(HunspellPlaces places) : m_places(std::move(places)) {}

// Defined here, where Hunspell is a complete type; the header only declares it, and unique_ptr
// cannot delete an incomplete type.
CHunspellDictionary::~CHunspellDictionary() = default;

std::vector<std::string> CHunspellDictionary::DefaultDictionaryDirs(const std::string& programDir)
{
    std::vector<std::string> dirs;
    if (const char* env = std::getenv("DICPATH")) {
        std::string list = env;
        // Empty entries are skipped. "/a::/b" gives "/a" (0 to 2), nothing at 3, then "/b" (4 to
        // 6); start becomes 7, past the size of 6, and the loop ends.
        for (size_t start = 0; start <= list.size();) {
            size_t colon = list.find(':', start);
            if (colon == std::string::npos) colon = list.size();
            if (colon > start) dirs.push_back(list.substr(start, colon - start));
            start = colon + 1;
        }
    }
    for (const char* dir : {"/usr/share/hunspell", "/usr/local/share/hunspell", "/usr/share/myspell",
                            "/usr/share/myspell/dicts"})
        dirs.emplace_back(dir);
    // A distribution without the dictionary: the one that came with the program.
    if (!programDir.empty()) {
        dirs.push_back(programDir);
        dirs.push_back(programDir + "/dictionaries");
    }
    return dirs;
}

bool CHunspellDictionary::Load(const std::string& name, std::string* error)
{
    try {
        // The main dictionary is looked for until one is loaded and then kept, so later calls can
        // only change the custom one.
        if (!m_pHunspell) {
            const std::string& lang = m_places.strLanguage;
            for (const std::string& dir : m_places.dictionaryDirs) {
                const std::string aff = dir + "/" + lang + ".aff", dic = dir + "/" + lang + ".dic";
                // Both files must be in the same directory; one with half the pair is passed over
                // for the next.
                if (!FileUtil::IsRegularFile(aff) || !FileUtil::IsRegularFile(dic)) continue;
                m_pHunspell = std::make_unique<Hunspell>(aff.c_str(), dic.c_str());
                // Read before LoadCustomWords runs, since that converts each word to this
                // encoding.
                m_strEncoding = m_pHunspell->get_dict_encoding();
                break;
            }
            if (!m_pHunspell) {
                if (error)
                    *error = "No spelling dictionary was found. Looked for " + lang + ".aff and " + lang +
                             ".dic in: " + Join(m_places.dictionaryDirs) + ".";
                return false;
            }
        }
        // Asking again for the custom dictionary already in use does not read its file again.
        if (name != m_strCustomName || m_strCustomPath.empty()) {
            m_strCustomName = name;
            m_strCustomPath = m_places.strUserDir + "/" + name;
            LoadCustomWords();
        }
    } catch (const std::exception& e) {
        // Dropping the object makes IsLoaded false, and the next Load searches the directories
        // anew.
        m_pHunspell.reset();
        if (error) *error = std::string("The spelling dictionary could not be loaded: ") + e.what();
        return false;
    }
    return true;
}

void CHunspellDictionary::LoadCustomWords()
{
    m_customWords.clear();
    m_customSet.clear();
    m_strCustomError.clear();
    m_bCustomErrorShown = false;
    std::string bytes, error;
    const FileUtil::ReadResult read =
        FileUtil::ReadFile(m_strCustomPath, bytes, FileUtil::kMaxWholeFileBytes, &error);
    if (read == FileUtil::ReadResult::Missing) {
        // Made now, so that the teacher finds it; a directory that takes no
        // file is reported when a word is added.
        std::error_code ec;
        // The error_code form does not throw when the directory cannot be made.
        std::filesystem::create_directories(m_places.strUserDir, ec);
        CSafeFileWriter::Write(m_strCustomPath, std::string());
        return;
    }
    if (read == FileUtil::ReadResult::TooLarge)
        m_strCustomError = "it is larger than " + std::to_string(FileUtil::kMaxWholeFileBytes / (1024 * 1024)) + " MB";
    else if (read != FileUtil::ReadResult::Ok)
        m_strCustomError = error.empty() ? "it could not be read" : error;
    // With an error set the word list stays empty, and AddWord refuses to write; otherwise it
    // would replace the unread file with the new word alone.
    if (!m_strCustomError.empty()) return;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string word = bytes.substr(start, end - start);
        start = end + 1;
        if (!word.empty() && word.back() == '\r') word.pop_back();
        // The set drops repeated words while the vector keeps the file's order, which AddWord
        // writes back.
        if (word.empty() || !m_customSet.insert(word).second) continue;
        m_customWords.push_back(word);
        std::string encoded;
        // A word the dictionary's encoding cannot hold is not given to Hunspell, but it stays in
        // m_customWords, so the next rewrite of the file keeps it.
        if (IsUtf8(m_strEncoding) || Iconv(word, "UTF-8", m_strEncoding, encoded))
            m_pHunspell->add(IsUtf8(m_strEncoding) ? word : encoded);
    }
    // Answers cached earlier may call a word unknown that has just been added.
    m_known.clear();
}

bool CHunspellDictionary::OpenCustom(const std::string& name)
{
    std::string error;
    if (!Load(name, &error)) {
        QdMessage(error, MsgIcon::Stop);
        return false;
    }
    // The check goes on with the main dictionary; said once a load.
    if (!m_strCustomError.empty() && !m_bCustomErrorShown) {
        m_bCustomErrorShown = true;
        QdMessage(CustomUnreadMessage(), MsgIcon::Exclamation);
    }
    return true;
}

std::string CHunspellDictionary::CustomUnreadMessage() const
{
    return "The custom dictionary " + m_strCustomPath + " could not be read: " + m_strCustomError
           + ". Its words are not used, and no word can be added to it.";
}

bool CHunspellDictionary::ToDictionary(const std::string& word, std::string& out) const
{
    const std::string utf8 = Cp1252::ToUtf8(word);
    if (IsUtf8(m_strEncoding)) {
        out = utf8;
        return true;
    }
    return Iconv(utf8, "UTF-8", m_strEncoding, out);
}

bool CHunspellDictionary::FromDictionary(const std::string& word, std::string& out) const
{
    std::string utf8 = word;
    // When the dictionary is in UTF-8 the copy above already is the result, and Iconv is not
    // called.
    if (!IsUtf8(m_strEncoding) && !Iconv(word, m_strEncoding, "UTF-8", utf8)) return false;
    return Cp1252::FromUtf8(utf8, out);
}

bool CHunspellDictionary::IsKnown(const std::string& word)
{
    // With no dictionary loaded every word passes, so a text is not marked as misspelled from end
    // to end.
    if (!m_pHunspell) return true;
    const auto cached = m_known.find(word);
    if (cached != m_known.end()) return cached->second;
    std::string encoded;
    // A word the dictionary's encoding cannot hold is no word of it.
    const bool known = ToDictionary(word, encoded) && m_pHunspell->spell(encoded);
    // The whole cache goes at once, as no record is kept of which answers are old; they are simply
    // asked of Hunspell again.
    if (m_known.size() >= kKnownMax) m_known.clear();
    m_known.emplace(word, known);
    return known;
}

std::vector<std::string> CHunspellDictionary::Suggest(const std::string& word)
{
    std::vector<std::string> out;
    std::string encoded;
    if (!m_pHunspell || !ToDictionary(word, encoded)) return out;
    for (const std::string& s : m_pHunspell->suggest(encoded)) {
        std::string bytes;
        // A suggestion a test file cannot hold is no use to the teacher.
        if (FromDictionary(s, bytes)) out.push_back(bytes);
    }
    return out;
}

bool CHunspellDictionary::AddWord(const std::string& word)
{
    if (!m_pHunspell || word.empty()) return false;
    if (!m_strCustomError.empty()) {
        QdMessage("Unable to add the word to the custom dictionary " + m_strCustomPath + ": " + m_strCustomError
                      + ". It was left as it is.",
                  MsgIcon::Stop);
        return false;
    }
    const std::string utf8 = Cp1252::ToUtf8(word);
    // A word already in the list is a success without touching the file.
    if (m_customSet.count(utf8) != 0) return true;
    std::string bytes;
    // The file is written whole from memory, the new word last. With "foo" and "bar" held, adding
    // "baz" writes "foo\nbar\nbaz\n".
    for (const std::string& w : m_customWords) bytes += w + "\n";
    bytes += utf8 + "\n";
    std::string error;
    std::error_code ec;
    std::filesystem::create_directories(m_places.strUserDir, ec);
    if (!CSafeFileWriter::Write(m_strCustomPath, bytes, &error)) {
        QdMessage("Unable to add the word to the custom dictionary " + m_strCustomPath + ": " + error, MsgIcon::Stop);
        return false;
    }
    // Memory changes only after the write has succeeded, so a failed one leaves the list matching
    // the file and the word can be tried again.
    m_customWords.push_back(utf8);
    m_customSet.insert(utf8);
    std::string encoded;
    if (ToDictionary(word, encoded)) m_pHunspell->add(encoded);
    // The word was probably cached as unknown before it was added; left there, IsKnown would go on
    // giving that answer.
    m_known.erase(word);
    return true;
}
