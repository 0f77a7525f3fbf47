#pragma once

// The application title: main window caption and message box title.
constexpr const char* kAppTitle = "Quindale for Windows";
