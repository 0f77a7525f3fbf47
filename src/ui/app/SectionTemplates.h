#pragma once
#include "ui/framework/CDocTemplate.h"

#include <functional>

class IFileChooser;

// How the template of section type k (position k + 1) makes its document
// and its window; the windows ask for files through `chooser`.
struct SectionTemplateFactories {
    CDocTemplate::DocFactory doc;
    CDocTemplate::ViewFactory view;
};
SectionTemplateFactories SectionFactories(int type, std::function<IFileChooser&()> chooser);
