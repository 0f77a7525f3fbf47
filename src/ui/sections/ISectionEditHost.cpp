#include "ui/sections/ISectionEditHost.h"

CSectionEditStep::CSectionEditStep(ISectionEditHost& host, const std::string& name)
    : m_host(host), m_pWindow(host.EditWindow())
{
    host.BeginEditStep(name);
}

CSectionEditStep::~CSectionEditStep()
{
    if (m_pWindow) m_host.EndEditStep();
}
