#include "core/sections/SectionDocFactory.h"

#include "core/sections/CEssayDoc.h"
#include "core/sections/CGroupDoc.h"
#include "core/sections/CIdentDoc.h"
#include "core/sections/CMatchDoc.h"
#include "core/sections/CMultDoc.h"
#include "core/sections/CTfDoc.h"

namespace {

template <class D>
std::unique_ptr<CQdSectionDoc> NewDoc(const std::string& sectionPath)
{
    return std::make_unique<D>(sectionPath);
}

// In type-code order.
std::unique_ptr<CQdSectionDoc> (*const kMakers[])(const std::string&) = {
    &NewDoc<CEssayDoc>, &NewDoc<CMultDoc>, &NewDoc<CMatchDoc>, &NewDoc<CTfDoc>, &NewDoc<CIdentDoc>, &NewDoc<CGroupDoc>,
};

} // namespace

std::unique_ptr<CQdSectionDoc> CreateSectionDoc(SectionType type, const std::string& sectionPath)
{
    return kMakers[type](sectionPath);
}
