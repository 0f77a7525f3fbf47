#pragma once
#include <cstddef>
#include <string>

// Question texts between the program's formatting codes (Windows-1252) and
// what the platforms read (UTF-8): HTML where they read HTML, plain text
// where they read plain text. Codes are read the way printing reads them.

// Bold, italic, underline, subscript and superscript as tags, the line
// break as <br>; "&", "<", ">" and '"' as entities.
std::string CodesToHtml(const std::string& text);
// The characters that print, codes dropped; a line break becomes a blank.
std::string CodesToPlain(const std::string& text);
// "&", "<", ">" and '"' as entities (UTF-8 in, UTF-8 out).
std::string EscapeMarkup(const std::string& utf8);

// What reading HTML could not keep.
struct HtmlReadResult {
    bool bOk = true;           // false: a character Windows-1252 cannot hold
    std::string strBadChar;    // that character (UTF-8)
    bool bDroppedPicture = false;
    bool bLink = false;        // a link, which paper cannot follow
    bool bMedia = false;       // audio, video or an embedded page, which paper cannot play
    bool bBlankRun = false;    // a run of blanks in <pre>, which prints as one blank
};

// HTML to codes: the five styles (b/strong, i/em, u, sub, sup); <br>, and
// the start and end of a paragraph, division, list item or other block as
// line breaks; entities decoded, other tags dropped; white space collapsed
// as a browser would, except inside <pre>, whose blanks and line ends stay.
// Control characters count as white space.
HtmlReadResult HtmlToCodes(const std::string& html, std::string& out);
// The entity at `i` ("&amp;", "&#233;" ...) appended to `out` as UTF-8;
// returns the characters it took, 0 when it is no entity known here (a
// reference to a surrogate is none). Looks no further than the longest
// entity, so reading a text stays linear.
size_t DecodeEntity(const std::string& text, size_t i, std::string& out);

// Plain UTF-8 text: white space (control characters too) collapsed, ends
// trimmed, no codes read.
HtmlReadResult PlainToCodes(const std::string& utf8, std::string& out);
