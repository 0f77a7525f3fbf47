#include "ui/spelling/CSpellService.h"

#include "core/spelling/ISpellChecker.h"
#include "ui/spelling/CSpellHighlighter.h"

#include <QCoreApplication>
#include <QFileInfo>

CSpellService::CSpellService(HunspellPlaces places, QObject* parent)
    : QObject(parent), m_pDictionary(std::make_unique<CHunspellDictionary>(std::move(places)))
{
}

CSpellService::~CSpellService() = default;

HunspellPlaces CSpellService::ProgramPlaces(const std::string& profilePath)
{
    HunspellPlaces places;
    places.dictionaryDirs = CHunspellDictionary::DefaultDictionaryDirs(QCoreApplication::applicationDirPath().toStdString());
    // Beside the profile: QUINDALE_INI moves both together, as tests need.
    places.strUserDir = QFileInfo(QString::fromStdString(profilePath)).absolutePath().toStdString();
    return places;
}

CHunspellDictionary* CSpellService::LoadedWords()
{
    // One quiet try; Check Spelling tries again and tells why it failed.
    if (!m_pDictionary->IsLoaded() && !m_bTried) {
        m_bTried = true;
        m_pDictionary->Load(kCustomDictionary);
    }
    return m_pDictionary->IsLoaded() ? m_pDictionary.get() : nullptr;
}

bool CSpellService::AddWord(const std::string& word)
{
    const bool added = m_pDictionary->AddWord(word);
    if (added) emit wordsChanged();
    return added;
}

void CSpellService::Underline(QTextDocument* document)
{
    auto* highlighter = new CSpellHighlighter([this] { return LoadedWords(); }, document);
    connect(this, &CSpellService::wordsChanged, highlighter, &CSpellHighlighter::Recheck);
}
