#pragma once
#include "core/common/IPrompter.h"

// Messages as modal QMessageBox over the active window.
class CMessageBoxPrompter : public IPrompter {
public:
    MsgAnswer Prompt(const std::string& text, MsgIcon icon, MsgButtons buttons) override;
};
