#pragma once
#include "ui/framework/CDocTemplate.h"

class CSpellService;

// How the template of section type k (position k + 1) makes its document
// and its window; the windows check spelling with `spelling` (may be null).
struct SectionTemplateFactories {
    CDocTemplate::DocFactory doc;
    CDocTemplate::ViewFactory view;
};
SectionTemplateFactories SectionFactories(int type, CSpellService* spelling = nullptr);
