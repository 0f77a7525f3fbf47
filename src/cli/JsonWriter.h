#pragma once
// The writer lives in core, where the grading file needs it too.
#include "core/common/JsonWriter.h"
