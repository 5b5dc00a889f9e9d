#pragma once
// Text helpers shared by the label kinds: UTF-8 decoding and greedy wrapping.
#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace text {

/// Invalid bytes decode to U+FFFD.
std::u32string decodeUtf8(const std::string& s);
/// The same into out (replaced), keeping its storage.
void decodeUtf8(const std::string& s, std::u32string& out);
std::string encodeUtf8(const std::u32string& s);

/// Splits on '\n', then (maxWidth > 0) breaks lines at spaces so each fits;
/// a word longer than the width breaks between characters. Trailing spaces are dropped.
std::vector<std::u32string> wrapLines(const std::u32string& text, float maxWidth,
                                      const std::function<float(const std::u32string&)>& measure);

} // namespace text
} // namespace engine
