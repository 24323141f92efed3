// The written form of a definition line.
#include "GedLine.h"

namespace Orvinder {

void TGedLine::WriteLine(std::string& Output) const {
    Output += std::to_string(LevelNumber);
    Output += ' ';
    if (!XRefText.empty()) {
        Output += '@';
        Output += XRefText;
        Output += "@ ";
    }
    Output += TagText;
    Output += ' ';
    // A value of one space is not written: the space after the tag stands for it.
    if (!ValueText.empty() && ValueText != " ") {
        Output += ValueText;
    }
    Output += "\r\n";
}

} // namespace Orvinder
