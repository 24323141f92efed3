// Construction of definition lines and their written form.
#include "GedLine.h"

#include "ReadGed.h"

namespace Orvinder {

std::unique_ptr<TGedLine> TGedLine::CreateFromReader(const TReadGed& Reader) {
    std::unique_ptr<TGedLine> Line(new TGedLine);
    Line->Level = Reader.GetLevel();
    Line->Tag = Reader.GetTag();
    Line->XRef = Reader.GetXRef();
    Line->Value = Reader.GetValue();
    return Line;
}

std::unique_ptr<TGedLine> TGedLine::CreateCopy(const TGedLine& Source) {
    std::unique_ptr<TGedLine> Line(new TGedLine);
    Line->Owner = Source.Owner;
    Line->Level = Source.Level;
    Line->Tag = Source.Tag;
    Line->XRef = Source.XRef;
    Line->Value = Source.Value;
    return Line;
}

void TGedLine::WriteLine(std::string& Output) const {
    Output += std::to_string(Level);
    Output += ' ';
    if (!XRef.empty()) {
        Output += '@';
        Output += XRef;
        Output += "@ ";
    }
    Output += Tag;
    Output += ' ';
    // A value of one space is not written: the space after the tag stands for it.
    if (!Value.empty() && Value != " ") {
        Output += Value;
    }
    Output += "\r\n";
}

} // namespace Orvinder
