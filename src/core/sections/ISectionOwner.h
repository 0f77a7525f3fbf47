#pragma once
#include <memory>
#include <string>

// The test that lists a section. A section reports its save and its close
// through this, so the sections need not know the test index.
class ISectionOwner {
public:
    virtual ~ISectionOwner() = default;
    // The section file at `sectionPath` was written with `count` records;
    // the owner records the count and saves itself. False when that failed
    // (the owner has said why).
    virtual bool OnSectionSaved(const std::string& sectionPath, int count) = 0;
    // The section's window closed: its open flag is cleared.
    virtual void OnSectionClosed(const std::string& sectionPath) = 0;
    // Expires when the owner goes, so that a section outliving it never
    // reaches it.
    virtual std::weak_ptr<void> GetOwnerLifeToken() const = 0;
};
