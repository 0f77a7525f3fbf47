#include "ui/app/SectionTemplates.h"

#include "core/sections/CQdSectionDoc.h"
#include "ui/sections/CQuestionPreviewPane.h"
#include "ui/sections/CSectionView.h"

SectionTemplateFactories SectionFactories(int type, SectionWindowServices services)
{
    return {[type] { return std::unique_ptr<CQdDocument>(CreateSectionDoc(static_cast<SectionType>(type))); },
            [services = std::move(services)](CQdDocument& doc) -> CView* {
                CSectionView* view = CreateSectionView(static_cast<CQdSectionDoc&>(doc));
                view->SetFileChooser(services.chooser);
                view->SetSpelling(services.spelling);
                CPictureCommands::Attach(*view, services);
                CQuestionPreviewPane::Attach(*view, services.profile);
                return view;
            }};
}
