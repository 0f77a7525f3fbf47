#pragma once
#include "ui/framework/CDocTemplate.h"

// How the template of section type k (position k + 1) makes its document
// and its window.
struct SectionTemplateFactories {
    CDocTemplate::DocFactory doc;
    CDocTemplate::ViewFactory view;
};
SectionTemplateFactories SectionFactories(int type);
