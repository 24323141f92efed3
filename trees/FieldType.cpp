// The field-type registry and its two batch walks.
#include "FieldType.h"

#include "definitions/Elements.h"

namespace Orvinder {

TFieldType::TFieldType() {
    SetState(std::string(BuiltInTypes::Date), ftPresent);
    SetState(std::string(BuiltInTypes::Text), ftPresent);
    SetState(std::string(BuiltInTypes::LongText), ftPresent);
}

int TFieldType::Find(std::string_view Name) const {
    const auto Found = IndexByName.find(NameKey(Name));
    return Found == IndexByName.end() ? -1 : Found->second;
}

void TFieldType::SetState(std::string_view Name, TFieldState State) {
    const int Index = Find(Name);
    if (Index >= 0) {
        Entries[static_cast<std::size_t>(Index)].State = State;
    } else {
        IndexByName.emplace(NameKey(Name), EntryCount());
        Entries.push_back({std::string(Name), State});
    }
}

TFieldState TFieldType::GetState(std::string_view Name) const {
    const int Index = Find(Name);
    return Index >= 0 ? Entries[static_cast<std::size_t>(Index)].State : ftUnknown;
}

void TFieldType::RemoveEntriesFrom(int Count) {
    while (EntryCount() > Count && Count >= 0) {
        IndexByName.erase(NameKey(Entries.back().Name));
        Entries.pop_back();
    }
}

void TFieldType::CopyIncluded(const TNameAction& CopyNamedElement) {
    // The action may append to this registry, which can move the entries in
    // memory: take a copy of the name before calling it.
    for (std::size_t Index = 0; Index < Entries.size(); ++Index) {
        if (Entries[Index].State == ftInclude) {
            const std::string Name = Entries[Index].Name;
            CopyNamedElement(Name);
        }
    }
}

void TFieldType::CreateNewRecordFiles(const TNameAction& CreateRecordTypeFiles) {
    const std::size_t Count = Entries.size();
    for (std::size_t Index = 0; Index < Count && Index < Entries.size(); ++Index) {
        if (Entries[Index].State == ftNewRecord) {
            const std::string Name = Entries[Index].Name;
            CreateRecordTypeFiles(Name);
        }
    }
}

} // namespace Orvinder
