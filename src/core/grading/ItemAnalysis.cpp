/*
 * Computes statistics per question, separately for each test version, from the graded students.
 * Questions are matched by position, so all students of one version must carry the same list in
 * the same order; the first student supplies labels and key.
 */
#include "core/grading/ItemAnalysis.h"

#include <cmath>
#include <map>

namespace {

// Pearson's correlation; with one variable 0/1 it is the point-biserial.
double Correlation(const std::vector<double>& x, const std::vector<double>& y)
{
    const size_t n = x.size();
    if (n < 2) return 0;
    double mx = 0, my = 0;
    for (size_t i = 0; i < n; ++i) mx += x[i], my += y[i];
    mx /= static_cast<double>(n);
    my /= static_cast<double>(n);
    double sxy = 0, sxx = 0, syy = 0;
    for (size_t i = 0; i < n; ++i) {
        sxy += (x[i] - mx) * (y[i] - my);
        sxx += (x[i] - mx) * (x[i] - mx);
        syy += (y[i] - my) * (y[i] - my);
    }
    // If all values on one side are equal, the correlation is undefined and the division would be
    // by zero, so 0 is reported.
    if (sxx <= 0 || syy <= 0) return 0;
    return sxy / std::sqrt(sxx * syy);
}

} // namespace

std::vector<ItemStats> AnalyseItems(const std::vector<StudentGrade>& students)
{
    // The ordered map makes the items come out by ascending version. It holds pointers into
    // `students`.
    std::map<int, std::vector<const StudentGrade*>> byVersion;
    for (const StudentGrade& s : students) byVersion[s.nVersion].push_back(&s);

    std::vector<ItemStats> items;
    for (const auto& [version, group] : byVersion) {
        const StudentGrade& first = *group.front();
        std::vector<double> totals;
        for (const StudentGrade* s : group) totals.push_back(s->Score());
        for (size_t q = 0; q < first.questions.size(); ++q) {
            const QuestionGrade& model = first.questions[q];
            ItemStats item;
            item.nVersion = version;
            item.nSection = model.nSection;
            item.nQuestion = model.nQuestion;
            item.bScore = model.bScore;
            item.labels = model.labels;
            item.counts.assign(model.labels.size(), 0);
            item.strCorrect = model.CorrectText();
            std::vector<double> shares;
            for (const StudentGrade* s : group) {
                const QuestionGrade& g = s->questions[q];
                ++item.nStudents;
                // A share of the maximum puts open questions on the same 0 to 1 scale as the rest:
                // 3 of 4 points count as 0.75.
                shares.push_back(static_cast<double>(g.Points()) / g.Maximum());
                switch (g.read) {
                case QuestionGrade::Read::Answer: ++item.counts[static_cast<size_t>(g.nChosen)]; break;
                case QuestionGrade::Read::Blank: ++item.nBlank; break;
                case QuestionGrade::Read::Multiple: ++item.nMultiple; break;
                case QuestionGrade::Read::Unsure: ++item.nUnsure; break;
                // A missing answer still counts in nStudents and in the shares, so the tallies can
                // add up to less than nStudents.
                case QuestionGrade::Read::Missing: break;
                }
            }
            double sum = 0;
            for (double v : shares) sum += v;
            item.dDifficulty = shares.empty() ? 0 : sum / static_cast<double>(shares.size());
            // Shares 1, 1, 0, 0 against totals 4, 3, 2, 1 give 2 / sqrt(1 * 5), about 0.894. The
            // totals include this question's own points.
            item.dDiscrimination = Correlation(shares, totals);
            items.push_back(std::move(item));
        }
    }
    return items;
}
