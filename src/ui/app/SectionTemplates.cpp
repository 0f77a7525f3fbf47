#include "ui/app/SectionTemplates.h"

#include "core/sections/CQdSectionDoc.h"
#include "ui/sections/CSectionView.h"

SectionTemplateFactories SectionFactories(int type, std::function<IFileChooser&()> chooser)
{
    return {[type] { return std::unique_ptr<CQdDocument>(CreateSectionDoc(static_cast<SectionType>(type))); },
            [chooser](CQdDocument& doc) -> CView* {
                CSectionView* view = CreateSectionView(static_cast<CQdSectionDoc&>(doc));
                view->SetFileChooser(chooser);
                return view;
            }};
}
