#include "setup/rules/CShellGroupWriter.h"

#include "core/common/CSafeFileWriter.h"
#include "core/common/FileUtil.h"
#include "setup/rules/CInstallManifest.h"
#include "setup/rules/DesktopEntry.h"
#include "setup/rules/InstallFiles.h"
#include "setup/rules/MimeDatabase.h"
#include "setup/rules/MimePackage.h"
#include "setup/rules/ShellCommand.h"
#include "setup/rules/XdgDirs.h"

#include <algorithm>

using namespace DesktopEntry;

namespace {

std::string DirOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool VerbIs(const std::string& verb, const char* name)
{
    return FileUtil::EqualsNoCase(verb, name);
}

// The type named in the MIME package, so the program claims exactly that.
std::string MimeTypeName()
{
    const std::string xml = kMimePackageXml;
    const std::string key = "<mime-type type=\"";
    const auto start = xml.find(key);
    if (start == std::string::npos) return std::string();
    const auto end = xml.find('"', start + key.size());
    return xml.substr(start + key.size(), end - start - key.size());
}

std::string ProgramEntry(const std::string& path, const std::string& title)
{
    std::string text = "[Desktop Entry]\nType=Application\nName=" + EscapeValue(title) + "\nExec=" + ExecArg(path)
                       + " %f\nTryExec=" + EscapeValue(path) + "\n";
    const std::string icon = DirOf(path) + "/" + InstallFileName(InstallFileKind::Icon);
    if (FileUtil::IsRegularFile(icon)) text += "Icon=" + EscapeValue(icon) + "\n";
    return text + "Terminal=false\nMimeType=" + MimeTypeName() + ";\n";
}

// Anything else opens in the user's viewer for its type.
std::string DocumentEntry(const std::string& path, const std::string& title)
{
    return "[Desktop Entry]\nType=Application\nName=" + EscapeValue(title) + "\nExec=xdg-open " + ExecArg(path)
           + "\nIcon=text-x-generic\nTerminal=false\n";
}

} // namespace

CShellGroupWriter::CShellGroupWriter(std::string dataHome, std::string configHome, CInstallManifest& manifest)
    : m_strDataHome(std::move(dataHome)), m_strConfigHome(std::move(configHome)), m_manifest(manifest)
{
}

std::unique_ptr<CShellGroupWriter> CShellGroupWriter::Initialize(CInstallManifest& manifest)
{
    const std::string data = XdgDataHome();
    const std::string config = XdgConfigHome();
    if (data.empty() || config.empty()) return nullptr;
    return std::make_unique<CShellGroupWriter>(data, config, manifest);
}

bool CShellGroupWriter::Connect()
{
    m_bConnected = true;
    return true;
}

void CShellGroupWriter::Disconnect()
{
    m_bConnected = false;
}

void CShellGroupWriter::Release()
{
    if (m_bMimeWritten) RefreshMimeDatabase(m_strDataHome + "/mime");
    m_bMimeWritten = false;
}

bool CShellGroupWriter::Execute(const std::string& text)
{
    std::vector<ShellCommand> commands;
    if (!m_bConnected || !ParseShellCommands(text, commands)) return false;
    for (const ShellCommand& c : commands) {
        bool ok = false;
        if (VerbIs(c.verb, "CreateGroup"))
            ok = CreateGroup(c.args);
        else if (VerbIs(c.verb, "AddItem"))
            ok = AddItem(c.args);
        if (!ok) return false;
    }
    return true;
}

bool CShellGroupWriter::CreateGroup(const std::vector<std::string>& args)
{
    if (args.empty() || Slug(args[0]).empty()) return false;
    m_strGroup = args[0];
    m_strGroupId = Slug(args[0]);
    m_items.clear();
    const std::string directory = "[Desktop Entry]\nType=Directory\nName=" + EscapeValue(m_strGroup) + "\n";
    return WriteListed(m_strDataHome + "/desktop-directories/" + m_strGroupId + ".directory", directory)
           && WriteMenu();
}

bool CShellGroupWriter::AddItem(const std::vector<std::string>& args)
{
    if (m_strGroup.empty() || args.empty() || args[0].empty() || args[0][0] != '/') return false;
    const std::string& path = args[0];
    const std::string title = args.size() > 1 && !args[1].empty() ? args[1] : NameOf(path);
    const InstallFile* file = FindInstallFile(NameOf(path));
    const bool program = file && file->kind == InstallFileKind::Program;
    const std::string id = m_strGroupId + "-" + Slug(NameOf(path)) + ".desktop";
    if (!WriteListed(m_strDataHome + "/applications/" + id,
                     program ? ProgramEntry(path, title) : DocumentEntry(path, title)))
        return false;
    if (std::find(m_items.begin(), m_items.end(), id) == m_items.end()) m_items.push_back(id);
    return WriteMenu() && (!program || RegisterMimeType());
}

bool CShellGroupWriter::WriteMenu()
{
    // Menus merged into the applications menu, as xdg-desktop-menu does.
    // The desktops read menu files without validating them, so the file
    // names no document type and needs nothing from the network.
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<Menu>\n"
        "  <Name>Applications</Name>\n"
        "  <Menu>\n"
        "    <Name>" + EscapeXml(m_strGroup) + "</Name>\n"
        "    <Directory>" + m_strGroupId + ".directory</Directory>\n"
        "    <Include>\n";
    for (const std::string& item : m_items) xml += "      <Filename>" + item + "</Filename>\n";
    xml += "    </Include>\n  </Menu>\n</Menu>\n";
    return WriteListed(m_strConfigHome + "/menus/applications-merged/" + m_strGroupId + ".menu", xml);
}

bool CShellGroupWriter::RegisterMimeType()
{
    const std::string mimeDir = m_strDataHome + "/mime";
    bool written = false;
    if (!WriteListed(mimeDir + "/packages/quindale.xml", kMimePackageXml, &written)) return false;
    if (!written) return true;
    if (!m_manifest.AddMimeDatabase(mimeDir)) return false;
    m_bMimeWritten = true;
    return true;
}

bool CShellGroupWriter::WriteListed(const std::string& path, const std::string& bytes, bool* pWritten)
{
    if (pWritten) *pWritten = false;
    if (!m_manifest.MakeDirs(DirOf(path))) return false;
    if (!m_manifest.MayWrite(path, false)) {
        if (std::find(m_kept.begin(), m_kept.end(), path) == m_kept.end()) m_kept.push_back(path);
        return true;
    }
    if (!CSafeFileWriter::Write(path, bytes) || !m_manifest.AddFile(path)) return false;
    if (pWritten) *pWritten = true;
    return true;
}

int SendShellCommand(int nMode, CShellGroupWriter* pInstance, const std::string& command)
{
    if (!pInstance) return 0;
    if (nMode == 1 && !pInstance->Connect()) return 0;
    const bool ok = pInstance->Execute(command);
    if (nMode == 2) pInstance->Disconnect();
    return ok ? 1 : 0;
}
