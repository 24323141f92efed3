// Writes the benchmarks' definition files once and removes them at exit.
#include "GeneratedFiles.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <stdexcept>
#include <string_view>
#include <tuple>
#include <utility>

namespace Orvinder::Benchmarks {

namespace {

// The files live in a temporary folder removed at exit, or in the folder named by
// ORVINDER_BENCH_FOLDER, where they are kept (to compare with other tools).
class TFolder {
public:
    TFolder() {
        if (const char* Kept = std::getenv("ORVINDER_BENCH_FOLDER"); Kept != nullptr && *Kept) {
            Path = Kept;
            Keep = true;
            std::filesystem::create_directories(Path);
            return;
        }
        // A fresh folder of a random name; creating it fails when the name is taken.
        std::random_device Random;
        for (int Attempt = 0; Attempt < 100; ++Attempt) {
            const std::filesystem::path Tried = std::filesystem::temp_directory_path() /
                                                ("orvinder-bench-" + std::to_string(Random()));
            if (std::filesystem::create_directory(Tried)) {
                Path = Tried;
                return;
            }
        }
        throw std::runtime_error("cannot make a temporary folder");
    }
    ~TFolder() {
        std::error_code Ignored;
        if (!Keep) {
            std::filesystem::remove_all(Path, Ignored);
        }
    }
    std::filesystem::path Path;
    bool Keep = false;
};

std::string Generate(int LineCount) {
    const int Records = LineCount / 20;
    std::string Text = "0 HEAD\r\n0 @ADDRESS@ GROUP\r\n1 FIELD text\r\n0 @SEX@ CHOICE\r\n";
    for (int Index = 0; Index < Records; ++Index) {
        const std::string Name = "REC" + std::to_string(Index);
        Text += "0 @" + Name + "@ RECORD\r\n";
        for (int Field = 0; Field < 9; ++Field) {
            Text += "1 FIELD " + std::string(Field % 3 == 0 ? "date" : "text") + "\r\n";
            Text += Field == 0 ? "2 LABEL Born on\r\n" : "";
        }
        Text += "1 @Card@ PICTURE 10 10 200 120\r\n2 CONT line one of the card\r\n"
                "2 CONT line two of the card\r\n1 @Plan@ PLANPIC\r\n1 EDITPANEL 4\r\n";
    }
    for (int Index = 0; Index < Records; ++Index) {
        Text += "0 @Tbl" + std::to_string(Index) + "@ TABLE\r\n1 OF REC" + std::to_string(Index) +
                "\r\n";
    }
    for (int Index = 0; Index < Records; ++Index) {
        Text += "0 @Rep" + std::to_string(Index) + "@ REPORT\r\n1 OF rec" + std::to_string(Index) +
                "\r\n";
    }
    Text += "0 ACHART\r\n1 BRIEF\r\n2 CONT x\r\n0 DCHART\r\n0 TREE\r\n";
    return Text;
}

// Line with its value changed as ChangedFile says, or nothing for a line of
// neither kind.
std::optional<std::string> ChangedLine(std::string_view Line) {
    if (Line.starts_with("2 CONT ") || Line.starts_with("2 LABEL ")) {
        return std::string(Line) + " changed";
    }
    constexpr std::string_view Owner = "1 OF ";
    if (!Line.starts_with(Owner)) {
        return std::nullopt;
    }
    std::string Changed(Line);
    for (std::size_t Index = Owner.size(); Index < Changed.size(); ++Index) {
        const unsigned char Byte = static_cast<unsigned char>(Changed[Index]);
        Changed[Index] =
            static_cast<char>(std::isupper(Byte) ? std::tolower(Byte) : std::toupper(Byte));
    }
    return Changed;
}

// Text, whose every line ends in CR LF as Generate writes it, changed as
// ChangedFile says; the count of changed lines in ChangedLines.
std::string ChangeValues(const std::string& Text, int ChangeEvery, int& ChangedLines) {
    std::string Changed;
    Changed.reserve(Text.size() + Text.size() / 8);
    ChangedLines = 0;
    int Due = ChangeEvery;
    std::size_t Start = 0;
    for (int Line = 0; Start < Text.size(); ++Line) {
        const std::size_t End = Text.find("\r\n", Start);
        const std::string_view Body(Text.data() + Start, End - Start);
        const std::optional<std::string> New = Line >= Due ? ChangedLine(Body) : std::nullopt;
        if (New) {
            Changed += *New;
            ++ChangedLines;
            Due = (Line / ChangeEvery + 1) * ChangeEvery;
        } else {
            Changed += Body;
        }
        Changed += "\r\n";
        Start = End + 2;
    }
    return Changed;
}

// Whether the level-0 line heads a record, table or report whose number, as
// Generate names them, is from First to First + Count - 1.
bool HeadsNumbered(std::string_view Line, int First, int Count) {
    for (const std::string_view Prefix : {"0 @REC", "0 @Tbl", "0 @Rep"}) {
        if (!Line.starts_with(Prefix)) {
            continue;
        }
        const std::size_t End = Line.find('@', Prefix.size());
        if (End == std::string_view::npos) {
            return false;
        }
        const int Number = std::stoi(std::string(Line.substr(Prefix.size(), End - Prefix.size())));
        return Number >= First && Number < First + Count;
    }
    return false;
}

// Text, whose every line ends in CR LF as Generate writes it, without the elements
// that HeadsNumbered picks, each with every line up to the next level-0 line.
std::string WithoutRecords(const std::string& Text, int First, int Count) {
    std::string Kept;
    Kept.reserve(Text.size());
    bool Dropping = false;
    for (std::size_t Start = 0; Start < Text.size();) {
        const std::size_t End = Text.find("\r\n", Start) + 2;
        const std::string_view Line(Text.data() + Start, End - Start);
        if (Line.starts_with("0 ")) {
            Dropping = HeadsNumbered(Line, First, Count);
        }
        if (!Dropping) {
            Kept += Line;
        }
        Start = End;
    }
    return Kept;
}

const TFolder& BenchFolder() {
    static TFolder Folder;
    return Folder;
}

} // namespace

std::string WrittenFile(const std::string& Name, const std::string& Bytes) {
    const std::filesystem::path Path = BenchFolder().Path / Name;
    std::filesystem::create_directories(Path.parent_path());
    std::ofstream Stream(Path, std::ios::binary);
    Stream << Bytes;
    if (!Stream) {
        throw std::runtime_error("cannot write " + Path.string());
    }
    return Path.string();
}

const std::string& GeneratedFile(int LineCount) {
    static std::map<int, std::string> Files;
    auto Found = Files.find(LineCount);
    if (Found == Files.end()) {
        // Each file is a database of its own, so that orvinder-cli can show it.
        Found = Files
                    .emplace(LineCount,
                             WrittenFile("lines-" + std::to_string(LineCount) + "/control.ged",
                                         Generate(LineCount)))
                    .first;
    }
    return Found->second;
}

const TChangedFile& ChangedFile(int LineCount, int ChangeEvery) {
    static std::map<std::pair<int, int>, TChangedFile> Files;
    const std::pair<int, int> Key(LineCount, ChangeEvery);
    auto Found = Files.find(Key);
    if (Found == Files.end()) {
        TChangedFile File;
        const std::string Bytes = ChangeValues(Generate(LineCount), ChangeEvery, File.ChangedLines);
        File.Path = WrittenFile("changed-" + std::to_string(LineCount) + "-" +
                                    std::to_string(ChangeEvery) + "/control.ged",
                                Bytes);
        Found = Files.emplace(Key, std::move(File)).first;
    }
    return Found->second;
}

const std::string& FileWithoutRecords(int LineCount, int First, int Count) {
    static std::map<std::tuple<int, int, int>, std::string> Files;
    const std::tuple<int, int, int> Key(LineCount, First, Count);
    auto Found = Files.find(Key);
    if (Found == Files.end()) {
        const std::string Name = "without-" + std::to_string(LineCount) + "-" +
                                 std::to_string(First) + "-" + std::to_string(Count);
        Found = Files
                    .emplace(Key, WrittenFile(Name + "/control.ged",
                                              WithoutRecords(Generate(LineCount), First, Count)))
                    .first;
    }
    return Found->second;
}

} // namespace Orvinder::Benchmarks
