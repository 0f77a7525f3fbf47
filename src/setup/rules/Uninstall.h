#pragma once

// quindale-setup --uninstall: removes what setup installed for this user,
// as its manifest lists it. Messages go through the prompter. Returns the
// program's exit status.
int UninstallQuindale();
