#include "ui/app/SectionTemplates.h"

#include "core/sections/CQdSectionDoc.h"
#include "ui/sections/CSectionView.h"

SectionTemplateFactories SectionFactories(int type, CSpellService* spelling)
{
    return {[type] { return std::unique_ptr<CQdDocument>(CreateSectionDoc(static_cast<SectionType>(type))); },
            [spelling](CQdDocument& doc) -> CView* {
                CSectionView* view = CreateSectionView(static_cast<CQdSectionDoc&>(doc));
                view->SetSpelling(spelling);
                return view;
            }};
}
