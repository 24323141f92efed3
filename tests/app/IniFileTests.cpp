// The settings file: profile-file lookups, in-place writes, integers and the file's location.
#include "AppTestSupport.h"
#include "IniFile.h"
#include "Settings.h"
#include "definitions/GedErrors.h"
#include "support/HostFiles.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <filesystem>
#include <sys/stat.h>

namespace Orvinder {

using Testing::FromQ;
using Testing::ReadWholeFile;
using Testing::ToQ;
using Testing::TTempFolder;

namespace {

// Takes the bytes as they are, with no change of encoding, so line ends and quotes reach the
// functions under test unaltered.
std::string AsString(const QByteArray& Bytes) {
    return Bytes.toStdString();
}

// The message of the TInputOutputError that Write throws, or "" when it throws none.
template <typename TWrite>
std::string WriteError(TWrite&& Write) {
    try {
        Write();
    } catch (const TInputOutputError& Error) {
        return Error.what();
    }
    return "";
}

#ifndef Q_OS_WIN
struct stat StatusOf(const std::string& Path) {
    struct stat Status {};
    if (::stat(Path.c_str(), &Status) != 0) {
        QTest::qFail("cannot stat the settings file", __FILE__, __LINE__);
    }
    return Status;
}

unsigned PermissionsOf(const std::string& Path) {
    return StatusOf(Path).st_mode & 07777;
}
#endif

// The line end of a file that TIniFile makes: the host's.
#ifdef Q_OS_WIN
const QByteArray HostLineEnd = "\r\n";
// The user's settings file below the configuration folder, and that folder's
// place in the home folder when none is given.
const QString UserSettingsFile = "Orvinder/orvinder.INI";
const QString DefaultConfigFolder = "AppData/Roaming";
#else
const QByteArray HostLineEnd = "\n";
const QString UserSettingsFile = "Orvinder/Orvinder.INI";
const QString DefaultConfigFolder = ".config";
#endif

// Whether a folder made read-only keeps this process from making files in it: not
// for the superuser, and not on Windows, where a folder's read-only attribute
// stops no one.
bool ReadOnlyFolderStopsWrites() {
#ifdef Q_OS_WIN
    return false;
#else
    return !Testing::RunsAsSuperUser();
#endif
}

} // namespace

// The tests climb from pure text to files: first the functions that find, set and parse values in
// a string, then TIniFile, which reads and replaces a file and throws when a write fails, then
// TSettings, which reports such a failure instead. The last test covers the choice of the path.
// Files are made in a temporary folder belonging to each test.
class TIniFileTests : public QObject {
    Q_OBJECT
private slots:
    void FindsValues_data();
    void FindsValues();
    void SetsValuesInPlace_data();
    void SetsValuesInPlace();
    void ParsesIntegers_data();
    void ParsesIntegers();
    void ReadsDefaultsForMissingFileSectionOrKey();
    void WriteMakesTheFileAndItsFolder();
    void WriteReplacesTheFileKeepingEveryOtherByteAndItsPermissions();
    void ReadOnlyFileIsNeverWritten();
    void WriteWhereNoFileCanBeMadeFails();
    void ValueWithALineBreakIsRefused();
    void SettingsReportOnlyTheFirstFailedWrite();
    void SettingsFileLocation_data();
    void SettingsFileLocation();
};

// Value is left empty in the rows where nothing is to be found, and the test does not look at it
// there.
void TIniFileTests::FindsValues_data() {
    QTest::addColumn<QByteArray>("Text");
    QTest::addColumn<QByteArray>("Section");
    QTest::addColumn<QByteArray>("Key");
    QTest::addColumn<bool>("Found");
    QTest::addColumn<QByteArray>("Value");

    QTest::newRow("names without regard to case")
        << QByteArray("[form]\nLEFT=10\n") << QByteArray("Form") << QByteArray("Left") << true
        << QByteArray("10");
    QTest::newRow("lines, names and values trimmed")
        << QByteArray("  [ Form ]  \n\t Left  =  10  \n") << QByteArray("Form")
        << QByteArray("Left") << true << QByteArray("10");
    // The search stays in the first section whose name matches. Left stands only in the second
    // one, so it is not found, although the names differ in case alone.
    QTest::newRow("first section of a name wins")
        << QByteArray("[Form]\nTop=1\n[FORM]\nLeft=2\n") << QByteArray("Form") << QByteArray("Left")
        << false << QByteArray();
    QTest::newRow("first key of a name wins")
        << QByteArray("[Form]\nLeft=1\nleft=2\n") << QByteArray("Form") << QByteArray("Left")
        << true << QByteArray("1");
    // A line is a comment when the semicolon is its first character after any blanks, so both
    // lines with Left=1 and Left=3 are passed over.
    QTest::newRow("whole-line comments skipped")
        << QByteArray("[Form]\n;Left=1\n  ; Left=3\nLeft=2\n") << QByteArray("Form")
        << QByteArray("Left") << true << QByteArray("2");
    // There are no comments at the end of a line: everything behind the equals sign belongs to the
    // value.
    QTest::newRow("semicolon inside a value kept")
        << QByteArray("[Form]\nLeft=1;2\n") << QByteArray("Form") << QByteArray("Left") << true
        << QByteArray("1;2");
    // Blanks outside the quotes are trimmed but those inside stay, so quotes are the way to keep
    // blanks at the ends of a value.
    QTest::newRow("double quotes stripped") << QByteArray("[S]\nK=\" a \"\n") << QByteArray("S")
                                            << QByteArray("K") << true << QByteArray(" a ");
    QTest::newRow("single quotes stripped") << QByteArray("[S]\nK='x'\n") << QByteArray("S")
                                            << QByteArray("K") << true << QByteArray("x");
    QTest::newRow("quotes that do not match kept") << QByteArray("[S]\nK=\"x'\n") << QByteArray("S")
                                                   << QByteArray("K") << true << QByteArray("\"x'");
    // A single quote character is both the first and the last of the value. Stripping needs two
    // characters, or it would remove the same one twice.
    QTest::newRow("a lone quote kept") << QByteArray("[S]\nK=\"\n") << QByteArray("S")
                                       << QByteArray("K") << true << QByteArray("\"");
    QTest::newRow("key of another section") << QByteArray("[A]\nK=1\n[B]\nJ=2\n") << QByteArray("B")
                                            << QByteArray("K") << false << QByteArray();
    QTest::newRow("key before any section")
        << QByteArray("K=1\n[S]\n") << QByteArray("S") << QByteArray("K") << false << QByteArray();
    QTest::newRow("empty text") << QByteArray() << QByteArray("S") << QByteArray("K") << false
                                << QByteArray();
    // An empty value still counts as found, and the later K=2 is not reached. Callers can thus
    // tell an empty setting from a missing one.
    QTest::newRow("empty value is a value") << QByteArray("[S]\nK=\nK=2\n") << QByteArray("S")
                                            << QByteArray("K") << true << QByteArray();
    // The line is split at the first equals sign, and later ones are part of the value.
    QTest::newRow("value holding an equals sign") << QByteArray("[S]\nK=a=b\n") << QByteArray("S")
                                                  << QByteArray("K") << true << QByteArray("a=b");
    QTest::newRow("carriage return and line feed")
        << QByteArray("[S]\r\nK=v\r\n") << QByteArray("S") << QByteArray("K") << true
        << QByteArray("v");
    // The last line counts even when the text ends without a line end.
    QTest::newRow("last line without a line end")
        << QByteArray("[S]\nK=v") << QByteArray("S") << QByteArray("K") << true << QByteArray("v");
    // A line holding just the name does not use up the place of the first key, so the next line
    // supplies the value.
    QTest::newRow("line without equals sign is no key")
        << QByteArray("[S]\nK\nK=2\n") << QByteArray("S") << QByteArray("K") << true
        << QByteArray("2");
    // A header that lacks its closing bracket is accepted and still opens the section S.
    QTest::newRow("section line without closing bracket")
        << QByteArray("[S\nK=3\n") << QByteArray("S") << QByteArray("K") << true << QByteArray("3");
}

void TIniFileTests::FindsValues() {
    QFETCH(QByteArray, Text);
    QFETCH(QByteArray, Section);
    QFETCH(QByteArray, Key);
    QFETCH(bool, Found);
    QFETCH(QByteArray, Value);
    const std::optional<std::string> Result =
        FindProfileValue(AsString(Text), AsString(Section), AsString(Key));
    QCOMPARE(Result.has_value(), Found);
    // The value may be read only when there is one; dereferencing an empty optional is undefined.
    if (Found) {
        QCOMPARE(*Result, AsString(Value));
    }
}

void TIniFileTests::SetsValuesInPlace_data() {
    QTest::addColumn<QByteArray>("Text");
    QTest::addColumn<QByteArray>("Key");
    QTest::addColumn<QByteArray>("Value");
    QTest::addColumn<QByteArray>("Expected");
    // Every case writes to the section "Form".

    QTest::newRow("existing value replaced where it stands")
        << QByteArray("; top\n[Form]\n  Left = 10 ; old\nTop=5\n[Other]\nLeft=7\n")
        << QByteArray("LEFT") << QByteArray("32")
        << QByteArray("; top\n[Form]\n  Left =32\nTop=5\n[Other]\nLeft=7\n");
    QTest::newRow("only the first section of the name changes")
        << QByteArray("[Form]\nLeft=1\n[form]\nLeft=2\n") << QByteArray("Left") << QByteArray("9")
        << QByteArray("[Form]\nLeft=9\n[form]\nLeft=2\n");
    QTest::newRow("only the first key of the name changes")
        << QByteArray("[Form]\nLeft=1\nLEFT=2\n") << QByteArray("left") << QByteArray("9")
        << QByteArray("[Form]\nLeft=9\nLEFT=2\n");
    QTest::newRow("missing key after the section's last key")
        << QByteArray("[Form]\nLeft=1\n\n; next section\n[StartFolder]\nsource=x\n")
        << QByteArray("Top") << QByteArray("5")
        << QByteArray("[Form]\nLeft=1\nTop=5\n\n; next section\n[StartFolder]\nsource=x\n");
    QTest::newRow("missing key below the header of an empty section")
        << QByteArray("[Form]\n[Other]\n") << QByteArray("Top") << QByteArray("5")
        << QByteArray("[Form]\nTop=5\n[Other]\n");
    QTest::newRow("missing key in a last section without a line end")
        << QByteArray("[Form]\nLeft=1") << QByteArray("Top") << QByteArray("5")
        << QByteArray("[Form]\nLeft=1\nTop=5\n");
    QTest::newRow("missing section at the end")
        << QByteArray("[A]\nK=1\n") << QByteArray("Top") << QByteArray("5")
        << QByteArray("[A]\nK=1\n[Form]\nTop=5\n");
    QTest::newRow("missing section after a last line without a line end")
        << QByteArray("[A]\nK=1") << QByteArray("Top") << QByteArray("5")
        << QByteArray("[A]\nK=1\n[Form]\nTop=5\n");
    QTest::newRow("empty file") << QByteArray() << QByteArray("Top") << QByteArray("5")
                                << "[Form]" + HostLineEnd + "Top=5" + HostLineEnd;
    QTest::newRow("new key takes the file's line ends")
        << QByteArray("[Form]\r\nLeft=1\r\n") << QByteArray("Top") << QByteArray("5")
        << QByteArray("[Form]\r\nLeft=1\r\nTop=5\r\n");
    QTest::newRow("replaced value keeps its line end")
        << QByteArray("[Form]\r\nLeft=1\r\n") << QByteArray("Left") << QByteArray("22")
        << QByteArray("[Form]\r\nLeft=22\r\n");
}

void TIniFileTests::SetsValuesInPlace() {
    QFETCH(QByteArray, Text);
    QFETCH(QByteArray, Key);
    QFETCH(QByteArray, Value);
    QFETCH(QByteArray, Expected);
    const std::string Old = AsString(Text);
    // The line ending is found from the old text and passed in, so the function that sets the
    // value need not decide on one.
    QCOMPARE(SetProfileValue(Old, "Form", AsString(Key), AsString(Value), LineEndingOf(Old)),
             AsString(Expected));
}

// Text must be an integer from end to end and fit into 32 bits with its sign. In the rows that are
// not valid, Value is a filler that the test does not compare.
void TIniFileTests::ParsesIntegers_data() {
    QTest::addColumn<QByteArray>("Text");
    QTest::addColumn<bool>("Valid");
    QTest::addColumn<int>("Value");

    QTest::newRow("decimal") << QByteArray("120") << true << 120;
    QTest::newRow("0x") << QByteArray("0x20") << true << 32;
    QTest::newRow("0X") << QByteArray("0X1f") << true << 31;
    QTest::newRow("dollar") << QByteArray("$1F") << true << 31;
    QTest::newRow("minus") << QByteArray("-5") << true << -5;
    QTest::newRow("plus") << QByteArray("+7") << true << 7;
    // The sign stands before the prefix, so "-0x10" is minus sixteen. The reverse order, "0x-1",
    // is refused further down.
    QTest::newRow("sign before hexadecimal") << QByteArray("-0x10") << true << -16;
    QTest::newRow("blanks around") << QByteArray(" \t12 ") << true << 12;
    QTest::newRow("largest") << QByteArray("2147483647") << true << 2147483647;
    // Written as a subtraction because 2147483648 does not fit into an int: the literal would have
    // a wider type than the int that the column expects.
    QTest::newRow("smallest") << QByteArray("-2147483648") << true << (-2147483647 - 1);
    QTest::newRow("largest in hexadecimal") << QByteArray("$7FFFFFFF") << true << 2147483647;
    QTest::newRow("overflow") << QByteArray("2147483648") << false << 0;
    QTest::newRow("negative overflow") << QByteArray("-2147483649") << false << 0;
    // The value is 2147483648, one above the largest int. It is refused and not wrapped round to a
    // negative number.
    QTest::newRow("hexadecimal overflow") << QByteArray("0x80000000") << false << 0;
    // This is too large even for 64 bits, so the overflow of a wider type used on the way must be
    // noticed as well.
    QTest::newRow("long overflow") << QByteArray("99999999999999999999999") << false << 0;
    QTest::newRow("trailing letters") << QByteArray("12a") << false << 0;
    // Without a prefix the text is read as decimal, and a hexadecimal digit makes it invalid
    // instead of changing the base.
    QTest::newRow("hexadecimal digit in decimal") << QByteArray("1F") << false << 0;
    QTest::newRow("empty") << QByteArray("") << false << 0;
    QTest::newRow("sign alone") << QByteArray("-") << false << 0;
    QTest::newRow("prefix alone") << QByteArray("0x") << false << 0;
    QTest::newRow("dollar alone") << QByteArray("$") << false << 0;
    QTest::newRow("blank inside") << QByteArray("1 2") << false << 0;
    QTest::newRow("two signs") << QByteArray("--1") << false << 0;
    // Once the prefix is removed, "-1" would be a valid number by itself, so a sign at that place
    // has to be refused explicitly.
    QTest::newRow("sign after prefix") << QByteArray("0x-1") << false << 0;
    QTest::newRow("fraction") << QByteArray("1.5") << false << 0;
}

void TIniFileTests::ParsesIntegers() {
    QFETCH(QByteArray, Text);
    QFETCH(bool, Valid);
    QFETCH(int, Value);
    const std::optional<int> Result = ParseProfileInteger(AsString(Text));
    QCOMPARE(Result.has_value(), Valid);
    if (Valid) {
        QCOMPARE(*Result, Value);
    }
}

void TIniFileTests::ReadsDefaultsForMissingFileSectionOrKey() {
    TTempFolder Folder;
    // The file is never made. Reading from it is no error and gives the default.
    const TIniFile Missing((Folder.Path() / "none.INI").string());
    QCOMPARE(Missing.ReadString("Form", "Left", "dflt"), std::string("dflt"));
    QCOMPARE(Missing.ReadInteger("Form", "Left", -7), -7);

    // The quotes round 0x20 are stripped before the number is parsed, which gives 32. Top holds no
    // number and Width is absent, and both give the caller's default, 3 and 4.
    const TIniFile File(Folder.WriteFile("x.INI", "[Form]\nLeft=\"0x20\"\nTop=abc\n"));
    QCOMPARE(File.ReadInteger("FORM", "left", 1), 32);
    QCOMPARE(File.ReadInteger("Form", "Top", 3), 3);
    QCOMPARE(File.ReadInteger("Form", "Width", 4), 4);
    QCOMPARE(File.ReadString("Other", "Left", "d"), std::string("d"));
}

void TIniFileTests::WriteMakesTheFileAndItsFolder() {
    TTempFolder Folder;
    const std::string Path = (Folder.Path() / "config" / "Orvinder" / "Orvinder.INI").string();
    TIniFile File(Path);
    File.WriteInteger("Form", "Left", -12);
    File.WriteString("StartFolder", "source", "/data/");
    QCOMPARE(ReadWholeFile(Path), ("[Form]" + HostLineEnd + "Left=-12" + HostLineEnd +
                                   "[StartFolder]" + HostLineEnd + "source=/data/" + HostLineEnd)
                                      .toStdString());
    QCOMPARE(File.ReadInteger("Form", "Left", 0), -12);
}

void TIniFileTests::WriteReplacesTheFileKeepingEveryOtherByteAndItsPermissions() {
    TTempFolder Folder;
    const std::string Old = "; Orvinder\r\n[StartFolder]\r\nsource = \"/a b/\"\r\n\r\n[form]\r\n"
                            "LEFT=1 \r\n; kept\r\n[Other]\r\nx=y";
    const std::string Path = Folder.WriteFile("Orvinder.INI", Old);
    ::chmod(Path.c_str(), 0640);
    const unsigned long long OldFile = Testing::FileNumber(Path);
    TIniFile File(Path);
    File.WriteInteger("Form", "Left", 300);
    // The new file is made while the old one still exists, so it cannot share its number.
    QVERIFY2(Testing::FileNumber(Path) != OldFile, "the file is replaced, not rewritten in place");
    File.WriteInteger("Form", "Top", 0x20);
    QCOMPARE(ReadWholeFile(Path),
             std::string("; Orvinder\r\n[StartFolder]\r\nsource = \"/a b/\"\r\n\r\n[form]\r\n"
                         "LEFT=300\r\nTop=32\r\n; kept\r\n[Other]\r\nx=y"));
    // Windows keeps no such permission bits.
#ifndef Q_OS_WIN
    QCOMPARE(PermissionsOf(Path), 0640u);
#endif
    int Entries = 0;
    for ([[maybe_unused]] const auto& Entry : std::filesystem::directory_iterator(Folder.Path())) {
        ++Entries;
    }
    QCOMPARE(Entries, 1);
}

void TIniFileTests::ReadOnlyFileIsNeverWritten() {
    TTempFolder Folder;
    const std::string Old = "[Form]\nLeft=1\n";
    const std::string Path = Folder.WriteFile("Orvinder.INI", Old);
    ::chmod(Path.c_str(), 0444);
    // Replacing a file takes write permission on its folder, not on the file. The mode of the old
    // file would not stop that by itself and has to be checked separately.
    TIniFile File(Path);
    QCOMPARE(WriteError([&] { File.WriteInteger("Form", "Left", 2); }),
             "Unable to write to " + Path);
    // TIniFile throws at each failed write and does not remember the first. Reporting a failure
    // just once is left to TSettings.
    QCOMPARE(WriteError([&] { File.WriteString("Form", "Top", "3"); }),
             "Unable to write to " + Path);
    QCOMPARE(ReadWholeFile(Path), Old);
    QCOMPARE(File.ReadInteger("Form", "Left", 0), 1);
}

void TIniFileTests::WriteWhereNoFileCanBeMadeFails() {
    TTempFolder Folder;
    // With a plain file in the place of the folder, the folder cannot be made, whatever rights the
    // user has.
    Folder.WriteFile("blocker", "a file where a folder should be");
    const std::string Path = (Folder.Path() / "blocker" / "Orvinder.INI").string();
    TIniFile File(Path);
    QCOMPARE(WriteError([&] { File.WriteInteger("Form", "Left", 2); }),
             "Unable to write to " + Path);
}

void TIniFileTests::ValueWithALineBreakIsRefused() {
    TTempFolder Folder;
    const std::string Old = "[StartFolder]\nsource=/a/\n";
    const std::string Path = Folder.WriteFile("Orvinder.INI", Old);
    TIniFile File(Path);
    // Written as it is, the first value would add a section Form with a key of its own to the
    // file. The second shows that a carriage return alone is refused too.
    for (const char* Value : {"/x/\n[Form]\nLeft=1/", "/x\r/"}) {
        QCOMPARE(WriteError([&] { File.WriteString("StartFolder", "source", Value); }),
                 "Unable to write to " + Path);
    }
    // The value is refused as a whole: no part of it up to the line break reaches the file.
    QCOMPARE(ReadWholeFile(Path), Old);
}

void TIniFileTests::SettingsReportOnlyTheFirstFailedWrite() {
    TTempFolder Folder;
    Folder.WriteFile("blocker", "");
    const std::string Path = (Folder.Path() / "blocker" / "Orvinder.INI").string();
    Testing::TRecordedErrors Errors;
    // TSettings gives failures to Errors and does not throw, so the calls below need no handler.
    TSettings Settings(Path, Errors);
    Settings.WriteInteger("Form", "Left", 1);
    Settings.WriteString("StartFolder", "source", "/x/");
    Settings.WriteInteger("Form", "Top", 1);
    // Three writes fail, in two sections, yet one message is expected. The user is not told again
    // at every setting.
    QCOMPARE(Errors.Texts, std::vector<std::string>{"Unable to write to " + Path});
    // Reading goes on working after a failed write. The value 1 was not stored, so the default
    // comes back.
    QCOMPARE(Settings.ReadInteger("Form", "Left", 77), 77);
}

void TIniFileTests::SettingsFileLocation_data() {
    QTest::addColumn<QString>("Executable");
    QTest::addColumn<bool>("WithFile");
    QTest::addColumn<bool>("ReadOnlyFolder");
    QTest::addColumn<QString>("ConfigHome");
    QTest::addColumn<QString>("Expected");
    // Paths below the test's temporary folder; "~" stands for the home folder given.

    QTest::newRow("beside the executable in a folder that can be written")
        << "bin/orvinder" << false << false << ""
        << "bin/orvinder.INI";
    QTest::newRow("the extension replaced") << "bin/orvinder.exe" << false << false << ""
                                            << "bin/orvinder.INI";
    QTest::newRow("a folder that does not exist cannot be written")
        << "gone/orvinder" << false << false << "cfg"
        << "cfg/" + UserSettingsFile;
    QTest::newRow("no configuration home") << "gone/orvinder" << false << false << ""
                                           << "~/" + DefaultConfigFolder + "/" + UserSettingsFile;
    QTest::newRow("a relative configuration home is ignored")
        << "gone/orvinder" << false << false << "relative/cfg"
        << "~/" + DefaultConfigFolder + "/" + UserSettingsFile;
    QTest::newRow("an existing file in a read-only folder")
        << "ro/orvinder" << true << true << "cfg"
        << "ro/orvinder.INI";
    QTest::newRow("no file in a read-only folder") << "ro/orvinder" << false << true << "cfg"
                                                   << "cfg/" + UserSettingsFile;
    // As the superuser too, an installed program writes nothing into its bin folder.
    QTest::newRow("installed, in a folder that can be written")
        << "usr/bin/orvinder" << false << false << "cfg"
        << "cfg/" + UserSettingsFile;
    // What the Windows installer installs has its uninstaller beside it.
#ifdef Q_OS_WIN
    QTest::newRow("installed with an uninstaller")
        << "setup/orvinder.exe" << false << false << "cfg"
        << "cfg/" + UserSettingsFile;
#else
    QTest::newRow("an uninstaller means nothing here")
        << "setup/orvinder" << false << false << "cfg"
        << "setup/orvinder.INI";
#endif
    QTest::newRow("installed, with a file beside it") << "usr/bin/orvinder" << true << false << ""
                                                      << "usr/bin/orvinder.INI";
}

void TIniFileTests::SettingsFileLocation() {
    QFETCH(QString, Executable);
    QFETCH(bool, WithFile);
    QFETCH(bool, ReadOnlyFolder);
    QFETCH(QString, ConfigHome);
    QFETCH(QString, Expected);
    if (ReadOnlyFolder && !WithFile && !ReadOnlyFolderStopsWrites()) {
        QSKIP("a read-only folder cannot be made here: the superuser, or Windows");
    }
    TTempFolder Folder;
    const QString Root = QDir::fromNativeSeparators(ToQ(Folder.Path().string()));
    const QString Home = Root + "/home";
    const auto Resolve = [&](const QString& Path) {
        if (Path.startsWith('~')) {
            return Home + Path.mid(1);
        }
        return Path.isEmpty() || Path.startsWith("relative") ? Path : Root + "/" + Path;
    };
    QDir(Root).mkpath("bin");
    QDir(Root).mkpath("ro");
    // An installed program's prefix: its data folder beside its bin folder.
    QDir(Root).mkpath("usr/bin");
    QDir(Root).mkpath("usr/share/orvinder");
    Folder.WriteFile("setup/Uninstall.exe", "");
    if (WithFile) {
        Folder.WriteFile(FromQ(QFileInfo(Executable).path() + "/orvinder.INI"), "");
    }
    if (ReadOnlyFolder) {
        ::chmod(FromQ(Root + "/ro").c_str(), 0555);
    }
    QCOMPARE(SettingsFilePath(Root + "/" + Executable, Resolve(ConfigHome), Home),
             Resolve(Expected));
}

} // namespace Orvinder

// These tests use no widgets, so a main function without a GUI application is enough and they run
// without a display.
QTEST_GUILESS_MAIN(Orvinder::TIniFileTests)
#include "IniFileTests.moc"
