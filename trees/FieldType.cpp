// The field-type registry and its two batch walks.
#include "FieldType.h"

#include "NameSlot.h"

#include <algorithm>

namespace Orvinder {

// The first SetState finds no slots and grows the table to 64. These names take indices 0 to 2, so
// RemoveEntriesFrom with a Count below 3 takes built-in names away too.
TFieldType::TFieldType() {
    SetState(std::string(BuiltInTypes::Date), ftPresent);
    SetState(std::string(BuiltInTypes::Text), ftPresent);
    SetState(std::string(BuiltInTypes::LongText), ftPresent);
}

// The result is an index into Slots and holds only until the table next grows. A slot with a
// negative Index is free.
std::size_t TFieldType::Find(std::string_view Name, std::uint32_t Hash) const {
    return NameSlot(
        Slots, Name, Hash, [](const TSlot& Slot) { return Slot.Index < 0; },
        [this](const TSlot& Slot) -> std::string_view {
            return Names[static_cast<std::size_t>(Slot.Index)];
        });
}

void TFieldType::Grow(std::size_t Size) {
    std::vector<TSlot> Old(Size);
    // After the swap Slots is the empty new table, which Find probes below. The stored hashes are
    // used again, so no name is hashed twice.
    Old.swap(Slots);
    for (const TSlot& Slot : Old) {
        if (Slot.Index >= 0) {
            Slots[Find(Names[static_cast<std::size_t>(Slot.Index)], Slot.Hash)] = Slot;
        }
    }
}

void TFieldType::SetState(std::string_view Name, TFieldState State) {
    if (2 * (Names.size() + 1) > Slots.size()) {
        Grow(std::max<std::size_t>(64, 2 * Slots.size()));
    }
    const auto Hash = static_cast<std::uint32_t>(NameHash(Name));
    TSlot& Slot = Slots[Find(Name, Hash)];
    if (Slot.Index >= 0) {
        States[static_cast<std::size_t>(Slot.Index)] = State;
    } else {
        Names.emplace_back(Name);
        States.push_back(State);
        Slot = {Hash, EntryCount() - 1};
    }
}

TFieldState TFieldType::GetState(std::string_view Name) const {
    if (Slots.empty()) {
        return ftUnknown;
    }
    const TSlot& Slot = Slots[Find(Name, static_cast<std::uint32_t>(NameHash(Name)))];
    return Slot.Index >= 0 ? States[static_cast<std::size_t>(Slot.Index)] : ftUnknown;
}

void TFieldType::RemoveEntriesFrom(int Count) {
    // A negative Count is ignored, not taken as zero.
    if (Count < 0 || Count >= EntryCount()) {
        return;
    }
    Names.resize(static_cast<std::size_t>(Count));
    States.resize(static_cast<std::size_t>(Count));
    // A table of open addressing cannot simply drop a slot: it is filled again.
    Slots.assign(Slots.size(), TSlot());
    for (std::size_t Index = 0; Index < Names.size(); ++Index) {
        const auto Hash = static_cast<std::uint32_t>(NameHash(Names[Index]));
        Slots[Find(Names[Index], Hash)] = {Hash, static_cast<std::int32_t>(Index)};
    }
}

void TFieldType::CopyIncluded(const TNameAction& CopyNamedElement) {
    // The action may append to this registry, which can move the entries in
    // memory: take a copy of the name before calling it.
    for (std::size_t Index = 0; Index < States.size(); ++Index) {
        // An entry set to ftInclude at an index already passed is not visited in this walk.
        if (States[Index] == ftInclude) {
            const std::string Name = Names[Index];
            CopyNamedElement(Name);
        }
    }
}

void TFieldType::CreateNewRecordFiles(const TNameAction& CreateRecordTypeFiles) const {
    const std::size_t Count = States.size();
    // The second test ends the walk early if the action takes entries away: with Count 5 and 3
    // entries left, it stops at index 3.
    for (std::size_t Index = 0; Index < Count && Index < States.size(); ++Index) {
        if (States[Index] == ftNewRecord) {
            const std::string Name = Names[Index];
            CreateRecordTypeFiles(Name);
        }
    }
}

} // namespace Orvinder
