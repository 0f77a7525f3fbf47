#pragma once
#include "ui/framework/CDocTemplate.h"
#include "ui/pictures/CPictureCommands.h"

// How the template of section type k (position k + 1) makes its document
// and its window (with the picture commands, which use `pictures`).
struct SectionTemplateFactories {
    CDocTemplate::DocFactory doc;
    CDocTemplate::ViewFactory view;
};
SectionTemplateFactories SectionFactories(int type, const PictureServices& pictures);
