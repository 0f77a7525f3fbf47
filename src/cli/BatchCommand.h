#pragma once

// quindale-cli batch: the batch tests of a test, written without windows.
// Runs the command on the arguments after "batch"; returns the exit status.
int RunBatchCommand(int argc, char* argv[]);
