// TGedLine: one definition line, split into its parts, and its written form.
#pragma once

#include <string>
#include <string_view>

namespace Orvinder {

class TObjectList;
class TReadGed;

// One line of a definition file. Lines are made only by a line list, from the
// reader or as copies of other lines, so the reader's limits (one-digit level,
// non-empty tag, value of at most 255 bytes) hold for every line; afterwards only
// the owner changes. The parts are read through views that stay valid while the
// line is in its list.
class TGedLine {
public:
    int Level() const { return LevelNumber; }
    std::string_view XRef() const { return XRefText; }
    std::string_view Tag() const { return TagText; }
    std::string_view Value() const { return ValueText; }

    // Name of the element under which a tree build listed this line; never written.
    std::string_view Owner() const { return OwnerText; }
    void SetOwner(std::string_view Name) { OwnerText = Name; }

    // Appends the line's written form, ended by carriage return and line feed.
    void WriteLine(std::string& Output) const;

private:
    friend class TObjectList;
    TGedLine() = default;
    TGedLine(const TGedLine&) = default;
    TGedLine& operator=(const TGedLine&) = default;

    std::string OwnerText;
    // Where the line was read: the token of the list that read it, and its place
    // among the lines that list read. Copies keep both, so a line taken out of a
    // list and put back is still known as read there.
    const void* ReadBy = nullptr;
    int ReadIndex = -1;
    int LevelNumber = 0;
    std::string TagText;
    std::string XRefText;
    std::string ValueText;
};

} // namespace Orvinder
