#pragma once
#include "ui/framework/CDocTemplate.h"

#include <functional>

class CSpellService;
class IFileChooser;

// What the program hands every section window it makes.
struct SectionWindowServices {
    // The file dialogs (Get Questions, Import Questions).
    std::function<IFileChooser&()> chooser;
    // The word list of Check Spelling and the underlining; may be null.
    CSpellService* spelling = nullptr;
};

// How the template of section type k (position k + 1) makes its document
// and its window.
struct SectionTemplateFactories {
    CDocTemplate::DocFactory doc;
    CDocTemplate::ViewFactory view;
};
SectionTemplateFactories SectionFactories(int type, SectionWindowServices services);
