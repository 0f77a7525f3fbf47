#pragma once
#include "ui/framework/CDocTemplate.h"
#include "ui/pictures/CPictureCommands.h"

class CProfile;
class CSpellService;
class IClock;

// What the program hands every section window it makes: the file dialogs
// (Get Questions, Import Questions and the pictures), the paint program,
// the word list of Check Spelling and the underlining (may be null), and
// the clock each section document is handed (null: the system's), and the
// profile that keeps the print preview pane's width (may be null).
struct SectionWindowServices : PictureServices {
    CSpellService* spelling = nullptr;
    const IClock* clock = nullptr;
    CProfile* profile = nullptr;
};

// How the template of section type k (position k + 1) makes its document
// and its window.
struct SectionTemplateFactories {
    CDocTemplate::DocFactory doc;
    CDocTemplate::ViewFactory view;
};
SectionTemplateFactories SectionFactories(int type, SectionWindowServices services);
