// Random names for temporary files, and files written whole under them.
#include "TemporaryName.h"

#include "definitions/GedErrors.h"

#include <memory>

#include <string_view>

namespace Orvinder {

// Appends six random picks to Prefix without looking at the disk; callers find a clash when
// creating the file and draw again.
std::string RandomTemporaryName(const std::string& Prefix, std::minstd_rand& Random) {
    static constexpr std::string_view Characters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // Both bounds are inclusive: 62 characters give indexes 0 to 61.
    std::uniform_int_distribution<std::size_t> Pick(0, Characters.size() - 1);
    std::string Name = Prefix;
    for (int Count = 0; Count < 6; ++Count) {
        Name += Characters[Pick(Random)];
    }
    return Name;
}

void RemoveQuietly(TFileSystem& Files, const std::string& Path) {
    try {
        Files.Remove(Path);
    } catch (const TInputOutputError&) {
    }
}

std::string WriteTemporary(TFileSystem& Files, const std::string& Prefix, std::string_view Content,
                           std::optional<unsigned> Bits) {
    std::unique_ptr<TOutputFile> File = Files.CreateTemporary(Prefix);
    const std::string Name = File->Name();
    try {
        File->Write(Content);
        if (Bits) {
            File->SetPermissions(*Bits);
        }
        File->Flush();
        File->Close();
    } catch (...) {
        File.reset();
        RemoveQuietly(Files, Name);
        throw;
    }
    return Name;
}

} // namespace Orvinder
