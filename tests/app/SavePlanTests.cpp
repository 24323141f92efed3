// "Save Plan..." of the review: the plan of the presses made in the window, applied
// elsewhere by orvinder-cli, makes the bytes the window's own save made.
#include "AppTestSupport.h"
#include "IniFile.h"
#include "Settings.h"
#include "TreeForm.h"
#include "cli/Commands.h"
#include "plans/Plan.h"
#include "platform/Platform.h"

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

} // namespace

class TSavePlanTests : public QObject {
    Q_OBJECT
private slots:
    void PlanAppliedElsewhereGivesTheBytesTheWindowSaved();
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

    TPlan Expected;
    Expected.Source = Source;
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

} // namespace Orvinder

QTEST_MAIN(Orvinder::TSavePlanTests)
#include "SavePlanTests.moc"
