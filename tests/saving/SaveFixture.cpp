// Listing the destination's folder, and the steps of one record type's data files.
#include "SaveFixture.h"

#include "support/HostFiles.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <tuple>

namespace Orvinder {

void PrintTo(const TSaveResult& Result, std::ostream* Stream) {
    static constexpr const char* Names[] = {"Saved",     "Unchanged", "NothingToSave", "Refused",
                                            "Cancelled", "Reapply",   "Failed"};
    *Stream << Names[static_cast<int>(Result.Outcome)] << " \"" << Result.Message << '"';
}

} // namespace Orvinder

namespace Orvinder::Testing {

// Tells the save tests what a save left in the destination's folder, which names stand for one
// file, and which steps to expect for a new record type.
Strings SaveFixture::DestNames() const {
    Strings Names;
    for (const auto& Entry : std::filesystem::directory_iterator(FileSystemPath(DestFolder()))) {
        Names.push_back(PathString(Entry.path().filename()));
    }
    // A directory iterator gives the names in no fixed order, so they are sorted to be comparable
    // with a fixed list.
    std::sort(Names.begin(), Names.end());
    return Names;
}

Strings RecordTypeSteps(const std::string& Name) {
    Strings Steps = {"exists " + Name + ".dat"};
    for (const auto& [Extension, Creation, Size] :
         {std::tuple{".ind", "create ", "256"}, std::tuple{".dat", "create-new ", "8064"},
          std::tuple{".spc", "create ", "256"}}) {
        const std::string File = Name + Extension;
        // Four steps for each of the three files, which with the check before and the folder flush
        // after makes 14.
        Steps.insert(Steps.end(), {Creation + File, "write " + File + " " + Size, "flush " + File,
                                   "close " + File});
    }
    Steps.push_back("flush-folder .");
    return Steps;
}

unsigned long long SaveFixture::FileNumber(const std::string& Name) const {
    // Without the qualifier the name would find this member again, and the call would never end.
    return Testing::FileNumber(InDest(Name));
}

} // namespace Orvinder::Testing
