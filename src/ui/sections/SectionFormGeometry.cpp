#include "ui/sections/SectionFormGeometry.h"

namespace {

constexpr FormIcon kNoIcon{0, 0, 0};
constexpr int kAnswerIcon = 1042;
constexpr int kQuestionIcon = 1047;

// In type-code order.
const SectionFormGeometry kForms[] = {
    {1010, 332, 212, {5, 75, 145}, 5, 20, 300, 60, {129, 135, 137}, {128, 134, 136},
     {0, 0, 0}, 0, 0, 0, 0, kNoIcon, {kNoIcon, kNoIcon}},
    {1041, 327, 212, {5, 110, 0}, 5, 25, 290, 45, {140, 141, 0}, {142, 143, 0},
     {144, 145, 0}, 45, 50, 270, 45, {kAnswerIcon, 25, 50}, {kNoIcon, kNoIcon}},
    {1046, 327, 212, {20, 85, 150}, 5, 20, 145, 55, {157, 160, 163}, {158, 161, 164},
     {159, 162, 165}, 170, 0, 145, 55, kNoIcon, {{kQuestionIcon, 80, 0}, {kAnswerIcon, 225, 0}}},
    {1048, 337, 212, {5, 75, 145}, 5, 20, 300, 60, {168, 169, 170}, {171, 172, 173},
     {0, 0, 0}, 0, 0, 0, 0, kNoIcon, {kNoIcon, kNoIcon}},
    {1052, 337, 212, {5, 75, 145}, 5, 20, 300, 60, {176, 177, 178}, {179, 180, 181},
     {0, 0, 0}, 0, 0, 0, 0, kNoIcon, {kNoIcon, kNoIcon}},
    {1056, 332, 212, {5, 75, 145}, 5, 20, 300, 60, {188, 191, 193}, {189, 190, 192},
     {0, 0, 0}, 0, 0, 0, 0, kNoIcon, {kNoIcon, kNoIcon}},
};

} // namespace

const SectionFormGeometry& FormGeometryOf(SectionType type) { return kForms[type]; }
