// Recording and failing the steps of a save.
#include "RecordingFileSystem.h"

#include "definitions/GedErrors.h"
#include "paths/PathRules.h"

#include <cstdio>

namespace Orvinder::Testing {
namespace {

// Turns each operation of a save into a line of text and then carries it out on the real file
// system. The text goes through Step, which throws for a step chosen to fail before the real call
// is reached, so that step is listed but leaves the disk as it was. Create and CreateTemporary
// wrap the real file, so what is done through it lands in the same list in the order it happens.
// Shown shortens the paths in these texts, with the help of a map that CreateTemporary and
// LinkTemporary fill.
std::string Octal(unsigned Bits) {
    char Text[16];
    std::snprintf(Text, sizeof Text, "%04o", Bits);
    return Text;
}

class TRecordedFile final : public TOutputFile {
public:
    TRecordedFile(TRecordingFileSystem& Owner, std::unique_ptr<TOutputFile> Real)
        : Owner(Owner), Real(std::move(Real)) {}

    const std::string& Name() const override { return Real->Name(); }

    void Write(std::string_view Bytes) override {
        Owner.Step("write " + Owner.Shown(Name()) + " " + std::to_string(Bytes.size()), "Write",
                   Name());
        Real->Write(Bytes);
    }

    void SetPermissions(unsigned Bits) override {
        Owner.Step("set-permissions " + Owner.Shown(Name()) + " " + Octal(Bits),
                   "Set permissions of", Name());
        Real->SetPermissions(Bits);
    }

    void Flush() override {
        Owner.Step("flush " + Owner.Shown(Name()), "Flush", Name());
        Real->Flush();
    }

    void Close() override {
        Owner.Step("close " + Owner.Shown(Name()), "Close", Name());
        Real->Close();
    }

private:
    TRecordingFileSystem& Owner;
    std::unique_ptr<TOutputFile> Real;
};

// A lock of the real file system, whose release is a step of its own.
class TRecordedLock final : public TFileLock {
public:
    TRecordedLock(TRecordingFileSystem& Owner, std::string Shown, std::unique_ptr<TFileLock> Real)
        : Owner(Owner), ShownName(std::move(Shown)), Real(std::move(Real)) {}
    ~TRecordedLock() override {
        Real.reset();
        Owner.Note("unlock " + ShownName);
    }
    TRecordedLock(const TRecordedLock&) = delete;
    TRecordedLock& operator=(const TRecordedLock&) = delete;

private:
    TRecordingFileSystem& Owner;
    std::string ShownName;
    std::unique_ptr<TFileLock> Real;
};

} // namespace

TRecordingFileSystem::TRecordingFileSystem(std::string Folder) : WatchedFolder(std::move(Folder)) {}

void TRecordingFileSystem::FailNothing() {
    FailingStep = 0;
    FailingStart.clear();
    FailingReason.clear();
}

void TRecordingFileSystem::Step(const std::string& Text, const std::string& Action,
                                const std::string& Path) {
    Recorded.push_back(Text);
    const bool Started = !FailingStart.empty() && Text.starts_with(FailingStart);
    if (Started && !FailingReason.empty()) {
        throw TInputOutputError::WithReason(Action, Path, FailingReason);
    }
    if (Started || static_cast<int>(Recorded.size()) == FailingStep) {
        throw TInputOutputError("Injected failure: " + Text);
    }
}

std::string TRecordingFileSystem::Shown(const std::string& Path) const {
    // Looked up first, since a temporary file lies in the watched folder too and would otherwise
    // be shown with its random characters.
    const auto Temporary = TemporaryNames.find(Path);
    if (Temporary != TemporaryNames.end()) {
        return Temporary->second;
    }
    if (Path == WatchedFolder) {
        return ".";
    }
    // Windows paths may have either separator after the folder.
    const bool InFolder =
        Path.size() > WatchedFolder.size() && Path.starts_with(WatchedFolder) &&
        (Path[WatchedFolder.size()] == '/' ||
         (HostPathStyle == TPathStyle::Windows && Path[WatchedFolder.size()] == '\\'));
    if (InFolder) {
        // With the folder /t/Dest, the path /t/Dest/control.ged gives control.ged.
        // /t/Destination/x begins with the same letters but has no separator after them, so it is
        // shown whole.
        return Path.substr(WatchedFolder.size() + 1);
    }
    return Path;
}

bool TRecordingFileSystem::Exists(const std::string& Path) {
    Step("exists " + Shown(Path), "Examine", Path);
    return Real.Exists(Path);
}

std::string TRecordingFileSystem::ResolveLinks(const std::string& Path) {
    Step("resolve " + Shown(Path), "Examine", Path);
    return Real.ResolveLinks(Path);
}

std::unique_ptr<TFileLock> TRecordingFileSystem::Lock(const std::string& Path) {
    Step("lock " + Shown(Path), "Lock", Path);
    return std::make_unique<TRecordedLock>(*this, Shown(Path), Real.Lock(Path));
}

std::optional<unsigned> TRecordingFileSystem::Permissions(const std::string& Path) {
    Step("permissions " + Shown(Path), "Examine", Path);
    return Real.Permissions(Path);
}

std::string TRecordingFileSystem::ReadAll(const std::string& Path) {
    Step("read " + Shown(Path), "Open", Path);
    return Real.ReadAll(Path);
}

std::unique_ptr<TOutputFile> TRecordingFileSystem::Create(const std::string& Path,
                                                          TCreation Creation) {
    Step((Creation == TCreation::NewOnly ? "create-new " : "create ") + Shown(Path), "Create",
         Path);
    return std::make_unique<TRecordedFile>(*this, Real.Create(Path, Creation));
}

std::unique_ptr<TOutputFile> TRecordingFileSystem::CreateTemporary(const std::string& Prefix) {
    const std::string ShownName = Shown(Prefix) + "~";
    // The name the real file system would have drawn, for a failure to name.
    Step("create-temporary " + ShownName, "Create", Prefix + "LNlYKW");
    std::unique_ptr<TOutputFile> File = Real.CreateTemporary(Prefix);
    TemporaryNames[File->Name()] = ShownName;
    return std::make_unique<TRecordedFile>(*this, std::move(File));
}

std::string TRecordingFileSystem::LinkTemporary(const std::string& Existing,
                                                const std::string& Prefix) {
    const std::string ShownName = Shown(Prefix) + "~";
    Step("link " + Shown(Existing) + " as " + ShownName, "Link",
         Existing + " as " + Prefix + "LNlYKW");
    const std::string Name = Real.LinkTemporary(Existing, Prefix);
    TemporaryNames[Name] = ShownName;
    return Name;
}

void TRecordingFileSystem::Rename(const std::string& From, const std::string& To) {
    Step("rename " + Shown(From) + " to " + Shown(To), "Rename", From + " to " + To);
    Real.Rename(From, To);
}

void TRecordingFileSystem::Remove(const std::string& Path) {
    Step("remove " + Shown(Path), "Delete", Path);
    Real.Remove(Path);
}

void TRecordingFileSystem::FlushFolder(const std::string& Folder) {
    Step("flush-folder " + Shown(Folder), "Flush", Folder);
    Real.FlushFolder(Folder);
}

void TRecordingFileSystem::CreateFolder(const std::string& Folder) {
    Step("create-folder " + Shown(Folder), "Create", Folder);
    Real.CreateFolder(Folder);
}

std::vector<std::string> TRecordingFileSystem::ListFolder(const std::string& Folder) {
    Step("list " + Shown(Folder), "List", Folder);
    return Real.ListFolder(Folder);
}

} // namespace Orvinder::Testing
