// Fuzz target: any bytes read as a plan file, and every plan read written and read again.
#include "FuzzSupport.h"
#include "plans/Plan.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace Orvinder;
using namespace Orvinder::Fuzzing;

// What must hold for any file: reading it gives a plan or a TPlanError naming the
// plan, nothing else, and a plan read is written so that it reads back as itself.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string_view Bytes(reinterpret_cast<const char*>(Data), Size);
    TPlan Plan;
    try {
        Plan = ParsePlan(Bytes, "fuzz.json");
    } catch (const TPlanError& Error) {
        Check(std::string_view(Error.what()).starts_with("plan fuzz.json: "),
              "a plan error that does not name the plan");
        return 0;
    }
    Check(!Plan.Nodes.empty(), "a plan without nodes was read");
    const std::string Text = PlanText(Plan);
    Check(ParsePlan(Text, "again.json") == Plan, "the written plan does not read back as itself");
    return 0;
}
