#include "ui/app/SectionTemplates.h"

#include "core/sections/CQdSectionDoc.h"
#include "core/sections/SectionDocFactory.h"
#include "ui/sections/CQuestionPreviewPane.h"
#include "ui/sections/CSectionView.h"

SectionTemplateFactories SectionFactories(int type, SectionWindowServices services)
{
    const IClock* clock = services.clock;
    return {[type, clock] {
                std::unique_ptr<CQdSectionDoc> doc = CreateSectionDoc(static_cast<SectionType>(type));
                if (clock) doc->SetClock(*clock);
                return std::unique_ptr<CQdDocument>(std::move(doc));
            },
            [services = std::move(services)](CQdDocument& doc) -> CView* {
                CSectionView* view = CreateSectionView(static_cast<CQdSectionDoc&>(doc));
                view->SetFileChooser(services.chooser);
                view->SetSpelling(services.spelling);
                CPictureCommands::Attach(*view, services);
                CQuestionPreviewPane::Attach(*view, services.profile);
                return view;
            }};
}
