#include "ui/framework/CCmdTarget.h"

void CCmdTarget::OnCommand(int id, Handler handler, UpdateHandler update)
{
    m_handlers[id] = Entry{std::move(handler), std::move(update)};
}

bool CCmdTarget::OnCmdMsg(int id)
{
    CCmdUI ui;
    if (!OnUpdateCmdUI(id, ui)) return false;
    // Copy: the handler may close the window that owns this target.
    const Handler handler = m_handlers.at(id).handler;
    if (ui.m_bEnabled) handler();
    return true;
}

bool CCmdTarget::OnUpdateCmdUI(int id, CCmdUI& ui) const
{
    const auto it = m_handlers.find(id);
    if (it == m_handlers.end()) return false;
    if (it->second.update) it->second.update(ui);
    return true;
}
