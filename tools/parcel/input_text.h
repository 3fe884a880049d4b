// The parcel's text, read whole from a file or from standard input: a read
// that fails is an error, never taken for the end of the input; and what
// a message may quote of it.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace parcel {

/// The most bytes that a parcel's text may hold (16 MiB), and one of its
/// lines before its "\n" (a CR of a CRLF line end among them): a deed's
/// courses take far less. Reading stops where either is passed.
constexpr std::size_t kLongestInput = std::size_t{16} << 20;
constexpr std::size_t kLongestLine = 4096;

/// The most characters of a message about a line (after its "line N,
/// column M: "), whatever it quotes of the line, and of a title.
constexpr std::size_t kLongestMessage = 160;
constexpr std::size_t kLongestTitle = 100;

/// Everything that `in` holds, up to its end; throws BadInput("cannot read
/// it: why") when a read fails, BadInput("line N: longer than ...") for a
/// line beyond kLongestLine and BadInput("larger than ...") for a text
/// beyond kLongestInput, as soon as it reads that far; std::bad_alloc when
/// memory runs out.
std::string ReadAll(std::FILE* in);

/// At most `most` (1 or more) characters of `text`: a longer text keeps
/// `most` - 1 and an ellipsis (U+2026). A byte that is not UTF-8 counts as
/// one character, as it is shown (escaped, or replaced in the drawing);
/// a UTF-8 sequence is never cut.
std::string Excerpt(std::string_view text, std::size_t most);

}  // namespace parcel
