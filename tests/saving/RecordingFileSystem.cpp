// Recording and failing the steps of a save.
#include "RecordingFileSystem.h"

#include "definitions/GedErrors.h"
#include "paths/PathRules.h"

#include <cstdio>

namespace Orvinder::Testing {
namespace {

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
        Owner.Step("write " + Owner.Shown(Name()) + " " + std::to_string(Bytes.size()));
        Real->Write(Bytes);
    }

    void SetPermissions(unsigned Bits) override {
        Owner.Step("set-permissions " + Owner.Shown(Name()) + " " + Octal(Bits));
        Real->SetPermissions(Bits);
    }

    void Flush() override {
        Owner.Step("flush " + Owner.Shown(Name()));
        Real->Flush();
    }

    void Close() override {
        Owner.Step("close " + Owner.Shown(Name()));
        Real->Close();
    }

private:
    TRecordingFileSystem& Owner;
    std::unique_ptr<TOutputFile> Real;
};

} // namespace

TRecordingFileSystem::TRecordingFileSystem(std::string Folder) : WatchedFolder(std::move(Folder)) {}

void TRecordingFileSystem::FailNothing() {
    FailingStep = 0;
    FailingStart.clear();
}

void TRecordingFileSystem::Step(const std::string& Text) {
    Recorded.push_back(Text);
    const bool Chosen = static_cast<int>(Recorded.size()) == FailingStep ||
                        (!FailingStart.empty() && Text.starts_with(FailingStart));
    if (Chosen) {
        throw TInputOutputError("Injected failure: " + Text);
    }
}

std::string TRecordingFileSystem::Shown(const std::string& Path) const {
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
        return Path.substr(WatchedFolder.size() + 1);
    }
    return Path;
}

bool TRecordingFileSystem::Exists(const std::string& Path) {
    Step("exists " + Shown(Path));
    return Real.Exists(Path);
}

std::optional<unsigned> TRecordingFileSystem::Permissions(const std::string& Path) {
    Step("permissions " + Shown(Path));
    return Real.Permissions(Path);
}

std::string TRecordingFileSystem::ReadAll(const std::string& Path) {
    Step("read " + Shown(Path));
    return Real.ReadAll(Path);
}

std::unique_ptr<TOutputFile> TRecordingFileSystem::Create(const std::string& Path,
                                                          TCreation Creation) {
    Step((Creation == TCreation::NewOnly ? "create-new " : "create ") + Shown(Path));
    return std::make_unique<TRecordedFile>(*this, Real.Create(Path, Creation));
}

std::unique_ptr<TOutputFile> TRecordingFileSystem::CreateTemporary(const std::string& Prefix) {
    const std::string ShownName = Shown(Prefix) + "~";
    Step("create-temporary " + ShownName);
    std::unique_ptr<TOutputFile> File = Real.CreateTemporary(Prefix);
    TemporaryNames[File->Name()] = ShownName;
    return std::make_unique<TRecordedFile>(*this, std::move(File));
}

std::string TRecordingFileSystem::LinkTemporary(const std::string& Existing,
                                                const std::string& Prefix) {
    const std::string ShownName = Shown(Prefix) + "~";
    Step("link " + Shown(Existing) + " as " + ShownName);
    const std::string Name = Real.LinkTemporary(Existing, Prefix);
    TemporaryNames[Name] = ShownName;
    return Name;
}

void TRecordingFileSystem::Rename(const std::string& From, const std::string& To) {
    Step("rename " + Shown(From) + " to " + Shown(To));
    Real.Rename(From, To);
}

void TRecordingFileSystem::Remove(const std::string& Path) {
    Step("remove " + Shown(Path));
    Real.Remove(Path);
}

void TRecordingFileSystem::FlushFolder(const std::string& Folder) {
    Step("flush-folder " + Shown(Folder));
    Real.FlushFolder(Folder);
}

void TRecordingFileSystem::CreateFolder(const std::string& Folder) {
    Step("create-folder " + Shown(Folder));
    Real.CreateFolder(Folder);
}

std::vector<std::string> TRecordingFileSystem::ListFolder(const std::string& Folder) {
    Step("list " + Shown(Folder));
    return Real.ListFolder(Folder);
}

} // namespace Orvinder::Testing
