/*
 * Turns Qt fonts into TrueType files cut down to the glyphs in use, for embedding in a PDF. FaceOf
 * rebuilds a font from its tables, reads its metrics and gives it a number; NoteText and SubsetFor
 * take that number. It is the index into m_faces, m_covered and m_subsets alike, so the three must
 * grow together. The glyphs asked for add up over the calls, and a face is subset again only when
 * new ones appear.
 */
#include "qtprint/CPdfFontSubsets.h"

#include <QRawFont>

#include <hb-ot.h>
#include <hb-subset.h>
#include <hb.h>

#include <cmath>
#include <functional>

#include "qtprint/CPdfObjectWriter.h"

namespace {

// What a TrueType font needs in a PDF file; the layout and hinting tables
// would only be dropped by the subsetter again.
const char* const kTables[] = {"head", "hhea", "hmtx", "maxp", "loca", "glyf", "cmap", "name", "OS/2", "post"};
// FaceOf tests the table's index against this, so a table moved across this border changes which
// fonts are accepted.
const int kRequired = 6; // the first six

int16_t Int16(const QByteArray& table, int offset)
{
    // An absent or short table reads as zeros instead of past its end. Bytes FF 38 give -200 here
    // and 65336 through UInt16.
    if (offset + 2 > table.size()) return 0;
    return static_cast<int16_t>((static_cast<uint8_t>(table[offset]) << 8) | static_cast<uint8_t>(table[offset + 1]));
}

uint16_t UInt16(const QByteArray& table, int offset) { return static_cast<uint16_t>(Int16(table, offset)); }

hb_tag_t Tag(const char* name) { return HB_TAG(name[0], name[1], name[2], name[3]); }

// The PostScript name, as a PDF name may hold it.
std::string PostScriptName(hb_face_t* face, const QRawFont& font)
{
    char buffer[128];
    // Holds the buffer's size going in and the name's length coming out; 0 means the font has no
    // such name, and family plus style stand in.
    unsigned length = sizeof buffer;
    hb_ot_name_get_utf8(face, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &length, buffer);
    std::string name = length > 0 ? std::string(buffer) : (font.familyName() + font.styleName()).toStdString();
    std::string clean;
    // Drops spaces, characters outside ASCII and the delimiters of PDF syntax: "Open Sans(Bold)"
    // becomes "OpenSansBold".
    for (char c : name)
        if (c > ' ' && c < 127 && std::string("()<>[]{}/%#").find(c) == std::string::npos) clean += c;
    return clean.empty() ? "Font" : clean;
}

// The descriptor's numbers as Qt's FreeType engine gives them: the
// horizontal header's ascender and descender (the OS/2 typographic ones
// when both are zero), the head table's box, the post table's line width.
void ReadMetrics(const QRawFont& font, CPdfFontSubsets::Face& face)
{
    const QByteArray head = font.fontTable("head"), hhea = font.fontTable("hhea"), post = font.fontTable("post");
    const QByteArray os2 = font.fontTable("OS/2"), maxp = font.fontTable("maxp"), hmtx = font.fontTable("hmtx");
    face.nUnitsPerEm = UInt16(head, 18) > 0 ? UInt16(head, 18) : 1000;
    // PDF font metrics count 1000 units to the em. With 2048 units per em, an advance of 1229
    // becomes 600. The fallback of 1000 above also keeps this from dividing by zero.
    const double scale = 1000.0 / face.nUnitsPerEm;
    int ascender = Int16(hhea, 4), descender = Int16(hhea, 6);
    if (ascender == 0 && descender == 0) {
        ascender = Int16(os2, 68);
        descender = Int16(os2, 70);
    }
    face.ascent = ascender * scale;
    face.descent = descender * scale;
    face.stemV = Int16(post, 10) * scale;
    for (int i = 0; i < 4; ++i) face.bbox[i] = Int16(head, 36 + 2 * i) * scale;
    // Bold or italic by the head table's style bits, the OS/2 selection
    // bits or weight class: what font engines test before imitating one.
    const uint16_t macStyle = UInt16(head, 44), selection = UInt16(os2, 62);
    face.bBold = (macStyle & 1) || (selection & 0x20) || UInt16(os2, 4) >= 600;
    face.bItalic = (macStyle & 2) || (selection & 1);
    const int glyphs = UInt16(maxp, 4);
    const int metrics = std::max(1, static_cast<int>(UInt16(hhea, 34)));
    face.widths.resize(static_cast<size_t>(glyphs));
    int advance = 0;
    for (int g = 0; g < glyphs; ++g) {
        // The table holds an advance for the first `metrics` glyphs only, in records of four
        // bytes; later glyphs repeat the last one. A fixed-width font with a single record thus
        // gives all its glyphs the same width.
        if (g < metrics) advance = UInt16(hmtx, 4 * g);
        face.widths[static_cast<size_t>(g)] = static_cast<int>(std::lround(advance * scale));
    }
}

std::string TagOf(const std::set<unsigned>& glyphs)
{
    // The set is sorted, so the same glyphs give the same tag within a run. The hash is then
    // spelled as six capitals, the form PDF wants before a subset font's name: a hash of 27 gives
    // "BBAAAA".
    size_t hash = 0;
    for (unsigned g : glyphs) hash = hash * 1000003u ^ std::hash<unsigned>()(g);
    std::string tag(6, 'A');
    for (char& c : tag) {
        c = static_cast<char>('A' + hash % 26);
        hash /= 26;
    }
    return tag;
}

} // namespace

CPdfFontSubsets& CPdfFontSubsets::Instance()
{
    // Shared by the whole program, so faces and subsets made for one PDF serve the next as well.
    static CPdfFontSubsets subsets;
    return subsets;
}

int CPdfFontSubsets::FaceOf(const QRawFont& font)
{
    const QByteArray head = font.fontTable("head");
    // Names alone do not tell two font files apart; the head table, which carries a checksum of
    // the font, does.
    const std::string key = (font.familyName() + u'|' + font.styleName() + u'|').toStdString() + head.toHex().toStdString();
    const auto known = m_byKey.find(key);
    if (known != m_byKey.end()) return known->second;

    auto face = std::make_unique<Face>();
    hb_face_t* builder = hb_face_builder_create();
    bool complete = true;
    for (int i = 0; i < static_cast<int>(std::size(kTables)); ++i) {
        const QByteArray table = font.fontTable(kTables[i]);
        if (table.isEmpty()) {
            // A missing required table rules the font out, while a missing optional one is just
            // left out of the rebuilt file.
            complete = complete && i >= kRequired;
            continue;
        }
        // HarfBuzz takes its own copy, as `table` is gone at the end of this turn of the loop. The
        // builder holds its own reference, so ours is released at once.
        hb_blob_t* blob = hb_blob_create(table.constData(), static_cast<unsigned>(table.size()),
                                         HB_MEMORY_MODE_DUPLICATE, nullptr, nullptr);
        hb_face_builder_add_table(builder, Tag(kTables[i]), blob);
        hb_blob_destroy(blob);
    }
    int id = kNoFace;
    if (complete) {
        hb_blob_t* file = hb_face_reference_blob(builder);
        unsigned length = 0;
        const char* data = hb_blob_get_data(file, &length);
        face->sfnt = QByteArray(data, static_cast<qsizetype>(length));
        hb_blob_destroy(file);
        // This blob points into face->sfnt without copying, so the bytes must stay unchanged until
        // the parsed face and the blob are released.
        hb_blob_t* blob = hb_blob_create(face->sfnt.constData(), static_cast<unsigned>(face->sfnt.size()),
                                         HB_MEMORY_MODE_READONLY, nullptr, nullptr);
        hb_face_t* parsed = hb_face_create(blob, 0);
        face->strPostScriptName = PostScriptName(parsed, font);
        hb_face_destroy(parsed);
        hb_blob_destroy(blob);
        ReadMetrics(font, *face);
        id = static_cast<int>(m_faces.size());
        m_faces.push_back(std::move(face));
        m_covered.emplace_back();
        m_subsets.emplace_back();
    }
    hb_face_destroy(builder);
    // Refused fonts are remembered as kNoFace too, so they are not put together again at each
    // call.
    m_byKey.emplace(key, id);
    return id;
}

void CPdfFontSubsets::NoteText(int face, unsigned glyph, const std::u16string& text)
{
    m_faces.at(static_cast<size_t>(face))->text.emplace(glyph, text);
}

CPdfFontSubsets::Subset CPdfFontSubsets::SubsetFor(int faceId, const std::set<unsigned>& glyphs)
{
    const size_t index = static_cast<size_t>(faceId);
    // Covered glyphs are only added to. After {5, 9}, a call with {5, 12} builds a subset of {5,
    // 9, 12}, and a later call with {9} gets that one back unchanged.
    std::set<unsigned>& covered = m_covered.at(index);
    bool missing = !m_subsets[index].deflated;
    for (unsigned g : glyphs)
        if (covered.insert(g).second) missing = true;
    if (!missing) return m_subsets[index];

    const Face& face = *m_faces[index];
    hb_blob_t* blob = hb_blob_create(face.sfnt.constData(), static_cast<unsigned>(face.sfnt.size()),
                                     HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* source = hb_face_create(blob, 0);
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    Subset subset;
    if (input) {
        hb_set_t* keep = hb_subset_input_glyph_set(input);
        // Glyph 0 is .notdef, the shape shown for a character the font lacks, which a TrueType
        // font is expected to have.
        hb_set_add(keep, 0);
        for (unsigned g : covered) hb_set_add(keep, g);
        // Glyph numbers are kept as they were, since the caller's glyphs and the widths table go
        // by the original numbers; hinting is dropped to save space.
        hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NO_HINTING);
        if (hb_face_t* result = hb_subset_or_fail(source, input)) {
            hb_blob_t* bytes = hb_face_reference_blob(result);
            unsigned length = 0;
            const char* data = hb_blob_get_data(bytes, &length);
            // The length before compression; the deflated string knows its own.
            subset.nLength = length;
            subset.deflated = std::make_shared<const std::string>(CPdfObjectWriter::Deflate(std::string(data, length)));
            subset.strTag = TagOf(covered);
            hb_blob_destroy(bytes);
            hb_face_destroy(result);
        }
        hb_subset_input_destroy(input);
    }
    hb_face_destroy(source);
    hb_blob_destroy(blob);
    if (subset.deflated) m_subsets[index] = subset;
    return subset;
}
