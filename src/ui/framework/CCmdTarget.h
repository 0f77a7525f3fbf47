#pragma once
#include <functional>
#include <map>
#include <string>

// What an update handler may say about a command: enabled, checked.
struct CCmdUI {
    bool m_bEnabled = true;
    bool m_bChecked = false;
    bool m_bCheckable = false; // set once an update handler speaks of a check
    std::string m_strText;     // a menu text that names the step ("&Undo Delete Question"); "" keeps the table's
    void Enable(bool enable = true) { m_bEnabled = enable; }
    void SetText(std::string text) { m_strText = std::move(text); }
    void SetCheck(bool check = true)
    {
        m_bCheckable = true;
        m_bChecked = check;
    }
};

// A receiver of commands. Handlers are registered by command id; a command
// travels view -> child frame -> main frame -> application until one
// target has a handler. A command nobody handles is disabled.
class CCmdTarget {
public:
    using Handler = std::function<void()>;
    using UpdateHandler = std::function<void(CCmdUI&)>;

    virtual ~CCmdTarget() = default;

    // `update` may be empty: the command is then always enabled.
    void OnCommand(int id, Handler handler, UpdateHandler update = {});
    bool HasHandler(int id) const { return m_handlers.count(id) != 0; }

    // Runs the handler when there is one and it is enabled; true when this
    // target took the command.
    bool OnCmdMsg(int id);
    // Fills `ui` when this target handles the command; false otherwise.
    bool OnUpdateCmdUI(int id, CCmdUI& ui) const;

private:
    struct Entry {
        Handler handler;
        UpdateHandler update;
    };
    std::map<int, Entry> m_handlers;
};
