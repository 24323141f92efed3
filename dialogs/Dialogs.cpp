// Captions and the filling in of message texts.
#include "Dialogs.h"

namespace Orvinder {

std::string_view CaptionOf(TMessageType Type) {
    switch (Type) {
    case TMessageType::Warning:
        return "Warning";
    case TMessageType::Error:
        return "Error";
    case TMessageType::Information:
        return "Information";
    case TMessageType::Confirmation:
        return "Confirm";
    }
    // Every enumerator returns above, so only a value cast from outside the enumeration gets here.
    return "";
}

std::string FormatMessage(const TMessage& Message,
                          std::initializer_list<std::string_view> Arguments) {
    std::string Text;
    auto Argument = Arguments.begin();
    const std::string_view Format = Message.Format;
    for (std::size_t Index = 0; Index < Format.size(); ++Index) {
        // "Too many %s" with "tables" gives "Too many tables". Inserted text is not scanned again,
        // so a "%s" inside an argument stays as it is. Once the arguments run out, further
        // placeholders are copied literally; surplus arguments are dropped.
        if (Format[Index] == '%' && Index + 1 < Format.size() &&
            (Format[Index + 1] == 's' || Format[Index + 1] == 'd') && Argument != Arguments.end()) {
            Text += *Argument++;
            ++Index;
        } else {
            Text += Format[Index];
        }
    }
    return Text;
}

} // namespace Orvinder
