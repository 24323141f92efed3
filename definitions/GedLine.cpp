// The parts of a definition line read from the bytes it views, and its written form.
#include "GedLine.h"

namespace Orvinder {

std::string_view TGedLine::XRef() const {
    if (!HasXRef()) {
        return {};
    }
    const char* Closing = TagText - 1;
    while (*Closing == ' ') {
        --Closing;
    }
    const char* Opening = Closing - 1;
    while (*Opening != '@') {
        --Opening;
    }
    return {Opening + 1, static_cast<std::size_t>(Closing - Opening - 1)};
}

std::string_view TGedLine::LongTag() const {
    const char* End = TagText + LongLength;
    while (*End != ' ' && *End != '\r' && *End != '\n' && *End != 26) {
        ++End;
    }
    return {TagText, static_cast<std::size_t>(End - TagText)};
}

std::string_view TGedLine::LongValue(const char* Start) const {
    const char* End = Start + LongLength;
    while (*End != '\r' && *End != '\n') {
        ++End;
    }
    return {Start, static_cast<std::size_t>(End - Start)};
}

std::string_view TGedLine::LongOwner() const {
    const char* End = OwnerText + LongLength;
    while (*End != '@') {
        ++End;
    }
    return {OwnerText, static_cast<std::size_t>(End - OwnerText)};
}

std::string_view TGedLine::Value() const {
    if (ValueLength == 0) {
        return {};
    }
    const std::string_view TagPart = Tag();
    const char* const Start = TagPart.data() + TagPart.size() + 1;
    if (ValueLength == LongLength) [[unlikely]] {
        return LongValue(Start);
    }
    return {Start, ValueLength};
}

const char* TGedLine::TextStart() const {
    return HasXRef() ? XRef().data() - 1 : TagText;
}

void TGedLine::SetOwner(std::string_view Name) {
    OwnerText = Name.data();
    OwnerLength = StoredLength(Name.size());
}

void TGedLine::WriteLine(std::string& Output) const {
    Output += static_cast<char>('0' + Level());
    Output += ' ';
    if (HasXRef()) {
        Output += '@';
        Output += XRef();
        Output += "@ ";
    } else if (Tag().starts_with('@')) {
        // Read back, a tag right after the level that begins with an @ sign would
        // open a cross-reference; the empty one it was read with keeps it a tag.
        Output += "@@ ";
    }
    Output += Tag();
    Output += ' ';
    // A value of one space is not written: the space after the tag stands for it.
    const std::string_view ValuePart = Value();
    if (!ValuePart.empty() && ValuePart != " ") {
        Output += ValuePart;
    }
    Output += "\r\n";
}

} // namespace Orvinder
