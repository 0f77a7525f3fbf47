#pragma once
#include <string>

class CSheetLayout;
struct SheetContent;

// What a sheet holds and where, as JSON (points from the page's top-left
// corner, x and y the centres): the layout written out for other tools.
std::string SheetGeometryJson(const CSheetLayout& layout, const SheetContent& content);
