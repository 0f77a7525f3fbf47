#pragma once
#include "ui/framework/CDocTemplate.h"

// How the template of section type k (position k + 1) makes its document
// and its window. Empty until the section documents and windows exist: the
// template is registered either way, so the positions never shift.
struct SectionTemplateFactories {
    CDocTemplate::DocFactory doc;
    CDocTemplate::ViewFactory view;
};
SectionTemplateFactories SectionFactories(int type);
