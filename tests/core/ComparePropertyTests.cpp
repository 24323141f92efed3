// What the comparison promises about the copy, over random pairs of databases: new items
// copy and are then the same, differing ones are offered for replacement, and new
// groups and records are exactly those the copy accepts.
#include "CopyFixture.h"
#include "comparing/Comparison.h"
#include "dialogs/Messages.h"

#include <algorithm>
#include <map>
#include <random>

namespace Orvinder {
namespace {

using Testing::CopyFixture;
using Testing::Expected;
using Testing::Strings;
using Testing::TShownMessage;

// One level-1 item of an element. An empty Name leaves out the @...@ part, as for BRIEF, NORMAL
// and DETAILED, which go by tag alone. Continuation holds whole lines, level included, such as "2
// CONT x".
struct TItem {
    std::string Tag;
    std::string Name;
    std::string Value;
    Strings Continuation;
};

// One level-0 line with what belongs to it. Body holds whole lines that come before the items. The
// generator fills this by position in braces, so the order of the fields matters.
struct TElement {
    std::string Tag;
    std::string Name;
    std::string OfRecord; // reports and tables
    Strings Body;
    std::vector<TItem> Items;
    bool EditPanel = false;
};

// A database in the order the copy expects: groups, a choice, records, tables,
// reports, charts.
struct TModel {
    std::vector<TElement> Groups;
    // Stands between the groups and the records. A source always has it, while a destination loses
    // it in about one case of ten.
    bool Choice = true;
    std::vector<TElement> Records;
    std::vector<TElement> Tables;
    std::vector<TElement> Reports;
    std::vector<TElement> Charts;
};

// Turns a model into the lines of a definition file. A picture Photo with value "10 10" becomes "1
// @Photo@ PICTURE 10 10", and a nameless chart just "0 ACHART".
Strings Render(const TModel& Model) {
    Strings Lines = {"0 HEAD"};
    const auto Add = [&](const TElement& Element) {
        Lines.push_back("0 " + (Element.Name.empty() ? "" : "@" + Element.Name + "@ ") +
                        Element.Tag);
        if (!Element.OfRecord.empty()) {
            Lines.push_back("1 OF " + Element.OfRecord);
        }
        Lines.insert(Lines.end(), Element.Body.begin(), Element.Body.end());
        for (const TItem& Item : Element.Items) {
            Lines.push_back("1 " + (Item.Name.empty() ? "" : "@" + Item.Name + "@ ") + Item.Tag +
                            " " + Item.Value);
            Lines.insert(Lines.end(), Item.Continuation.begin(), Item.Continuation.end());
        }
        // Written after the items, so an item is not necessarily followed by the next element's
        // level-0 line.
        if (Element.EditPanel) {
            Lines.push_back("1 EDITPANEL 2");
        }
    };
    for (const TElement& Group : Model.Groups) {
        Add(Group);
    }
    if (Model.Choice) {
        Lines.push_back("0 @SEX@ CHOICE");
        Lines.push_back("1 VALUE m");
    }
    for (const auto* Elements : {&Model.Records, &Model.Tables, &Model.Reports, &Model.Charts}) {
        for (const TElement& Element : *Elements) {
            Add(Element);
        }
    }
    return Lines;
}

// Makes random models from one seeded engine. Each draw moves the engine on, so adding, removing
// or reordering a draw changes every later model. The standard fixes the engine's numbers but not
// those of the distributions or the shuffle, so another standard library may give other databases
// from the same seed.
class TGenerator {
public:
    explicit TGenerator(unsigned Seed) : Random(Seed) {}

    // The names are chosen to collide: some differ only in case (PERSON and Person), HOUSE may be
    // both a group and a record, and Roll both a table and a report.
    TModel Source() {
        TModel Model;
        for (const std::string& Name : Some({"ADDRESS", "Address", "NAME", "HOUSE", "COORDS"})) {
            Model.Groups.push_back(Element("GROUP", Name, false));
        }
        const Strings Records = Some({"PERSON", "Person", "PLACE", "FAMILY", "HOUSE", "EVENT"});
        for (const std::string& Name : Records) {
            Model.Records.push_back(Element("RECORD", Name, true));
        }
        // Owners are picked whether or not the record was chosen above, and NOBODY is never a
        // record, so some reports and tables have no record to belong to.
        const Strings Owners = {"PERSON", "person", "Place", "FAMILY", "HOUSE", "NOBODY"};
        for (const std::string& Name : Some({"Tbl1", "TBL1", "Index", "Roll"})) {
            Model.Tables.push_back(ReportOrTable("TABLE", Name, Pick(Owners)));
        }
        for (const std::string& Name : Some({"Monthly", "MONTHLY", "Yearly", "Roll", "Births"})) {
            Model.Reports.push_back(ReportOrTable("REPORT", Name, Pick(Owners)));
        }
        for (const std::string& Tag : Some({"ACHART", "DCHART", "TREE"})) {
            Model.Charts.push_back(Element(Tag, "", false));
        }
        return Model;
    }

    // The source as another database holds it: some elements and items missing,
    // some changed, some spelled in another case, some landmarks gone, and
    // sometimes the limit of reports reached.
    TModel Destination(const TModel& Source) {
        // Works on a copy, so the source stays as it was. Elements are removed first and only the
        // survivors are changed. OfRecord is left alone, so a report names the same owner on both
        // sides.
        TModel Model = Source;
        for (auto* Elements :
             {&Model.Groups, &Model.Records, &Model.Tables, &Model.Reports, &Model.Charts}) {
            Elements->erase(std::remove_if(Elements->begin(), Elements->end(),
                                           [&](const TElement&) { return Chance(25); }),
                            Elements->end());
            for (TElement& Element : *Elements) {
                Change(Element);
            }
        }
        Model.Choice = !Chance(10);
        // The check for records comes before back(), which must not be called on an empty list.
        // With 3 reports left, Pad3 to Pad19 are added, which makes 20.
        if (Chance(15) && !Model.Records.empty()) {
            // Padding reports of the last record, after it: twenty reports in all.
            for (int Index = static_cast<int>(Model.Reports.size()); Index < 20; ++Index) {
                Model.Reports.push_back(ReportOrTable("REPORT", "Pad" + std::to_string(Index),
                                                      Model.Records.back().Name));
            }
        }
        return Model;
    }

private:
    // Draws from 0 to 99, so Chance(25) is true for 0 to 24, and Chance(0) would never be.
    bool Chance(int Percent) { return std::uniform_int_distribution<int>(0, 99)(Random) < Percent; }

    // From must not be empty, as size() - 1 would wrap round. The result refers into From, so with
    // a braced list it has to be used or copied within the same expression.
    const std::string& Pick(const Strings& From) {
        return From[std::uniform_int_distribution<std::size_t>(0, From.size() - 1)(Random)];
    }

    // Keeps each text with a chance of 60 in 100, in the order given. The result may be empty, so
    // callers must not count on an element.
    Strings Some(const Strings& From) {
        Strings Chosen;
        for (const std::string& Text : From) {
            if (Chance(60)) {
                Chosen.push_back(Text);
            }
        }
        return Chosen;
    }

    // Gives none to two lines, mostly of level 2 and sometimes of level 3, as a continuation line
    // is known by its tag and may lie deeper.
    Strings Continuation() {
        Strings Lines;
        for (int Count = std::uniform_int_distribution<int>(0, 2)(Random); Count > 0; --Count) {
            Lines.push_back(std::string(Chance(70) ? "2" : "3") + " CONT " + Pick({"x", "y"}));
        }
        return Lines;
    }

    TItem Item(const std::string& Tag, const std::string& Name) {
        // Braces evaluate from left to right, so the value is drawn before the continuation lines.
        return {Tag, Name, Pick({"10 10", "20 20"}), Continuation()};
    }

    TElement Element(const std::string& Tag, const std::string& Name, bool IsRecord) {
        TElement Element{Tag, Name, "", {}, {}, Chance(50)};
        for (int Count = std::uniform_int_distribution<int>(0, 2)(Random); Count > 0; --Count) {
            Element.Body.push_back("1 FIELD " + Pick({"text", "date"}));
            if (Chance(30)) {
                Element.Body.push_back("2 LABEL " + Pick({"a", "b"}));
            }
        }
        // Photo and PHOTO may both land in one element, so a lookup that ignores case has two
        // candidates to choose from.
        for (const std::string& Name : Some({"Photo", "PHOTO", "Card", "Label"})) {
            Element.Items.push_back(Item("PICTURE", Name));
        }
        for (const std::string& Tag : Some({"BRIEF", "NORMAL", "DETAILED"})) {
            Element.Items.push_back(Item(Tag, ""));
        }
        if (IsRecord) {
            for (const std::string& Name : Some({"Plan1", "plan1", "Plan2"})) {
                Element.Items.push_back(Item("PLANPIC", Name));
            }
        }
        // Mixes pictures, scripts and plan pictures, so that nothing can rely on items of one tag
        // lying together.
        std::shuffle(Element.Items.begin(), Element.Items.end(), Random);
        return Element;
    }

    TElement ReportOrTable(const std::string& Tag, const std::string& Name,
                           const std::string& Record) {
        TElement Element{Tag, Name, Record, {}, {}, false};
        if (Chance(50)) {
            Element.Body.push_back("1 COL " + Pick({"name", "date"}));
        }
        return Element;
    }

    // Swaps the case of ASCII letters and leaves the rest: "Tbl1" becomes "tBL1". The name is
    // still found when case is ignored, but its line is no longer equal byte for byte.
    std::string OtherCase(std::string Name) {
        for (char& Character : Name) {
            if (Character >= 'a' && Character <= 'z') {
                Character = static_cast<char>(Character - 'a' + 'A');
            } else if (Character >= 'A' && Character <= 'Z') {
                Character = static_cast<char>(Character - 'A' + 'a');
            }
        }
        return Name;
    }

    // Makes small differences of separate kinds, each by its own chance, so an element may get
    // several or none. It runs on reports and tables too, so these can gain an EDITPANEL line that
    // ReportOrTable never gives them.
    void Change(TElement& Element) {
        if (!Element.Name.empty() && Chance(8)) {
            Element.Name = OtherCase(Element.Name);
        }
        if (Chance(15)) {
            Element.Body.push_back("2 LABEL extra");
        }
        Element.Items.erase(std::remove_if(Element.Items.begin(), Element.Items.end(),
                                           [&](const TItem&) { return Chance(30); }),
                            Element.Items.end());
        for (TItem& Item : Element.Items) {
            if (Chance(15)) {
                Item.Value += " changed";
            }
            if (Chance(10)) {
                // Lengthens the item itself, since the comparison counts the CONT lines behind an
                // item as part of it.
                Item.Continuation.push_back("2 CONT added");
            }
            if (!Item.Name.empty() && Chance(8)) {
                Item.Name = OtherCase(Item.Name);
            }
        }
        if (Chance(10)) {
            Element.EditPanel = !Element.EditPanel;
        }
    }

    std::mt19937 Random;
};

// Only the fixed end of the text is compared, because its start names the owner and the item, as
// in "R PICTURE Pic already exists: replace it?".
bool IsReplaceQuestion(const TShownMessage& Message) {
    return Message.Type == TMessageType::Confirmation && Message.Buttons == TButtons::OkCancel &&
           Message.Text.ends_with(" already exists: replace it?");
}

// The copy's own ends for a new item: no room, no insertion point, or an item
// placed where its owner's tree does not list it.
bool IsOwnEnd(const TShownMessage& Message) {
    for (const TMessage& End : {Messages::CopyStartNotFound, Messages::NotListedUnderOwner}) {
        if (Message == Expected(End)) {
            return true;
        }
    }
    return Message == Expected(Messages::TooMany, {"Reports"}) ||
           Message == Expected(Messages::TooMany, {"Tables"});
}

class ComparePropertyTest : public CopyFixture {
protected:
    // Reads the destination afresh and gives the status of the source node in it.
    TCompareStatus Reload(TTreeNode Node) {
        // Reading the file again drops the unsaved copy made for the entry before, so every entry
        // is tried on the same destination. The source is not read again, so its nodes stay
        // usable.
        Session.DestinationChosen(DestPath);
        Dialogs.Forget();
        return StatusAfter(Node);
    }

    TCompareStatus StatusAfter(TTreeNode Node) {
        const TNodeStatus* Status = Session.Comparison().StatusOf(Node);
        EXPECT_NE(Status, nullptr);
        // A missing status has already failed the test above. NoOwner is returned only so that the
        // null pointer is not followed.
        return Status == nullptr ? TCompareStatus::NoOwner : Status->Status;
    }

    // How often each kind met each status over all rounds, for the check at the end that none was
    // left out.
    std::map<std::pair<TCopyKind, TCompareStatus>, int> Seen;
    int CopiedThenSame = 0;
    int EndedInOwnMessage = 0;
};

TEST_F(ComparePropertyTest, StatusesSayWhatTheCopyThenDoes) {
    TGenerator Generator(1218);
    for (int Round = 0; Round < 300; ++Round) {
        const TModel Source = Generator.Source();
        const TModel Dest = Generator.Destination(Source);
        if (Session.Modified()) {
            // Reading the last destination again leaves nothing unsaved to ask about.
            Session.DestinationChosen(DestPath);
        }
        Dialogs.Forget();
        Load(Render(Source), Render(Dest));
        const std::vector<TNodeStatus> Statuses = Session.Comparison().Statuses();
        for (const TNodeStatus& Entry : Statuses) {
            SCOPED_TRACE("round " + std::to_string(Round) + ": " +
                         std::string(StatusWord(Entry.Status)) + " " +
                         std::string(Session.SourceTree().Text(Entry.Node)) + " of " + Entry.Owner);
            ASSERT_EQ(Reload(Entry.Node), Entry.Status);
            ++Seen[{Entry.Kind, Entry.Status}];
            if (IsElementKind(Entry.Kind)) {
                EXPECT_EQ(Click(Entry.Node), Entry.Status == TCompareStatus::New);
                continue;
            }
            const Strings Before = this->Dest();
            switch (Entry.Status) {
            case TCompareStatus::New:
                ASSERT_TRUE(Click(Entry.Node));
                Session.Copy();
                if (Dialogs.Shown().empty()) {
                    ++CopiedThenSame;
                    EXPECT_EQ(StatusAfter(Entry.Node), TCompareStatus::Same);
                    EXPECT_NE(Entry.Kind, TCopyKind::ChartScript);
                } else {
                    ++EndedInOwnMessage;
                    ASSERT_EQ(Dialogs.Shown().size(), 1u);
                    EXPECT_TRUE(IsOwnEnd(Dialogs.Shown()[0])) << Dialogs.Shown()[0].Text;
                }
                break;
            case TCompareStatus::NoScript:
                // Eligible, but there is no script of its tag to replace.
                ASSERT_EQ(Entry.Kind, TCopyKind::ChartScript);
                ASSERT_TRUE(Click(Entry.Node));
                Session.Copy();
                EXPECT_EQ(Dialogs.Shown(), (std::vector{Expected(Messages::ChartScriptNotFound)}));
                EXPECT_EQ(this->Dest(), Before);
                break;
            case TCompareStatus::Differs:
                ASSERT_TRUE(Click(Entry.Node));
                Dialogs.Answer({TAnswer::Ok});
                Session.Copy();
                ASSERT_EQ(Dialogs.Shown().size(), 1u);
                EXPECT_TRUE(IsReplaceQuestion(Dialogs.Shown()[0])) << Dialogs.Shown()[0].Text;
                EXPECT_EQ(StatusAfter(Entry.Node), TCompareStatus::Same);
                break;
            case TCompareStatus::Same:
                ASSERT_TRUE(Click(Entry.Node));
                Dialogs.Answer({TAnswer::Cancel});
                Session.Copy();
                ASSERT_EQ(Dialogs.Shown().size(), 1u);
                EXPECT_TRUE(IsReplaceQuestion(Dialogs.Shown()[0])) << Dialogs.Shown()[0].Text;
                EXPECT_EQ(this->Dest(), Before);
                break;
            case TCompareStatus::NoOwner:
                // Refused at the click, or by the copy's owner lookup.
                if (Click(Entry.Node)) {
                    Session.Copy();
                    EXPECT_EQ(Dialogs.Shown(), (std::vector{Expected(Messages::NoSuchRecordType)}));
                }
                EXPECT_EQ(this->Dest(), Before);
                break;
            }
            ASSERT_TRUE(Dialogs.AllAnswersUsed());
        }
    }

    // The property held for every kind and status, not only for a few.
    for (const TCopyKind Kind : {TCopyKind::Picture, TCopyKind::PlanPicture, TCopyKind::ChartScript,
                                 TCopyKind::Report, TCopyKind::Table}) {
        // A chart script is never new: without one to replace it has a status of its own.
        const TCompareStatus Missing =
            Kind == TCopyKind::ChartScript ? TCompareStatus::NoScript : TCompareStatus::New;
        EXPECT_EQ((Seen[{Kind, Kind == TCopyKind::ChartScript ? TCompareStatus::New
                                                              : TCompareStatus::NoScript}]),
                  0)
            << KindWord(Kind);
        for (const TCompareStatus Status :
             {Missing, TCompareStatus::Same, TCompareStatus::Differs, TCompareStatus::NoOwner}) {
            EXPECT_GT((Seen[{Kind, Status}]), 0)
                << KindWord(Kind) << " " << StatusWord(Status) << " never came up";
        }
    }
    for (const TCopyKind Kind : {TCopyKind::Group, TCopyKind::Record}) {
        for (const TCompareStatus Status :
             {TCompareStatus::New, TCompareStatus::Same, TCompareStatus::Differs}) {
            EXPECT_GT((Seen[{Kind, Status}]), 0)
                << KindWord(Kind) << " " << StatusWord(Status) << " never came up";
        }
    }
    EXPECT_GT(CopiedThenSame, 100);
    EXPECT_GT(EndedInOwnMessage, 10);
}

} // namespace
} // namespace Orvinder
