// "Save Plan..." of the review: the plan of the presses made in the window, applied
// elsewhere by orvinder-cli, makes the bytes the window's own save made.
#include "AppTestSupport.h"
#include "IniFile.h"
#include "Settings.h"
#include "TreeForm.h"
#include "cli/Commands.h"
#include "plans/Plan.h"
#include "platform/Platform.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFileDialog>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <sstream>

namespace Orvinder {

namespace {

std::string Example(const Testing::TFormRig& Rig, const char* Name, const char* CopyName) {
    const std::filesystem::path Target = Rig.Folder.Path() / CopyName;
    std::filesystem::copy(std::filesystem::path(ORVINDER_EXAMPLES_DIR) / Name, Target,
                          std::filesystem::copy_options::recursive);
    return PathString(Target / "control.ged");
}

void SelectSource(Testing::TFormRig& Rig, const QString& Path) {
    const QModelIndex Index = Testing::IndexAt(*Rig.Tree("SourceTree").model(), Path);
    QVERIFY2(Index.isValid(), qPrintable("no source node " + Path));
    Rig.Tree("SourceTree").setCurrentIndex(Index);
}

// "Save Plan..." in the review, the file the chooser proposes accepted as it stands;
// the review is closed afterwards. The name the chooser proposed, with the system's
// separators.
QString SavePlanAsProposed(Testing::TFormRig& Rig) {
    QString Proposed;
    Testing::WhenModalOpens([&](QWidget& Review) {
        Testing::WhenModalOpens([&](QWidget& Modal) {
            auto* Chooser = qobject_cast<QFileDialog*>(&Modal);
            QVERIFY2(Chooser != nullptr, "the plan's file chooser");
            Proposed = QDir::toNativeSeparators(Chooser->selectedFiles().value(0));
            static_cast<QDialog*>(Chooser)->accept();
        });
        QTest::mouseClick(Review.findChild<QPushButton*>("SavePlanBut"), Qt::LeftButton);
        QTest::keyClick(&Review, Qt::Key_Escape);
    });
    Rig.Click("ReviewBut");
    return Proposed;
}

} // namespace

class TSavePlanTests : public QObject {
    Q_OBJECT
private slots:
    void PlanAppliedElsewhereGivesTheBytesTheWindowSaved();
    void APlanBesideTheDatabasesMovesWithThemAndOneElsewhereNamesTheSourceWhole();
};

void TSavePlanTests::PlanAppliedElsewhereGivesTheBytesTheWindowSaved() {
    Testing::TFormRig Rig;
    Rig.Open(false);
    Rig.Show();
    const std::string Source = Example(Rig, "Heritage", "Heritage");
    const std::string Dest = Example(Rig, "Parish", "Parish");
    const std::string Fresh = Example(Rig, "Parish", "Fresh");
    Rig.ChooseSource(Source);
    Rig.ChooseDestination(Dest);

    // A group with two types to include, one answered Yes, then a replace.
    SelectSource(Rig, "Groups/RESIDENCE");
    Rig.Dialogs.Answer({TAnswer::Yes, TAnswer::No});
    Rig.Click("CopyButton");
    SelectSource(Rig, "Records/PERSON/Reports/Birthdays");
    Rig.Dialogs.Answer({TAnswer::Ok});
    Rig.Click("CopyButton");
    QCOMPARE(Rig.Window->Session().AppliedStepCount(), 2);

    std::filesystem::create_directories(Rig.Folder.Path() / "plans");
    const std::string PlanFile = PathString(Rig.Folder.Path() / "plans" / "carry.json");
    bool ChooserSeen = false;
    Testing::WhenModalOpens([&](QWidget& Review) {
        Testing::WhenModalOpens([&](QWidget& Modal) {
            auto* Chooser = qobject_cast<QFileDialog*>(&Modal);
            QVERIFY2(Chooser != nullptr, "the plan's file chooser");
            ChooserSeen = true;
            QCOMPARE(Chooser->windowTitle(), QString("Save Plan"));
            QCOMPARE(Chooser->nameFilters(), QStringList{"Plans (*.json)"});
            // No folder was chosen for a plan yet: the one that holds the source. Qt's
            // chooser writes its files with "/" on every system.
            QCOMPARE(Chooser->selectedFiles(),
                     QStringList{QDir::fromNativeSeparators(
                         Testing::ToQ(PathString(Rig.Folder.Path() / "plan.json")))});
            Chooser->selectFile(Testing::ToQ(PlanFile));
            // As the Save button does.
            static_cast<QDialog*>(Chooser)->accept();
        });
        auto* SavePlan = Review.findChild<QPushButton*>("SavePlanBut");
        QVERIFY(SavePlan != nullptr);
        QCOMPARE(SavePlan->text(), QString("Save Plan..."));
        QTest::mouseClick(SavePlan, Qt::LeftButton);
        QTest::mouseClick(Review.findChild<QPushButton*>("SaveBut"), Qt::LeftButton);
    });
    Rig.Click("ReviewBut");
    QVERIFY(ChooserSeen);
    QVERIFY(Rig.Errors.Texts.empty());

    // Saved below the folder that holds the source, the plan names it from there.
    TPlan Expected;
    Expected.Source = "../Heritage/control.ged";
    Expected.Nodes = {"Groups/RESIDENCE", "Records/PERSON/Reports/Birthdays"};
    Expected.IncludeNames = {"PLACE"};
    Expected.Replace = true;
    QVERIFY(ReadPlan(PlanFile) == Expected);
    QCOMPARE(TIniFile(Rig.SettingsPath)
                 .ReadString(SettingsKeys::StartFolder, SettingsKeys::PlanRole, ""),
             PathString(Rig.Folder.Path() / "plans"));

    std::istringstream In;
    std::ostringstream Out;
    std::ostringstream Err;
    TConsole Console{In, Out, Err, false};
    const std::string FreshFolder = PathString(FileSystemPath(Fresh).parent_path());
    QCOMPARE(RunCommandLine({"apply", PlanFile, FreshFolder}, Console), 0);
    QCOMPARE(Testing::ToQ(Out.str()),
             Testing::ToQ("saved " + FreshFolder + ": 1 copied, 1 replaced\n"));
    QCOMPARE(Testing::ReadWholeFile(FileSystemPath(Fresh)),
             Testing::ReadWholeFile(FileSystemPath(Dest)));
    for (const char* Name : {"PLACE.dat", "PLACE.ind", "PLACE.spc"}) {
        QCOMPARE(Testing::ReadWholeFile(Rig.Folder.Path() / "Fresh" / Name),
                 Testing::ReadWholeFile(Rig.Folder.Path() / "Parish" / Name));
    }
}

// Accepted as proposed, the plan lies in the folder of the databases and goes with
// them wherever that folder goes; in the folder last used for plans, elsewhere, it
// names the source whole.
void TSavePlanTests::APlanBesideTheDatabasesMovesWithThemAndOneElsewhereNamesTheSourceWhole() {
    Testing::TFormRig Rig;
    Rig.Open(false);
    Rig.Show();
    const std::string Source = Example(Rig, "Heritage", "Heritage");
    Rig.ChooseSource(Source);
    Rig.ChooseDestination(Example(Rig, "Parish", "Parish"));
    SelectSource(Rig, "Groups/COORDINATES");
    Rig.Click("CopyButton");
    QCOMPARE(Rig.Window->Session().AppliedStepCount(), 1);

    Testing::TTempFolder Elsewhere;
    TIniFile(Rig.SettingsPath)
        .WriteString(SettingsKeys::StartFolder, SettingsKeys::PlanRole,
                     PathString(Elsewhere.Path()));
    const std::string Far = PathString(Elsewhere.Path() / "plan.json");
    QCOMPARE(SavePlanAsProposed(Rig), Testing::ToQ(Far));
    QCOMPARE(ReadPlan(Far).Source, Source);

    TIniFile(Rig.SettingsPath).WriteString(SettingsKeys::StartFolder, SettingsKeys::PlanRole, "");
    const std::string Near = PathString(Rig.Folder.Path() / "plan.json");
    QCOMPARE(SavePlanAsProposed(Rig), Testing::ToQ(Near));
    QCOMPARE(ReadPlan(Near).Source, std::string("Heritage/control.ged"));
    QVERIFY(Rig.Errors.Texts.empty());

    // The source and the plan moved together; a fresh destination beside them.
    const std::filesystem::path Moved = Rig.Folder.Path() / "Moved";
    std::filesystem::create_directories(Moved);
    std::filesystem::rename(Rig.Folder.Path() / "Heritage", Moved / "Heritage");
    std::filesystem::rename(Rig.Folder.Path() / "plan.json", Moved / "plan.json");
    std::filesystem::copy(std::filesystem::path(ORVINDER_EXAMPLES_DIR) / "Parish", Moved / "Fresh",
                          std::filesystem::copy_options::recursive);
    std::istringstream In;
    std::ostringstream Out;
    std::ostringstream Err;
    TConsole Console{In, Out, Err, false};
    const std::string Fresh = PathString(Moved / "Fresh");
    QCOMPARE(RunCommandLine({"apply", PathString(Moved / "plan.json"), Fresh}, Console), 0);
    QCOMPARE(Testing::ToQ(Err.str()), QString());
    QCOMPARE(Testing::ToQ(Out.str()), Testing::ToQ("saved " + Fresh + ": 1 copied, 0 replaced\n"));
}

} // namespace Orvinder

QTEST_MAIN(Orvinder::TSavePlanTests)
#include "SavePlanTests.moc"
