// Profile-file lookups and in-place edits, and the settings file's location.
#include "IniFile.h"

#include "ExecutablePaths.h"
#include "Text.h"
#include "definitions/Elements.h"
#include "definitions/GedErrors.h"
#include "dialogs/Messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cstdint>
#include <limits>
#include <vector>

namespace Orvinder {

namespace {

// Looks up and edits key=value lines under [section] headings, and chooses where the settings file
// stands. Lookup and edit share one path: SplitLines records offsets, Locate finds the section and
// key among them, and the text is then read or changed at those offsets, so comments, blank lines
// and order survive an edit. TIniFile keeps only the path: each read loads the file anew, and each
// write loads it, edits the text and replaces the file. A file that cannot be opened for reading
// gives the caller's default, while a failed write throws.
constexpr std::string_view Blanks = " \t\v\f\r";

// The result is a view into Text, empty when Text holds nothing but blanks.
std::string_view Trim(std::string_view Text) {
    const std::size_t First = Text.find_first_not_of(Blanks);
    if (First == std::string_view::npos) {
        return {};
    }
    const std::size_t Last = Text.find_last_not_of(Blanks);
    return Text.substr(First, Last - First + 1);
}

// One line of the file: its content runs from Begin to ContentEnd, its line
// ending (if any) from ContentEnd to End.
struct TLine {
    std::size_t Begin;
    std::size_t ContentEnd;
    std::size_t End;
};

// The lines adjoin and cover the whole text: "ab\r\ncd" gives {0, 2, 4} and {4, 6, 6}. Empty text
// has no lines, and a final line break adds no empty line after it.
std::vector<TLine> SplitLines(std::string_view Text) {
    std::vector<TLine> Lines;
    std::size_t Begin = 0;
    while (Begin < Text.size()) {
        const std::size_t NewLine = Text.find('\n', Begin);
        const std::size_t End = NewLine == std::string_view::npos ? Text.size() : NewLine + 1;
        std::size_t ContentEnd = NewLine == std::string_view::npos ? Text.size() : NewLine;
        // A carriage return belongs to the line ending only when a line feed follows. Testing
        // ContentEnd > Begin first keeps the look back inside this line.
        if (ContentEnd > Begin && Text[ContentEnd - 1] == '\r' &&
            NewLine != std::string_view::npos) {
            --ContentEnd;
        }
        Lines.push_back({Begin, ContentEnd, End});
        Begin = End;
    }
    return Lines;
}

// Other is text without "=". No lookup matches it, but it counts as content, so a new key is
// placed after it.
enum class TLineKind { Ignored, Section, Key, Other };

// What a line is, with the section's name or the key's name filled in.
TLineKind Classify(std::string_view Content, std::string_view& Name) {
    const std::string_view Trimmed = Trim(Content);
    // A semicolon starts a comment only as the first character that is not blank; further on it is
    // part of the value.
    if (Trimmed.empty() || Trimmed.front() == ';') {
        return TLineKind::Ignored;
    }
    if (Trimmed.front() == '[') {
        // "[ Main ] x" gives "Main"; without a closing bracket the rest of the line is the name.
        const std::size_t Close = Trimmed.find(']');
        Name = Trim(Trimmed.substr(1, Close == std::string_view::npos ? std::string_view::npos
                                                                      : Close - 1));
        return TLineKind::Section;
    }
    // The first "=" divides the line, so a value may contain more of them.
    const std::size_t Equals = Trimmed.find('=');
    if (Equals == std::string_view::npos) {
        return TLineKind::Other;
    }
    Name = Trim(Trimmed.substr(0, Equals));
    return TLineKind::Key;
}

// Removes one matching pair. The length test keeps a lone quote from being taken for both ends.
// Callers trim first, so blanks inside the quotes are kept.
std::string_view StripQuotes(std::string_view Value) {
    if (Value.size() >= 2 && (Value.front() == '"' || Value.front() == '\'') &&
        Value.back() == Value.front()) {
        return Value.substr(1, Value.size() - 2);
    }
    return Value;
}

// Where the first section of that name and its first key of that name stand.
struct TFound {
    // The numbers are indexes into the lines given to Locate. KeyLine is set only together with
    // SectionLine, and LastContentLine means something only then.
    std::optional<std::size_t> SectionLine;
    std::optional<std::size_t> KeyLine;
    // The last line of the section that is neither blank nor a comment.
    std::size_t LastContentLine = 0;
};

TFound Locate(std::string_view Text, const std::vector<TLine>& Lines, std::string_view Section,
              std::string_view Key) {
    TFound Found;
    for (std::size_t Index = 0; Index < Lines.size(); ++Index) {
        const TLine& Line = Lines[Index];
        std::string_view Name;
        const TLineKind Kind =
            Classify(Text.substr(Line.Begin, Line.ContentEnd - Line.Begin), Name);
        if (Kind == TLineKind::Ignored) {
            continue;
        }
        if (Kind == TLineKind::Section) {
            // Any heading after the section ends the search, even one of the same name, so keys in
            // a repeated section are not seen.
            if (Found.SectionLine) {
                break;
            }
            if (SameName(Name, Section)) {
                Found.SectionLine = Index;
                // Starting at the heading lets a section without content take its first key
                // directly below it.
                Found.LastContentLine = Index;
            }
            continue;
        }
        if (!Found.SectionLine) {
            continue;
        }
        Found.LastContentLine = Index;
        // The first of several equal keys wins, but the scan goes on to find the section's last
        // content line.
        if (Kind == TLineKind::Key && !Found.KeyLine && SameName(Name, Key)) {
            Found.KeyLine = Index;
        }
    }
    return Found;
}

std::string_view ContentOf(std::string_view Text, const TLine& Line) {
    return Text.substr(Line.Begin, Line.ContentEnd - Line.Begin);
}

} // namespace

// A key with nothing after its "=" gives an empty string; only a missing key gives none.
std::optional<std::string> FindProfileValue(std::string_view Text, std::string_view Section,
                                            std::string_view Key) {
    const std::vector<TLine> Lines = SplitLines(Text);
    const TFound Found = Locate(Text, Lines, Section, Key);
    if (!Found.KeyLine) {
        return std::nullopt;
    }
    const std::string_view Content = ContentOf(Text, Lines[*Found.KeyLine]);
    return std::string(StripQuotes(Trim(Content.substr(Content.find('=') + 1))));
}

std::string SetProfileValue(std::string_view Text, std::string_view Section, std::string_view Key,
                            std::string_view Value, std::string_view NewLine) {
    const std::vector<TLine> Lines = SplitLines(Text);
    const TFound Found = Locate(Text, Lines, Section, Key);
    // The offsets in Lines were measured on Text and fit this copy only until its first change, so
    // each branch edits once.
    std::string Result(Text);
    const std::string KeyLine = std::string(Key) + "=" + std::string(Value);
    if (Found.KeyLine) {
        const TLine& Line = Lines[*Found.KeyLine];
        // Replaces all between "=" and the line ending, including blanks and quotes: "Size = 10"
        // set to 12 becomes "Size =12". The key's spelling and indentation stay.
        const std::size_t ValueBegin = Line.Begin + ContentOf(Text, Line).find('=') + 1;
        Result.replace(ValueBegin, Line.ContentEnd - ValueBegin, Value);
        return Result;
    }
    if (Found.SectionLine) {
        const TLine& Line = Lines[Found.LastContentLine];
        // A last line without a line break needs one before the new key: adding y=2 to "[A]\nx=1"
        // gives "[A]\nx=1\ny=2\n". Blank lines and comments after the last content stay below the
        // new key.
        const bool Ended = Line.ContentEnd != Line.End;
        Result.insert(Line.End,
                      (Ended ? "" : std::string(NewLine)) + KeyLine + std::string(NewLine));
        return Result;
    }
    // The section is missing, so it goes at the end, and an unfinished last line is closed first
    // or the heading would join it.
    if (!Result.empty() && Result.back() != '\n') {
        Result += NewLine;
    }
    // Appended piece by piece: GCC 12 at -O3 takes "[" + std::string for an
    // overlapping copy and fails the build on its own warning.
    Result += '[';
    Result += Section;
    Result += ']';
    Result += NewLine;
    Result += KeyLine;
    Result += NewLine;
    return Result;
}

// The first line break decides for the whole text; text without one gets the platform's own.
std::string_view LineEndingOf(std::string_view Text) {
    const std::size_t NewLine = Text.find('\n');
    if (NewLine == std::string_view::npos) {
#ifdef _WIN32
        return "\r\n";
#else
        return "\n";
#endif
    }
    return NewLine > 0 && Text[NewLine - 1] == '\r' ? "\r\n" : "\n";
}

// Accepts a sign, then decimal digits or hexadecimal ones after "0x" or "$": "-0x1F" gives -31 and
// "$10" gives 16. The whole value must be a number, so "12a" gives none.
std::optional<int> ParseProfileInteger(std::string_view Value) {
    std::string_view Rest = Trim(Value);
    bool Negative = false;
    if (!Rest.empty() && (Rest.front() == '+' || Rest.front() == '-')) {
        Negative = Rest.front() == '-';
        Rest.remove_prefix(1);
    }
    unsigned Base = 10;
    if (Rest.starts_with("0x") || Rest.starts_with("0X")) {
        Base = 16;
        Rest.remove_prefix(2);
    } else if (Rest.starts_with('$')) {
        Base = 16;
        Rest.remove_prefix(1);
    }
    // A sign or prefix with no digits after it is not a number.
    if (Rest.empty()) {
        return std::nullopt;
    }
    // The magnitude may reach 2^31 only for a negative number.
    const std::uint64_t Limit =
        static_cast<std::uint64_t>(std::numeric_limits<int>::max()) + (Negative ? 1 : 0);
    std::uint64_t Magnitude = 0;
    for (const char Character : Rest) {
        unsigned Digit;
        if (Character >= '0' && Character <= '9') {
            Digit = static_cast<unsigned>(Character - '0');
        } else if (Base == 16 && Character >= 'a' && Character <= 'f') {
            Digit = static_cast<unsigned>(Character - 'a' + 10);
        } else if (Base == 16 && Character >= 'A' && Character <= 'F') {
            Digit = static_cast<unsigned>(Character - 'A' + 10);
        } else {
            return std::nullopt;
        }
        Magnitude = Magnitude * Base + Digit;
        // Tested after each digit, so the 64-bit magnitude cannot overflow however long the input
        // is.
        if (Magnitude > Limit) {
            return std::nullopt;
        }
    }
    // Negated in 64 bits because 2^31 does not fit an int until it is negative.
    const auto Signed = static_cast<std::int64_t>(Magnitude);
    return static_cast<int>(Negative ? -Signed : Signed);
}

TIniFile::TIniFile(std::string FilePath) : Path(std::move(FilePath)) {}

std::string TIniFile::ReadString(std::string_view Section, std::string_view Key,
                                 std::string_view Default) const {
    QFile File(PathToQString(Path));
    if (!File.open(QIODevice::ReadOnly)) {
        return std::string(Default);
    }
    const QByteArray Bytes = File.readAll();
    // The view reads from Bytes, but the value found is a copy and outlives it.
    const std::optional<std::string> Value = FindProfileValue(
        std::string_view(Bytes.constData(), static_cast<std::size_t>(Bytes.size())), Section, Key);
    return Value ? *Value : std::string(Default);
}

// Text that is not a number, or is out of range, gives Default just as a missing value does.
int TIniFile::ReadInteger(std::string_view Section, std::string_view Key, int Default) const {
    const std::string Value = ReadString(Section, Key, "");
    return ParseProfileInteger(Value).value_or(Default);
}

void TIniFile::ThrowUnableToWrite() const {
    throw TInputOutputError(FormatMessage(Messages::UnableToWrite, {Path}));
}

void TIniFile::WriteString(std::string_view Section, std::string_view Key, std::string_view Value) {
    // A line break in the value would end its line and make the rest a line of its own.
    if (Value.find_first_of("\r\n") != std::string_view::npos) {
        ThrowUnableToWrite();
    }
    const QString FilePath = PathToQString(Path);
    // Stays empty when there is no file yet; the edit then builds the section and key from
    // nothing.
    QByteArray Old;
    if (const QFileInfo Info(FilePath); Info.exists()) {
        // A file that no one may write is left alone, as the read-only attribute
        // protects a settings file on Windows; this holds for the superuser too.
        constexpr QFileDevice::Permissions AnyWrite =
            QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
        if (!(Info.permissions() & AnyWrite)) {
            ThrowUnableToWrite();
        }
        QFile File(FilePath);
        // Rewriting a file that cannot be read would lose every other value in it.
        if (!File.open(QIODevice::ReadOnly)) {
            ThrowUnableToWrite();
        }
        Old = File.readAll();
    } else if (!QDir().mkpath(Info.absolutePath())) {
        ThrowUnableToWrite();
    }
    const std::string_view OldText(Old.constData(), static_cast<std::size_t>(Old.size()));
    const std::string New = SetProfileValue(OldText, Section, Key, Value, LineEndingOf(OldText));
    // The new text goes to a temporary file that takes the old one's place at commit, so a failure
    // before that leaves the old settings whole.
    QSaveFile File(FilePath);
    if (!File.open(QIODevice::WriteOnly)) {
        ThrowUnableToWrite();
    }
    if (File.write(New.data(), static_cast<qint64>(New.size())) !=
        static_cast<qint64>(New.size())) {
        File.cancelWriting();
        ThrowUnableToWrite();
    }
    // Errors held back during writing, and a failure to replace the file, show up only here.
    if (!File.commit()) {
        ThrowUnableToWrite();
    }
}

// Writes decimal whatever the old notation was: 31 stored over "$1F" becomes "31".
void TIniFile::WriteInteger(std::string_view Section, std::string_view Key, int Value) {
    WriteString(Section, Key, std::to_string(Value));
}

namespace {

// Whether a file can be made in Folder, found by making one: on Windows the
// attributes that QFileInfo reads do not tell it, the folder's access rights do.
bool CanCreateFileIn(const QString& Folder) {
    if (!QFileInfo(Folder).isDir()) {
        return false;
    }
    QTemporaryFile Probe(QDir(Folder).filePath(QStringLiteral(".orvinder-XXXXXX")));
    return Probe.open();
}

} // namespace

QString SettingsFilePath(const QString& ExecutablePath, const QString& ConfigHome,
                         const QString& Home) {
    const QString Beside = BesideExecutable(ExecutablePath, QStringLiteral(".INI"));
    if (QFileInfo::exists(Beside) ||
        (!IsInstalled(ExecutablePath) && CanCreateFileIn(QFileInfo(Beside).absolutePath()))) {
        return Beside;
    }
    const bool UseConfigHome = !ConfigHome.isEmpty() && QDir::isAbsolutePath(ConfigHome);
#ifdef Q_OS_WIN
    const QString ConfigFolder =
        UseConfigHome ? ConfigHome : QDir(Home).filePath(QStringLiteral("AppData/Roaming"));
    return QDir(ConfigFolder)
        .filePath(QStringLiteral("Orvinder/") +
                  ExecutableFileName(ExecutablePath, QStringLiteral(".INI")));
#else
    const QString ConfigFolder =
        UseConfigHome ? ConfigHome : QDir(Home).filePath(QStringLiteral(".config"));
    return QDir(ConfigFolder).filePath(QStringLiteral("Orvinder/Orvinder.INI"));
#endif
}

} // namespace Orvinder
