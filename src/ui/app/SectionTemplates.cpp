#include "ui/app/SectionTemplates.h"

#include "core/sections/CQdSectionDoc.h"
#include "ui/sections/CSectionView.h"

SectionTemplateFactories SectionFactories(int type, const PictureServices& pictures)
{
    return {[type] { return std::unique_ptr<CQdDocument>(CreateSectionDoc(static_cast<SectionType>(type))); },
            [pictures](CQdDocument& doc) -> CView* {
                CSectionView* view = CreateSectionView(static_cast<CQdSectionDoc&>(doc));
                CPictureCommands::Attach(*view, pictures);
                return view;
            }};
}
