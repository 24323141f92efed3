// Line lists for tests, made through the real reader.
#include "GedBuilder.h"

#include <ostream>
#include <stdexcept>

namespace Orvinder::Testing {

std::string FileBytes(const std::vector<std::string>& Text) {
    std::string Bytes;
    for (const std::string& Line : Text) {
        Bytes += Line + "\r\n";
    }
    return Bytes;
}

TObjectList Lines(const std::vector<std::string>& Text) {
    // From memory: the same reading of the text as from a file (the reader's tests
    // check that), without a folder and a file for every list.
    TObjectList List;
    ReadDefinitionText(FileBytes(Text), List);
    if (List.Count() != static_cast<int>(Text.size())) {
        throw std::runtime_error("a test line does not parse");
    }
    return List;
}

std::vector<std::string> Dump(const TObjectList& List) {
    std::vector<std::string> Result;
    for (int Index = 0; Index < List.Count(); ++Index) {
        const TGedLine& Line = List[Index];
        std::string Text = std::to_string(Line.Level());
        if (!Line.XRef().empty()) {
            Text += " @";
            Text += Line.XRef();
            Text += "@";
        }
        Text += " ";
        Text += Line.Tag();
        if (!Line.Value().empty()) {
            Text += " ";
            Text += Line.Value();
        }
        Result.push_back(Text);
    }
    return Result;
}

} // namespace Orvinder::Testing

namespace Orvinder {

void PrintTo(const TCutShort& CutShort, std::ostream* Stream) {
    *Stream << "line " << CutShort.LineNumber << " '" << CutShort.Beginning << "'";
}

} // namespace Orvinder
