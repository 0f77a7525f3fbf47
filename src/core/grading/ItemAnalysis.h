#pragma once
#include <string>
#include <vector>

#include "core/grading/ClassGrading.h"

// How the class did on one question of one version (batch versions hold
// other questions in other places, so each is counted on its own).
struct ItemStats {
    int nVersion = 0;
    int nSection = 0;
    int nQuestion = 0;
    bool bScore = false;
    int nStudents = 0;
    double dDifficulty = 0;     // share right; for an open question the mean share of its points
    double dDiscrimination = 0; // point-biserial correlation with the total score; 0 when either never varies
    std::vector<std::string> labels;
    std::vector<int> counts;    // students who chose each label
    int nBlank = 0;
    int nMultiple = 0;
    int nUnsure = 0;            // undecided marks still in review
    std::string strCorrect;

    // Questions most students got wrong, or the better students more often.
    bool MostlyWrong() const { return nStudents > 0 && dDifficulty < 0.5; }
    bool NegativeDiscrimination() const { return dDiscrimination < 0; }
};

// One entry per question of each version, in version and sheet order.
// Undecided marks count as not right, as the provisional score does.
std::vector<ItemStats> AnalyseItems(const std::vector<StudentGrade>& students);
