// The by-name comparison, the chart tags and the record a header names.
#include "Elements.h"

#include <cstdint>

namespace Orvinder {

namespace {

// SameName, NameKey and NameHash all fold through this function, so names that compare equal also
// share a key and a hash; changing the folding in one of them alone would break lookups.
char FoldLetter(char Character) {
    return (Character >= 'a' && Character <= 'z') ? static_cast<char>(Character - 'a' + 'A')
                                                  : Character;
}

} // namespace

bool SameName(std::string_view Left, std::string_view Right) {
    if (Left.size() != Right.size()) {
        return false;
    }
    for (std::size_t Index = 0; Index < Left.size(); ++Index) {
        if (FoldLetter(Left[Index]) != FoldLetter(Right[Index])) {
            return false;
        }
    }
    return true;
}

std::size_t NameHash(std::string_view Name) {
    // FNV-1a over the folded bytes.
    std::uint64_t Hash = 14695981039346656037u;
    for (const char Character : Name) {
        // Without the cast to unsigned char, a byte above 127 would be sign-extended where char is
        // signed, and the hash would differ between platforms.
        Hash ^= static_cast<unsigned char>(FoldLetter(Character));
        Hash *= 1099511628211u;
    }
    return static_cast<std::size_t>(Hash);
}

bool IsChartScriptTag(std::string_view Tag) {
    return Tag == Tags::Brief || Tag == Tags::Normal || Tag == Tags::Detailed;
}

// The views returned are of static constants, so they stay valid for the whole run.
std::string_view ChartNodeText(std::string_view Tag) {
    if (Tag == Tags::AncestorChart) {
        return NodeTexts::AncestorChart;
    }
    if (Tag == Tags::DescendantChart) {
        return NodeTexts::DescendantChart;
    }
    if (Tag == Tags::TreeChart) {
        return NodeTexts::Trees;
    }
    return {};
}

std::optional<std::string_view> RecordOfReportOrTable(const TObjectList& Lines, int Header) {
    if (Header + 1 >= Lines.Count()) {
        return std::nullopt;
    }
    // A next line without a value gives an empty name, which is not the same as none. The view
    // points into the list's bytes and must not outlive them.
    return Lines[Header + 1].Value();
}

} // namespace Orvinder
