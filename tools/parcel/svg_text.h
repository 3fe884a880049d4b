// Text for an SVG document: numbers for its attributes, and input text made
// into well-formed XML character data.
#pragma once

#include <string>

namespace parcel {

/// A number for an SVG attribute: the display text without its groups, so
/// two decimals with a point in every locale, as the report shows it.
std::string Num(double value);

/// `text` as XML character data or attribute text: &, <, > and " escaped;
/// bytes that are not UTF-8, control characters (bidirectional ones too,
/// which would reorder the text around them) and the code points that XML
/// does not allow (U+FFFE, U+FFFF, surrogates) each become U+FFFD.
std::string XmlText(const std::string& text);

}  // namespace parcel
