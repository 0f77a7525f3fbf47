#pragma once
#include <memory>
#include <string>

#include "core/sections/CQdSectionDoc.h"
#include "core/sections/SectionTypes.h"

// A document of `type` bound to `sectionPath`, for one read: printing,
// batch generation and Get Questions.
std::unique_ptr<CQdSectionDoc> CreateSectionDoc(SectionType type, const std::string& sectionPath = std::string());
