#pragma once
#include "core/sections/SectionTypes.h"

// The form of each type's section window: sizes and places in dialog
// units, and the ids the fields and icons carry as object names. What the
// rows hold is in core's SectionFormInfo.

struct FormIcon {
    int nId; // 1042 "A:", 1047 "Q:"
    int x, y;
};

struct SectionFormGeometry {
    int nFormId;
    int cxForm, cyForm;      // the form's size
    int yRows[3];            // top of each row
    int xNumber;             // number field, 15 x 13
    int xQuestion;           // question field
    int cxQuestion, cyQuestion;
    int nNumberIds[3];
    int nQuestionIds[3];
    int nExtraIds[3];
    int xExtra, dyExtra;     // place of the extra field from the row top
    int cxExtra, cyExtra;
    FormIcon rowIcon;        // drawn in every row (id 0: none), y from the row top
    FormIcon headIcons[2];   // drawn once above the rows (id 0: none)
};

// Number fields are this size in every form.
constexpr int kNumberFieldCx = 15;
constexpr int kNumberFieldCy = 13;
// The answer mark under a row is this tall.
constexpr int kAnswerMarkCy = 9;
// Icons take this much room on a form.
constexpr int kIconCx = 18;
constexpr int kIconCy = 20;

// The form of a section type.
const SectionFormGeometry& FormGeometryOf(SectionType type);
