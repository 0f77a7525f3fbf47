#pragma once
#include <string>
#include <vector>

#include "core/grading/ClassGrading.h"
#include "core/grading/ItemAnalysis.h"

// The files a grading hands on, as text (UTF-8, lines ending in LF, a
// header line naming the columns).
namespace GradingReports {

// student,version,score,maximum,percent,review
std::string ScoresCsv(const std::vector<StudentGrade>& students);
// student,version,section,question,read,correct,right,points
std::string DetailsCsv(const std::vector<StudentGrade>& students);
// Every undecided mark: file, page, student, question, the darkness of each
// bubble and the row as scanned (PNG, base64).
std::string ReviewJson(const std::vector<StudentGrade>& students);
// version,section,question,students,difficulty,discrimination,correct, a
// column per bubble label, blank,multiple,unsure,flag.
std::string AnalysisCsv(const std::vector<ItemStats>& items);
// Moodle's gradebook import: "ID number" (the student number) and one
// column named `gradeItem` holding the score.
std::string MoodleCsv(const std::vector<StudentGrade>& students, const std::string& gradeItem);

} // namespace GradingReports
