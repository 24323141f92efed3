// The field-type registry and its two batch walks.
#include "FieldType.h"

#include "NameSlot.h"

#include <algorithm>

namespace Orvinder {

TFieldType::TFieldType() {
    SetState(std::string(BuiltInTypes::Date), ftPresent);
    SetState(std::string(BuiltInTypes::Text), ftPresent);
    SetState(std::string(BuiltInTypes::LongText), ftPresent);
}

std::size_t TFieldType::Find(std::string_view Name, std::uint32_t Hash) const {
    return NameSlot(
        Slots, Name, Hash, [](const TSlot& Slot) { return Slot.Index < 0; },
        [this](const TSlot& Slot) -> std::string_view {
            return Names[static_cast<std::size_t>(Slot.Index)];
        });
}

void TFieldType::Reserve(std::size_t NameCount) {
    Names.reserve(NameCount);
    States.reserve(NameCount);
    std::size_t Size = std::max<std::size_t>(Slots.size(), 64);
    while (2 * (NameCount + 1) > Size) {
        Size *= 2;
    }
    if (Size > Slots.size()) {
        Grow(Size);
    }
}

void TFieldType::Grow(std::size_t Size) {
    std::vector<TSlot> Old(Size);
    Old.swap(Slots);
    for (const TSlot& Slot : Old) {
        if (Slot.Index >= 0) {
            Slots[Find(Names[static_cast<std::size_t>(Slot.Index)], Slot.Hash)] = Slot;
        }
    }
}

void TFieldType::SetState(std::string_view Name, TFieldState State) {
    SetHashedState(Name, static_cast<std::uint32_t>(NameHash(Name)), State);
}

void TFieldType::SetHashedStates(std::span<const std::string_view> Given,
                                 std::span<const std::uint32_t> Hashes, TFieldState State) {
    // The slots are met in no order: each is asked for a few names ahead.
    constexpr std::size_t Ahead = 8;
    for (std::size_t Index = 0; Index < Given.size(); ++Index) {
        if (Index + Ahead < Given.size() && !Slots.empty()) {
            __builtin_prefetch(&Slots[Hashes[Index + Ahead] & (Slots.size() - 1)]);
            __builtin_prefetch(Given[Index + Ahead].data());
        }
        SetHashedState(Given[Index], Hashes[Index], State);
    }
}

void TFieldType::SetHashedState(std::string_view Name, std::uint32_t Hash, TFieldState State) {
    if (2 * (Names.size() + 1) > Slots.size()) {
        Grow(std::max<std::size_t>(64, 2 * Slots.size()));
    }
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
        if (States[Index] == ftInclude) {
            const std::string Name = Names[Index];
            CopyNamedElement(Name);
        }
    }
}

void TFieldType::CreateNewRecordFiles(const TNameAction& CreateRecordTypeFiles) const {
    const std::size_t Count = States.size();
    for (std::size_t Index = 0; Index < Count && Index < States.size(); ++Index) {
        if (States[Index] == ftNewRecord) {
            const std::string Name = Names[Index];
            CreateRecordTypeFiles(Name);
        }
    }
}

} // namespace Orvinder
