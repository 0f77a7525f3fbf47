#pragma once
#include <string>

class CJsonWriter;

// Writes the "questions" array of one section; false (after the section's
// message) when its file cannot be read.
bool WriteSectionQuestions(CJsonWriter& w, const std::string& sectionPath, int type, int count);
