// TGedLine: one definition line, split into its parts, and its written form.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace Orvinder {

class TObjectList;

// One line of a definition file: its level and views of its cross-reference, tag and
// value in the bytes its line list keeps. Lines are made only by a line list, from
// the reader or as copies of other lines, so the reader's limits (one-digit level,
// non-empty tag without spaces, cross-reference without @, value without line
// ends) hold for every line; afterwards only the owner changes. A value of any
// length is kept whole. The views stay valid until the list is cleared or
// destroyed, also after the line is deleted. It holds no text of its own: it is
// small enough to keep a million in a few dozen megabytes.
class TGedLine {
public:
    int Level() const { return Bits & LevelMask; }
    std::string_view XRef() const;
    std::string_view Tag() const {
        return TagLength < LongLength ? std::string_view(TagText, TagLength) : LongTag();
    }
    std::string_view Value() const;

    // Name of the element under which a tree build listed this line; never written.
    std::string_view Owner() const {
        return OwnerLength < LongLength ? std::string_view(OwnerText, OwnerLength) : LongOwner();
    }
    // Keeps a view of Name, not a copy: Name must stay valid as long as the line,
    // as the cross-reference of a line of the same list or a static text does. A
    // name of 255 bytes or more must be followed by an @, as a cross-reference is
    // in the list's bytes.
    void SetOwner(std::string_view Name);

    // Appends the line's written form, ended by carriage return and line feed.
    void WriteLine(std::string& Output) const;

    // Whether the two lines have the same level, cross-reference, tag and value,
    // byte for byte (owners aside). Made for comparing many lines: mostly one
    // comparison of the bytes from the tag to the end of the value.
    bool SameParts(const TGedLine& Other) const {
        constexpr std::uint8_t Compared = LevelMask | HasXRefBit;
        if (((Bits ^ Other.Bits) & Compared) != 0 || TagLength != Other.TagLength ||
            ValueLength != Other.ValueLength) {
            return false;
        }
        if (TagLength == LongLength || ValueLength == LongLength) [[unlikely]] {
            return Tag() == Other.Tag() && Value() == Other.Value() && XRef() == Other.XRef();
        }
        // A value follows its tag after one space, in every list's bytes.
        const std::size_t Run = TagLength + (ValueLength == 0 ? 0u : 1u + ValueLength);
        return SameBytes(TagText, Other.TagText, Run) && (!HasXRef() || XRef() == Other.XRef());
    }

private:
    friend class TObjectList;
    TGedLine() = default;
    TGedLine(const TGedLine&) = default;
    TGedLine& operator=(const TGedLine&) = default;

    // A tag, value or owner length that does not fit in a byte is stored as this;
    // the part then ends where its bytes say: a tag at a space or a line end, a
    // value at a line end, an owner at an @.
    static constexpr std::uint8_t LongLength = 255;
    static std::uint8_t StoredLength(std::size_t Length) {
        return Length < LongLength ? static_cast<std::uint8_t>(Length) : LongLength;
    }
    static constexpr std::uint8_t LevelMask = 0x0f;
    // The cross-reference stands before the tag, between two @ signs.
    static constexpr std::uint8_t HasXRefBit = 0x10;
    // The line is a copy of a line that some list read; the place of that line's
    // text stands in the 8 bytes before this line's text (see TObjectList).
    static constexpr std::uint8_t HasOriginBit = 0x20;

    // Whether the Size bytes at Left and Right are equal: eight at a time, the last
    // eight overlapping, which for the short texts of lines beats a call of memcmp.
    static bool SameBytes(const char* Left, const char* Right, std::size_t Size) {
        constexpr std::size_t Word = sizeof(std::uint64_t);
        const auto Differ = [&](std::size_t At) {
            std::uint64_t LeftWord;
            std::uint64_t RightWord;
            std::memcpy(&LeftWord, Left + At, Word);
            std::memcpy(&RightWord, Right + At, Word);
            return LeftWord != RightWord;
        };
        if (Size < Word) {
            for (std::size_t Index = 0; Index < Size; ++Index) {
                if (Left[Index] != Right[Index]) {
                    return false;
                }
            }
            return true;
        }
        for (std::size_t At = 0; At + Word < Size; At += Word) {
            if (Differ(At)) {
                return false;
            }
        }
        return !Differ(Size - Word);
    }
    std::string_view LongTag() const;
    std::string_view LongValue(const char* Start) const;
    std::string_view LongOwner() const;
    bool HasXRef() const { return (Bits & HasXRefBit) != 0; }
    bool HasOrigin() const { return (Bits & HasOriginBit) != 0; }
    // The first byte of the line's text: the @ before the cross-reference, or the tag.
    const char* TextStart() const;

    // The tag; a non-empty value follows it after one space, and a line end follows
    // a value of LongLength bytes or more; the cross-reference, if any, ends with an
    // @ before it, spaces between.
    const char* TagText = nullptr;
    const char* OwnerText = nullptr;
    // The place among the lines read by the list that read this line or the line it
    // copies, or -1 for a line that no list read.
    std::int32_t ReadIndex = -1;
    std::uint8_t TagLength = 0;
    std::uint8_t ValueLength = 0;
    std::uint8_t OwnerLength = 0;
    std::uint8_t Bits = 0;
};

} // namespace Orvinder
