// NameSlot: the one probe of the tables of names by NameHash.
#pragma once

#include "definitions/Elements.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Orvinder {

// The probe that the field types, the destination lookup and the index of report
// and table headers share: linear, from Hash, in Slots, whose size is a power of
// two and which are never full. It gives the place of the first slot that IsFree,
// or that holds Hash as its Hash and, by NameOf, a name equal to Name by SameName.
// NameOf is asked only when the hashes agree: the name often lies elsewhere in
// memory. It neither grows nor fills the table; its callers do.
template <typename TSlots, typename TIsFree, typename TNameOf>
std::size_t NameSlot(const TSlots& Slots, std::string_view Name, std::uint32_t Hash,
                     const TIsFree& IsFree, const TNameOf& NameOf) {
    const std::size_t Mask = Slots.size() - 1;
    for (std::size_t Place = Hash & Mask;; Place = (Place + 1) & Mask) {
        const auto& Slot = Slots[Place];
        if (IsFree(Slot) || (Slot.Hash == Hash && SameName(NameOf(Slot), Name))) {
            return Place;
        }
    }
}

} // namespace Orvinder
