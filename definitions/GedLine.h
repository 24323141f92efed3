// TGedLine: one definition line, split into its parts, and its written form.
#pragma once

#include <memory>
#include <string>

namespace Orvinder {

class TReadGed;

// One line of a definition file. Lines are made only from the reader or as copies
// of other lines, so the reader's limits (one-digit level, non-empty tag, value of
// at most 255 bytes) hold for every line; afterwards only Owner changes.
class TGedLine {
public:
    // Name of the element under which a tree build listed this line; never written.
    std::string Owner;
    int Level = 0;
    std::string Tag;
    std::string XRef;
    std::string Value;

    static std::unique_ptr<TGedLine> CreateFromReader(const TReadGed& Reader);
    static std::unique_ptr<TGedLine> CreateCopy(const TGedLine& Line);

    // Appends the line's written form, ended by carriage return and line feed.
    void WriteLine(std::string& Output) const;

private:
    TGedLine() = default;
};

} // namespace Orvinder
