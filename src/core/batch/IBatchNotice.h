#pragma once
#include <string>

// What a batch run shows besides its messages: the UI puts up the
// "Generating Tests" box under the wait cursor and beeps at the end; the
// command line and the tests may ignore all of it.
class IBatchNotice {
public:
    virtual ~IBatchNotice() = default;
    // Shown for the whole run.
    virtual void ShowNotice(const std::string& /*text*/) {}
    // Test `done` of `total` has been generated.
    virtual void OnTestGenerated(int /*done*/, int /*total*/) {}
    virtual void HideNotice() {}
    // The system's exclamation beep, just before the closing message.
    virtual void Beep() {}
};
