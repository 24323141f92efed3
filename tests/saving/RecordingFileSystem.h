// TRecordingFileSystem: real files, with every step written down and any step made to fail.
#pragma once

#include "saving/HostFileSystem.h"

#include <map>
#include <string>
#include <vector>

namespace Orvinder::Testing {

// Passes every operation, and every write, flush and close of the files it hands
// out, to the real file system of the host, recording each as one step. A step chosen to
// fail is recorded and throws TInputOutputError("Injected failure: <step>") instead
// of being carried out, or, chosen with a reason, the error the real file system
// gives: "<Action> file <name>: <reason>". Names in steps are relative to the watched folder, and
// the six random characters of a temporary name are written "~", so that steps
// can be compared with fixed texts.
class TRecordingFileSystem final : public TFileSystem {
public:
    explicit TRecordingFileSystem(std::string Folder);

    // The step that would be the Number-th of Steps() fails (counting from 1).
    void FailStep(int Number) { FailingStep = Number; }
    // Every step whose text begins with Start fails.
    void FailStepsStartingWith(std::string Start) { FailingStart = std::move(Start); }
    // Every step whose text begins with Start fails as the system fails, for Reason.
    void FailStepsStartingWith(std::string Start, std::string Reason) {
        FailingStart = std::move(Start);
        FailingReason = std::move(Reason);
    }
    void FailNothing();

    const std::vector<std::string>& Steps() const { return Recorded; }
    void ForgetSteps() { Recorded.clear(); }

    bool Exists(const std::string& Path) override;
    std::string ResolveLinks(const std::string& Path) override;
    // Records "lock NAME" as it is asked for, and "unlock NAME" when the lock
    // returned goes (a step that never fails).
    std::unique_ptr<TFileLock> Lock(const std::string& Path) override;
    std::optional<unsigned> Permissions(const std::string& Path) override;
    std::string ReadAll(const std::string& Path) override;
    std::unique_ptr<TOutputFile> Create(const std::string& Path, TCreation Creation) override;
    std::unique_ptr<TOutputFile> CreateTemporary(const std::string& Prefix) override;
    std::string LinkTemporary(const std::string& Existing, const std::string& Prefix) override;
    void Rename(const std::string& From, const std::string& To) override;
    void Remove(const std::string& Path) override;
    void FlushFolder(const std::string& Folder) override;
    void CreateFolder(const std::string& Folder) override;
    std::vector<std::string> ListFolder(const std::string& Folder) override;

    // Records Text as the next step; throws when that step is chosen to fail, as
    // Action on the file Path would with a reason.
    void Step(const std::string& Text, const std::string& Action, const std::string& Path);
    // Records Text as the next step, which is never made to fail.
    void Note(const std::string& Text) { Recorded.push_back(Text); }
    // Path as steps write it.
    std::string Shown(const std::string& Path) const;

private:
    std::string WatchedFolder;
    THostFileSystem Real;
    std::vector<std::string> Recorded;
    std::map<std::string, std::string> TemporaryNames; // real name to shown name
    int FailingStep = 0;
    std::string FailingStart;
    std::string FailingReason;
};

} // namespace Orvinder::Testing
