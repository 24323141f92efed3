// TFieldType: the registry of field-type names and their states.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Orvinder {

enum TFieldState : std::uint8_t {
    ftUnknown = 0,   // not in the registry; never stored
    ftPresent = 1,   // built in, or defined by the destination
    ftInclude = 2,   // the user chose to copy the element along with a field using it
    ftExclude = 3,   // the user chose not to; such fields are left out of copies
    ftNewRecord = 4, // a record type copied since the last save
    // The user chose to include it, but the source has no element of that name:
    // fields of this type are copied, as for ftInclude, and no walk looks for it
    // again.
    ftIncludeAbsent = 5,
};

// A table of names, each with a state, in the order the names were first added.
// Names are compared without regard to the case of a to z; a stored name keeps its
// first spelling, and entries never move; only an undo takes the newest ones away
// again. It grows without limit. It knows nothing of copying or saving: its two
// walks call back into the caller.
class TFieldType {
public:
    struct TEntry {
        std::string Name;
        TFieldState State;
    };
    // An entry as the registry holds it, valid until the registry next changes.
    struct TEntryView {
        const std::string& Name;
        TFieldState State;
    };

    // A new registry holds "date", "text" and "longtext", each ftPresent.
    TFieldType();

    void SetState(std::string_view Name, TFieldState State);
    TFieldState GetState(std::string_view Name) const;

    int EntryCount() const { return static_cast<int>(Names.size()); }
    TEntryView Entry(int Index) const {
        const auto At = static_cast<std::size_t>(Index);
        return {Names.at(At), States.at(At)};
    }
    // The state of every entry, in the order of the entries: what a walk of them
    // all reads, a byte each.
    std::span<const TFieldState> EntryStates() const { return States; }

    // Takes away every entry from Count on, as if they had never been added.
    void RemoveEntriesFrom(int Count);

    using TNameAction = std::function<void(const std::string& Name)>;

    // Calls CopyNamedElement for every entry in ftInclude. The count is read again
    // before every step, so names that the calls append are visited in this walk.
    void CopyIncluded(const TNameAction& CopyNamedElement);

    // Calls CreateRecordTypeFiles for every entry in ftNewRecord among the entries
    // present when the walk starts.
    void CreateNewRecordFiles(const TNameAction& CreateRecordTypeFiles) const;

private:
    struct TSlot {
        std::uint32_t Hash = 0;
        std::int32_t Index = -1;
    };

    // The slot of the name's entry, or the free slot where it belongs.
    std::size_t Find(std::string_view Name, std::uint32_t Hash) const;
    // Slots must be a power of two, more than twice the entries.
    void Grow(std::size_t Slots);

    // The entries: a name and a state at each index, the states apart, so that the
    // walks over every state (one before and after each press) read a byte an entry.
    std::vector<std::string> Names;
    std::vector<TFieldState> States;
    // The entries by the hash of their folded names, in a table of open addressing:
    // a destination may define many thousands of names, and a build registers each.
    std::vector<TSlot> Slots;
};

} // namespace Orvinder
