/*
 * Converts text between UTF-8 and UTF-32 and breaks it into lines by a width that the caller's
 * measure function reports. Wrapping works on code points, so a break cannot split a UTF-8
 * sequence. Text is first cut into paragraphs at newlines, and each paragraph is then filled
 * greedily, token by token. Nothing is kept between calls.
 */
#include "engine/render/TextLayout.h"

namespace engine {
namespace text {

std::u32string decodeUtf8(const std::string& s)
{
    std::u32string out;
    decodeUtf8(s, out);
    return out;
}

void decodeUtf8(const std::string& s, std::u32string& out)
{
    out.clear();
    // Each pass consumes at least one byte and appends one code point, so the byte count is an
    // upper bound and out never grows inside the loop.
    out.reserve(s.size());
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp;
        int extra;
        if (c < 0x80) {
            cp = c;
            extra = 0;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= n || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        if (!ok || cp > 0x10FFFF) {
            out.push_back(0xFFFD);
            // Only the lead byte is skipped, so the bytes after it are decoded afresh: E2 41 gives
            // U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
}

std::string encodeUtf8(const std::u32string& s)
{
    std::string out;
    out.reserve(s.size());
    for (char32_t cp : s) {
        if (cp < 0x80)
            out += char(cp);
        else if (cp < 0x800) {
            out += char(0xC0 | (cp >> 6));
            out += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += char(0xE0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xF0 | (cp >> 18));
            out += char(0x80 | ((cp >> 12) & 0x3F));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

namespace {
bool isSpace(char32_t c)
{
    return c == U' ' || c == U'\t';
}

std::u32string trimRight(std::u32string s)
{
    while (!s.empty() && isSpace(s.back()))
        s.pop_back();
    return s;
}

// Appends at least one line to out, even for an empty paragraph. With one unit per character and
// maxWidth 5, "ab cde f" gives "ab" and "cde f".
void wrapParagraph(const std::u32string& para, float maxWidth,
                   const std::function<float(const std::u32string&)>& measure,
                   std::vector<std::u32string>& out)
{
    std::u32string line;
    size_t i = 0;
    while (i < para.size()) {
        // Next token: a run of spaces or a run of non-spaces.
        size_t j = i;
        const bool space = isSpace(para[i]);
        while (j < para.size() && isSpace(para[j]) == space)
            ++j;
        std::u32string token = para.substr(i, j - i);
        i = j;
        if (space) {
            // Spaces at the start of a line are dropped, including a paragraph's indentation.
            // Others are added unmeasured and count once the next word is tried.
            if (!line.empty()) line += token;
            continue;
        }
        std::u32string candidate = line + token;
        if (measure(candidate) <= maxWidth) {
            line = std::move(candidate);
            continue;
        }
        if (!trimRight(line).empty()) {
            out.push_back(trimRight(line));
            line.clear();
        }
        if (measure(token) <= maxWidth) {
            line = token;
            continue;
        }
        // Too long on its own: break between characters.
        for (char32_t c : token) {
            std::u32string next = line + c;
            // The empty check puts at least one character on each line, even when that character
            // alone is wider than maxWidth.
            if (!line.empty() && measure(next) > maxWidth) {
                out.push_back(line);
                line.assign(1, c);
            } else {
                line = std::move(next);
            }
        }
    }
    // What remains of a word broken above stays in line, so later words can still join it.
    out.push_back(trimRight(line));
}
} // namespace

std::vector<std::u32string> wrapLines(const std::u32string& text, float maxWidth,
                                      const std::function<float(const std::u32string&)>& measure)
{
    std::vector<std::u32string> out;
    size_t start = 0;
    while (true) {
        size_t nl = text.find(U'\n', start);
        std::u32string para =
            text.substr(start, nl == std::u32string::npos ? std::u32string::npos : nl - start);
        if (!para.empty() && para.back() == U'\r') para.pop_back();
        if (maxWidth > 0)
            wrapParagraph(para, maxWidth, measure, out);
        else
            out.push_back(para);
        // Checked after the paragraph is added, so empty text gives one empty line and "a\n" gives
        // "a" and an empty line.
        if (nl == std::u32string::npos) break;
        start = nl + 1;
    }
    return out;
}

} // namespace text
} // namespace engine
