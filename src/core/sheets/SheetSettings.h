#pragma once

class CProfile;

// The program's answer sheet setting, kept in the settings file (not in a
// test's heading file, whose format stays as the old program wrote it):
// how many digits the student number grid has, 6 unless set, 0 for none.
int StudentNumberDigits(const CProfile& profile);
// Stores it and writes the settings file.
void SetStudentNumberDigits(CProfile& profile, int digits);
