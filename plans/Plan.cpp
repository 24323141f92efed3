// Plan files: reading them with every error named, writing them, and plans of a session.
#include "Plan.h"

#include "copying/CopySession.h"
#include "definitions/GedErrors.h"
#include "platform/Platform.h"
#include "saving/HostFileSystem.h"
#include "trees/NodePath.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

namespace Orvinder {

namespace {

using TJson = nlohmann::ordered_json;

constexpr std::string_view VersionKey = "orvinder-plan";
constexpr std::string_view SourceKey = "source";
constexpr std::string_view NodesKey = "nodes";
constexpr std::string_view IncludeKey = "include";
constexpr std::string_view ReplaceKey = "replace";

// What each key holds, as the errors name it.
constexpr std::string_view VersionExpected = "the number 1";
constexpr std::string_view SourceExpected = "a database as a string";
constexpr std::string_view NodesExpected = "a non-empty array of node paths as strings";
constexpr std::string_view IncludeExpected =
    "\"yes\", \"no\" or an array of group and record names as strings";
constexpr std::string_view ReplaceExpected = "\"yes\" or \"no\"";

[[noreturn]] void Fail(const std::string& PlanName, const std::string& What) {
    throw TPlanError("plan " + PlanName + ": " + What);
}

[[noreturn]] void Expected(const std::string& PlanName, std::string_view Key,
                           std::string_view What) {
    Fail(PlanName, "key \"" + std::string(Key) + "\": expected " + std::string(What));
}

const TJson& Member(const TJson& Object, std::string_view Key, std::string_view What,
                    const std::string& PlanName) {
    const auto Found = Object.find(Key);
    if (Found == Object.end()) {
        Fail(PlanName,
             "key \"" + std::string(Key) + "\" is missing: expected " + std::string(What));
    }
    return *Found;
}

// "yes" or "no" as true or false; nothing else.
std::optional<bool> YesOrNo(const TJson& Value) {
    if (Value == "yes") {
        return true;
    }
    if (Value == "no") {
        return false;
    }
    return std::nullopt;
}

// The line and column of the byte at Position (counted from 1), as an editor
// shows them.
std::string LineAndColumn(std::string_view Text, std::size_t Position) {
    const std::size_t Before = std::min(Position == 0 ? 0 : Position - 1, Text.size());
    std::size_t Line = 1;
    std::size_t LineStart = 0;
    for (std::size_t Index = 0; Index < Before; ++Index) {
        if (Text[Index] == '\n') {
            ++Line;
            LineStart = Index + 1;
        }
    }
    return "line " + std::to_string(Line) + ", column " + std::to_string(Before - LineStart + 1);
}

} // namespace

TPlan ParsePlan(std::string_view Text, const std::string& PlanName) {
    TJson Document;
    try {
        Document = TJson::parse(Text);
    } catch (const TJson::parse_error& Error) {
        Fail(PlanName, "not JSON at " + LineAndColumn(Text, Error.byte));
    } catch (const TJson::out_of_range&) {
        // Well-formed, but beyond what a number here can hold; the reader says
        // not where.
        Fail(PlanName, "a number too large to read");
    }
    if (!Document.is_object()) {
        Fail(PlanName, "expected a JSON object with the keys orvinder-plan, source, nodes, "
                       "include and replace");
    }
    for (const auto& [Key, Value] : Document.items()) {
        if (Key != VersionKey && Key != SourceKey && Key != NodesKey && Key != IncludeKey &&
            Key != ReplaceKey) {
            Fail(PlanName, "unknown key \"" + Key +
                               "\": expected orvinder-plan, source, nodes, include or replace");
        }
    }

    // The version first: a plan of another version is named as such, whatever
    // else it holds.
    const TJson& Version = Member(Document, VersionKey, VersionExpected, PlanName);
    if (!Version.is_number_integer() || Version != PlanVersion) {
        Expected(PlanName, VersionKey, VersionExpected);
    }

    TPlan Plan;
    const TJson& Source = Member(Document, SourceKey, SourceExpected, PlanName);
    if (!Source.is_string() || Source.get_ref<const std::string&>().empty()) {
        Expected(PlanName, SourceKey, SourceExpected);
    }
    Plan.Source = Source.get<std::string>();

    const TJson& Nodes = Member(Document, NodesKey, NodesExpected, PlanName);
    if (!Nodes.is_array() || Nodes.empty()) {
        Expected(PlanName, NodesKey, NodesExpected);
    }
    for (const TJson& Node : Nodes) {
        if (!Node.is_string()) {
            Expected(PlanName, NodesKey, NodesExpected);
        }
        const std::string& Path = Node.get_ref<const std::string&>();
        try {
            SplitNodePath(Path);
        } catch (const TNodePathError& Error) {
            Fail(PlanName, "key \"" + std::string(NodesKey) + "\": " + Error.what());
        }
        Plan.Nodes.push_back(Path);
    }

    const TJson& Include = Member(Document, IncludeKey, IncludeExpected, PlanName);
    if (Include.is_array()) {
        for (const TJson& Name : Include) {
            if (!Name.is_string()) {
                Expected(PlanName, IncludeKey, IncludeExpected);
            }
            Plan.IncludeNames.push_back(Name.get<std::string>());
        }
    } else if (const std::optional<bool> All = YesOrNo(Include)) {
        Plan.IncludeAll = *All;
    } else {
        Expected(PlanName, IncludeKey, IncludeExpected);
    }

    const std::optional<bool> Replace =
        YesOrNo(Member(Document, ReplaceKey, ReplaceExpected, PlanName));
    if (!Replace) {
        Expected(PlanName, ReplaceKey, ReplaceExpected);
    }
    Plan.Replace = *Replace;
    return Plan;
}

TPlan ReadPlan(const std::string& PlanName) {
    // In the words the definition files are refused with, on every system.
    std::error_code Ignored;
    if (std::filesystem::is_directory(FileSystemPath(PlanName), Ignored)) {
        throw TInputOutputError::FromErrno("Cannot open", PlanName, EISDIR);
    }
    std::FILE* File = OpenForReading(PlanName);
    if (File == nullptr) {
        throw TInputOutputError::FromErrno("Cannot open", PlanName, errno);
    }
    std::string Text;
    char Buffer[4096];
    std::size_t Read = 0;
    while ((Read = std::fread(Buffer, 1, sizeof Buffer, File)) > 0) {
        Text.append(Buffer, Read);
    }
    const bool Failed = std::ferror(File) != 0;
    const int Reason = errno;
    std::fclose(File);
    if (Failed) {
        throw TInputOutputError::FromErrno("Cannot read", PlanName, Reason);
    }
    return ParsePlan(Text, PlanName);
}

std::string PlanText(const TPlan& Plan) {
    TJson Include = Plan.IncludeAll ? TJson("yes") : TJson("no");
    if (!Plan.IncludeNames.empty()) {
        Include = Plan.IncludeNames;
    }
    const TJson Document = {{VersionKey, PlanVersion},
                            {SourceKey, Plan.Source},
                            {NodesKey, Plan.Nodes},
                            {IncludeKey, std::move(Include)},
                            {ReplaceKey, Plan.Replace ? "yes" : "no"}};
    // Names that are not UTF-8 cannot be held by JSON; they are written with
    // U+FFFD rather than not at all.
    return Document.dump(2, ' ', false, TJson::error_handler_t::replace) + '\n';
}

void WritePlan(const TPlan& Plan, const std::string& PlanName) {
    THostFileSystem Files;
    const std::unique_ptr<TOutputFile> File = Files.Create(PlanName, TCreation::ReplaceExisting);
    File->Write(PlanText(Plan));
    File->Close();
}

std::string SourceOfPlan(const TPlan& Plan, const std::string& PlanName) {
    const std::filesystem::path Source = FileSystemPath(Plan.Source);
    if (Source.is_absolute()) {
        return Plan.Source;
    }
    return PathString(FileSystemPath(PlanName).parent_path() / Source);
}

std::string PlanSourceFor(const std::string& SourceFile, const std::string& PlanName) {
    const std::filesystem::path Source = FileSystemPath(SourceFile).lexically_normal();
    const std::filesystem::path PlanFolder =
        FileSystemPath(PlanName).lexically_normal().parent_path();
    // The folder that holds the database, whose folder holds the definition file.
    const std::filesystem::path Holder = Source.parent_path().parent_path();
    const std::filesystem::path Within = PlanFolder.lexically_relative(Holder);
    if (!Source.is_absolute() || Holder == Source.parent_path() || Within.empty() ||
        *Within.begin() == "..") {
        return SourceFile;
    }
    // Written the same on every system, so that a plan made on one reads on another.
    std::string Relative;
    for (const std::filesystem::path& Part : Source.lexically_relative(PlanFolder)) {
        Relative += Relative.empty() ? "" : "/";
        Relative += PathString(Part);
    }
    return Relative;
}

TPlan PlanOfSession(const TCopySession& Session) {
    TPlan Plan;
    Plan.Source = Session.SourceFile();
    Plan.Replace = true;
    for (int Index = 0; Index < Session.AppliedStepCount(); ++Index) {
        for (const TCopiedNode& Node : Session.AppliedStep(Index).Nodes) {
            Plan.Nodes.push_back(JoinNodePath(Node.SourcePath));
            Plan.IncludeNames.insert(Plan.IncludeNames.end(), Node.IncludedTypes.begin(),
                                     Node.IncludedTypes.end());
        }
    }
    return Plan;
}

} // namespace Orvinder
