// TCopySession::TCopyRun, one run of the copy command (dispatch, room and replace
// checks, the copy steps); the session's judging of the source, and its press of
// "Copy >>".
#include "CopySession.h"
#include "DestCategory.h"
#include "comparing/Counterparts.h"
#include "definitions/Elements.h"
#include "dialogs/Messages.h"
#include "trees/NodePath.h"
#include "trees/TreeBuilder.h"

#include <algorithm>
#include <optional>

namespace Orvinder {

// One run of the copy command and its copy context. A run nested in another (an
// included type) has a run of its own.
class TCopySession::TCopyRun {
public:
    TCopyRun(TCopySession& Session, TEditLog& Edits)
        : Session(Session), Source(Session.Source), Dest(Session.Dest), Edits(Edits),
          RunStart(Edits.Count()), Kind(CopyKindOf(Source[Session.SourceLineIndex].Tag())) {
        HeadLine.AddCopy(Source[Session.SourceLineIndex]);
    }

    // Copied when the copy was made, and Target() is then the node to reveal.
    TCopyOutcome Execute() {
        const int ReportsBefore = Session.Reports;
        const int TablesBefore = Session.Tables;
        if (!CopyByTag()) {
            return Outcome;
        }
        // The room check counts the copied item once, but a copy can add more: a
        // report listed under two records of one name, a record that the reports
        // and tables after it name, lines put between a report's header and the
        // line naming its record. No copy may take a count above the limit, or
        // further above it than it was.
        const bool TooManyReports = Session.Reports > std::max(ItemLimit, ReportsBefore);
        const bool TooManyTables = Session.Tables > std::max(ItemLimit, TablesBefore);
        if (!TooManyReports && !TooManyTables) {
            return TCopyOutcome::Copied;
        }
        Undo();
        Refuse(Messages::TooMany, {TooManyReports ? NodeTexts::Reports : NodeTexts::Tables});
        return Outcome;
    }

    const TGedLine& Head() const { return HeadLine[0]; }
    TTreeNode Target() const { return TargetNode; }
    bool ChangedLines() const { return Edits.Count() > RunStart; }

    // What this run copied, for the summary of its press.
    TCopiedItem Item(bool Complete) const {
        TCopiedItem Copied;
        Copied.Kind = Kind;
        Copied.Name = IsChartScriptTag(Head().Tag()) ? Head().Tag() : Head().XRef();
        if (!IsElementKind(Kind)) {
            Copied.Owner = Head().Owner();
        }
        Copied.Replaced = Replaced;
        Copied.Complete = Complete;
        return Copied;
    }

private:
    // The check and the copy step by the kind of the head line.
    bool CopyByTag() {
        switch (Kind) {
        case TCopyKind::Group:
        case TCopyKind::Record:
            TargetNode = FindDestElementOf(Session.DestLookup(), Head());
            if (TargetNode != NoNode) {
                return Refuse(Messages::CannotReplaceElement);
            }
            return CopyElement();
        case TCopyKind::Picture:
        case TCopyKind::PlanPicture:
            if (!CheckRoom(1)) {
                return false;
            }
            if (TargetNode != NoNode) {
                RemoveExisting();
            }
            return CopyPicture();
        case TCopyKind::ChartScript:
            if (!CheckRoom(1)) {
                return false;
            }
            // A chart script only ever replaces the script of its tag.
            if (TargetNode == NoNode) {
                return Refuse(Messages::ChartScriptNotFound);
            }
            RemoveExisting();
            return CopyPicture();
        case TCopyKind::Report:
        case TCopyKind::Table: {
            const bool IsReport = Kind == TCopyKind::Report;
            const int Room = ItemLimit - (IsReport ? Session.Reports : Session.Tables);
            if (!CheckRoom(Room)) {
                return false;
            }
            if (TargetNode != NoNode) {
                RemoveExisting();
            }
            return CopyReportOrTable();
        }
        case TCopyKind::Choice:
            return CopyChoice();
        case TCopyKind::None:
            break;
        }
        Outcome = TCopyOutcome::NotCopyable;
        return false;
    }

    // End the run without its copy: a check refused it, or the copy found no
    // place. Each shows its message first.
    bool Refuse(const TMessage& Message, std::initializer_list<std::string_view> Arguments = {}) {
        Session.PressDialogs.Show(Message, Arguments);
        Outcome = TCopyOutcome::Refused;
        return false;
    }
    bool Fail(const TMessage& Message) {
        Session.PressDialogs.Show(Message);
        Outcome = TCopyOutcome::Failed;
        return false;
    }

    const TTree& DestTree() const { return Session.DestNodes; }
    int& SourceIndex() { return Session.SourceLineIndex; }

    // The check for an existing item and for room. The owner, its category and the
    // existing item are found as the comparison finds them (FindDestItem).
    bool CheckRoom(int Room) {
        const bool MatchByTag = Kind == TCopyKind::ChartScript;
        const TItemPlace Place = FindDestItem(Session.DestLookup(), Head());
        if (Place.Owner == NoNode) {
            return Refuse(Messages::NoSuchRecordType);
        }
        OwnerNode = Place.Owner;
        TargetNode = Place.Existing;
        if (TargetNode != NoNode) {
            const TAnswer Answer =
                MatchByTag
                    ? Session.PressDialogs.Show(Messages::ReplaceChartScript,
                                                {Head().Owner(), Head().Tag()})
                    : Session.PressDialogs.Show(Messages::ReplaceItem,
                                                {Head().Owner(), Head().Tag(), Head().XRef()});
            if (Answer != TAnswer::Ok) {
                Outcome = TCopyOutcome::Cancelled;
                return false;
            }
            return true;
        }
        if (Room > 0) {
            return true;
        }
        return Refuse(Messages::TooMany, {CategoryOf(Kind)});
    }

    // Removes the item of TargetNode: its line and the lines a replace removes with
    // it (ReplaceRemoves). The edit log keeps the removed lines.
    void RemoveExisting() {
        DestIndex = DestTree().Data(TargetNode);
        Replaced = true;
        do {
            Edits.Delete(Dest, DestIndex);
        } while (DestIndex < Dest.Count() && ReplaceRemoves(Dest[DestIndex], Kind));
    }

    // Whether the copy goes on with the next source line (CopyTakes).
    bool SourceGoesOn() {
        return SourceIndex() < Source.Count() && CopyTakes(Source[SourceIndex()], Kind);
    }

    void InsertCopy() { Edits.InsertCopy(Dest, DestIndex, Source[SourceIndex()]); }

    // Puts the destination back as it was before this run: its line edits are taken
    // back, and so are the answers to the Include question given on the way.
    void Undo() {
        Edits.RollBack(Dest, RunStart);
        Replaced = false;
        if (TypesBefore) {
            TFieldType& DestTypes = *Session.DestinationTypes;
            TypesBefore->Finish(DestTypes);
            TypesBefore->TakeBack(DestTypes);
            TypesBefore.reset();
        }
        Session.RebuildDestTree();
        TargetNode = NoNode;
    }

    void InsertOne() {
        InsertCopy();
        ++DestIndex;
        ++SourceIndex();
    }

    bool CopyStartNotFound() { return Fail(Messages::CopyStartNotFound); }

    // The first index from From on whose line satisfies Stops, or the end of the
    // list. A scan for where a run of lines ends (the owner element, the first run
    // of records) that meets no such line ends with the file, and the copy goes at
    // its end: the run is the file's last. Scans start at 1 at the earliest: the
    // first line of the file is never examined.
    template <typename TPredicate>
    int ScanEnd(int From, TPredicate Stops) const {
        for (int Index = From; Index < Dest.Count(); ++Index) {
            if (Stops(Dest[Index])) {
                return Index;
            }
        }
        return Dest.Count();
    }

    // The first line from index 1 on that satisfies Stops, or -1 when the file has
    // none: a landmark the copy goes before, without which it has no place at all.
    template <typename TPredicate>
    int Landmark(TPredicate Stops) const {
        const int Found = ScanEnd(1, Stops);
        return Found < Dest.Count() ? Found : -1;
    }

    bool CopyElement() {
        const bool IsGroup = Kind == TCopyKind::Group;
        int Start = -1;
        if (IsGroup) {
            Start = Landmark([](const TGedLine& Line) { return Line.Tag() == Tags::Choice; });
        } else {
            // Behind the first run of records, which may end the file.
            const int FirstRecord =
                Landmark([](const TGedLine& Line) { return Line.Tag() == Tags::Record; });
            if (FirstRecord >= 0) {
                Start = ScanEnd(FirstRecord, [](const TGedLine& Line) {
                    return Line.Level() == 0 && Line.Tag() != Tags::Record;
                });
            }
        }
        if (Start < 0) {
            return CopyStartNotFound();
        }
        DestIndex = Start;

        TFieldType& DestTypes = *Session.DestinationTypes;
        TypesBefore.emplace(DestTypes);
        do {
            const TGedLine& Line = Source[SourceIndex()];
            if (Line.Tag() != Tags::Field) {
                InsertOne();
                continue;
            }
            const std::string Type(Line.Value());
            if (DestTypes.GetState(Type) == ftUnknown) {
                const TAnswer Answer = Session.PressDialogs.Show(Messages::IncludeType, {Type});
                DestTypes.SetState(Type, Answer == TAnswer::Yes ? ftInclude : ftExclude);
                if (Answer == TAnswer::Yes) {
                    Session.Pressing->Nodes.back().IncludedTypes.push_back(Type);
                }
            }
            const TFieldState State = DestTypes.GetState(Type);
            if (State == ftPresent || State == ftInclude || State == ftIncludeAbsent) {
                InsertOne();
            } else {
                // The field and the line behind it are left out, but never the next
                // element's header.
                ++SourceIndex();
                if (SourceIndex() < Source.Count() && Source[SourceIndex()].Level() != 0) {
                    ++SourceIndex();
                }
            }
        } while (SourceGoesOn());

        Session.RebuildDestTree();
        TargetNode = Session.DestLookup().FindElement(Head().XRef(), true);
        return true;
    }

    // A choice, which only ever comes along with a field that uses it: before the
    // first record, table, report or chart from the second line on, or at the end
    // of the file. It has no node of its own to reveal; the rebuild registers its
    // name as present.
    bool CopyChoice() {
        DestIndex = ScanEnd(1, [](const TGedLine& Line) {
            const std::string_view Tag = Line.Tag();
            return Line.Level() == 0 && (Tag == Tags::Record || Tag == Tags::Table ||
                                         Tag == Tags::Report || !ChartNodeText(Tag).empty());
        });
        do {
            InsertOne();
        } while (SourceGoesOn());
        Session.RebuildDestTree();
        return true;
    }

    bool CopyPicture() {
        const bool IsPlanPicture = Kind == TCopyKind::PlanPicture;
        if (TargetNode == NoNode) {
            // Into the owner that the check found: a plan picture goes into the record
            // of its owner's name, never into a group of that name that comes first.
            // An owner that ends the file takes the item at the file's end.
            TargetNode = OwnerNode;
            DestIndex = ScanEnd(DestTree().Data(TargetNode) + 1, [&](const TGedLine& Line) {
                return Line.Level() == 0 || Line.Tag() == Tags::EditPanel ||
                       (!IsPlanPicture && Line.Tag() == Tags::PlanPicture);
            });
        }
        do {
            InsertOne();
        } while (SourceGoesOn());

        Session.RebuildDestTree();
        TargetNode = FindDestCategory(Session.DestLookup(), Head().Owner(),
                                      IsPlanPicture ? NodeTexts::PlanPictures : NodeTexts::Pictures,
                                      !IsPlanPicture, Session.PressDialogs);
        return true;
    }

    bool CopyReportOrTable() {
        const bool IsTable = Kind == TCopyKind::Table;
        if (TargetNode == NoNode) {
            const int Start = Landmark([&](const TGedLine& Line) {
                return Line.Tag() == Tags::AncestorChart || (IsTable && Line.Tag() == Tags::Report);
            });
            if (Start < 0) {
                return CopyStartNotFound();
            }
            DestIndex = Start;
        }
        const int InsertStart = DestIndex;
        do {
            InsertOne();
        } while (SourceGoesOn());

        Session.RebuildDestTree();
        TargetNode = FindDestCategory(Session.DestLookup(), Head().Owner(),
                                      IsTable ? NodeTexts::Tables : NodeTexts::Reports, false,
                                      Session.PressDialogs);
        if (!ListsLine(TargetNode, InsertStart)) {
            // Placed before its record: a change the tree would never show.
            Undo();
            return Fail(Messages::NotListedUnderOwner);
        }
        return true;
    }

    bool ListsLine(TTreeNode Category, int LineIndex) const {
        if (Category == NoNode) {
            return false;
        }
        for (TTreeNode Child = DestTree().FirstChild(Category); Child != NoNode;
             Child = DestTree().NextSibling(Child)) {
            if (DestTree().Data(Child) == LineIndex) {
                return true;
            }
        }
        return false;
    }

    TCopySession& Session;
    const TObjectList& Source;
    TObjectList& Dest;
    // Every change of the destination's lines goes through the press's edit log.
    TEditLog& Edits;
    const int RunStart;
    const TCopyKind Kind;
    // The copied line as it was when the run began.
    TObjectList HeadLine;
    TTreeNode TargetNode = NoNode;
    // The owner element of an item that the check found.
    TTreeNode OwnerNode = NoNode;
    int DestIndex = 0;
    bool Replaced = false;
    // Why the run ended without its copy, once a step returned false.
    TCopyOutcome Outcome = TCopyOutcome::Copied;
    // For a group or record: the field types as they were before its questions,
    // for Undo.
    std::optional<TFieldTypeChanges> TypesBefore;
};

void TCopySession::SourceSelected() {
    if (SourceNodes.Selected() == NoNode) {
        return;
    }
    SelectedMany = false;
    ManySelected.clear();
    JudgeSelectedSource();
}

void TCopySession::SourcesSelected(std::vector<TTreeNode> Nodes) {
    if (Nodes.size() == 1) {
        SourceNodes.Select(Nodes.front());
        SourceSelected();
        return;
    }
    // In tree order, as the press takes them. A node's place is the row of each
    // node from its root down, so that an ancestor sorts just before the nodes
    // under it and each node's descendants follow it in one run.
    std::vector<std::pair<std::vector<int>, TTreeNode>> Places;
    Places.reserve(Nodes.size());
    for (const TTreeNode Node : Nodes) {
        std::vector<int> Rows;
        for (TTreeNode Up = Node; Up != NoNode; Up = SourceNodes.Parent(Up)) {
            Rows.push_back(SourceNodes.Row(Up));
        }
        std::reverse(Rows.begin(), Rows.end());
        Places.emplace_back(std::move(Rows), Node);
    }
    std::sort(Places.begin(), Places.end());
    ManySelected.clear();
    // A node under another selected node stays: whether the ancestor's copy takes it
    // is known only once the ancestor's turn has come (one that cannot be copied
    // takes nothing along).
    for (const auto& [Rows, Node] : Places) {
        if (ManySelected.empty() || ManySelected.back() != Node) {
            ManySelected.push_back(Node);
        }
    }
    SelectedMany = true;
    ManySelectedGeneration = SourceNodes.Generation();
    JudgeSelectedSource();
}

std::vector<TTreeNode> TCopySession::PressedNodes() const {
    if (SelectedMany) {
        return ManySelectedGeneration == SourceNodes.Generation() ? ManySelected
                                                                  : std::vector<TTreeNode>();
    }
    if (SourceNodes.Selected() == NoNode) {
        return {};
    }
    return {SourceNodes.Selected()};
}

bool TCopySession::Fits(TTreeNode Node) {
    const int LineIndex = SourceNodes.Data(Node);
    // The root of a source without a single line stands for no line at all.
    return !DestFileName.empty() && !DestLookedAtOnly && LineIndex < Source.Count() &&
           FitsDestination(DestLookup(), Source[LineIndex]);
}

bool TCopySession::IsUnder(TTreeNode Node, TTreeNode Ancestor) const {
    if (Ancestor == NoNode) {
        return false;
    }
    for (TTreeNode Up = SourceNodes.Parent(Node); Up != NoNode; Up = SourceNodes.Parent(Up)) {
        if (Up == Ancestor) {
            return true;
        }
    }
    return false;
}

void TCopySession::JudgeSelectedSource() {
    const std::vector<TTreeNode> Nodes = PressedNodes();
    Copyables = 0;
    if (Nodes.empty()) {
        return;
    }
    SourceLineIndex = SourceNodes.Data(Nodes.front());
    // In tree order a node's descendants follow it in one run, so the last node
    // that can be copied is the only one that may take the next node along.
    TTreeNode Taking = NoNode;
    for (const TTreeNode Node : Nodes) {
        if (!IsUnder(Node, Taking) && Fits(Node)) {
            ++Copyables;
            Taking = Node;
        }
    }
}

TCopyResult TCopySession::Copy(TPressProgress* Progress) {
    if (!CanCopy()) {
        return {TCopyOutcome::NotCopyable, {}, 0, {}};
    }
    const std::vector<TTreeNode> Nodes = PressedNodes();
    // The progress counts the nodes the press copies, as judged before it; a node
    // can come to fit on the way (a picture whose group a record brought along).
    int Count = Copyables;
    int Told = 0;
    TTreeNode Taking = NoNode;
    int CopiedCount = 0;
    std::string StoppedAt;
    PressDialogs.Forget();
    // Every run of the press, nested ones included, is recorded as one step.
    Pressing = std::make_unique<TCopyStep>(*DestinationTypes, *NewRecords);
    TCopyOutcome Outcome = TCopyOutcome::NotCopyable;
    try {
        for (const TTreeNode Node : Nodes) {
            // A node under the one copied last went in with it.
            if (IsUnder(Node, Taking) || !Fits(Node)) {
                continue;
            }
            Taking = Node;
            TCopiedNode& Copied = Pressing->Nodes.emplace_back();
            for (TTreeNode Up = Node; SourceNodes.Parent(Up) != NoNode;
                 Up = SourceNodes.Parent(Up)) {
                Copied.SourcePath.emplace(Copied.SourcePath.begin(), SourceNodes.Text(Up));
            }
            std::string Path = NodePath(SourceNodes, Node);
            if (Progress != nullptr) {
                Count = std::max(Count, Told + 1);
                if (!Progress->Next(Told++, Count, Path)) {
                    Pressing->Nodes.pop_back();
                    Outcome = TCopyOutcome::Cancelled;
                    StoppedAt = std::move(Path);
                    break;
                }
            }
            SourceLineIndex = SourceNodes.Data(Node);
            const int ProblemsBefore = PressDialogs.ProblemCount();
            Outcome = RunCopy(true);
            CopiedCount += Outcome == TCopyOutcome::Copied ? 1 : 0;
            // The node's own copy was made, but a type included with it was not, or
            // the copy showed an error on the way: the press did not do all it was
            // asked, and goes no further.
            if (Outcome == TCopyOutcome::Copied && PressDialogs.ProblemCount() != ProblemsBefore) {
                Outcome = TCopyOutcome::Failed;
            }
            if (Outcome != TCopyOutcome::Copied) {
                StoppedAt = std::move(Path);
                break;
            }
        }
    } catch (...) {
        EndPress(std::move(Pressing), true);
        throw;
    }
    EndPress(std::move(Pressing), false);
    return {Outcome, PressDialogs.FirstProblem(), CopiedCount, std::move(StoppedAt)};
}

void TCopySession::CopyNamedElement(const std::string& Name) {
    // Groups and records are found in the tree; choices have no nodes, and are
    // looked for among the source's lines only when no group or record bears the
    // name, which is seldom.
    const TTreeNode Root = SourceNodes.Root();
    for (TTreeNode Category = Root == NoNode ? NoNode : SourceNodes.FirstChild(Root);
         Category != NoNode; Category = SourceNodes.NextSibling(Category)) {
        const std::string_view Text = SourceNodes.Text(Category);
        if (Text != NodeTexts::Groups && Text != NodeTexts::Records) {
            continue;
        }
        for (TTreeNode Element = SourceNodes.FirstChild(Category); Element != NoNode;
             Element = SourceNodes.NextSibling(Element)) {
            if (SameName(SourceNodes.Text(Element), Name)) {
                SourceLineIndex = SourceNodes.Data(Element);
                RunCopy(false);
                return;
            }
        }
    }
    for (int Index = 0; Index < Source.Count(); ++Index) {
        const TGedLine& Line = Source[Index];
        if (Line.Level() == 0 && Line.Tag() == Tags::Choice && SameName(Line.XRef(), Name)) {
            SourceLineIndex = Index;
            RunCopy(false);
            return;
        }
    }
    // Said once: the answer Yes keeps the fields of this type in copies, and no
    // later walk of this destination looks for it again.
    DestinationTypes->SetState(Name, ftIncludeAbsent);
    PressDialogs.Show(Messages::CannotFindIncluded, {Name});
}

TCopyOutcome TCopySession::RunCopy(bool Outermost) {
    TCopyStep& Step = *Pressing;
    std::vector<TCopiedItem>& Items = Step.Nodes.back().Items;
    TCopyRun Run(*this, Step.Edits);
    // A run that stopped half-way names what it changed in the press's summary.
    const auto KeepPart = [&] {
        if (Run.ChangedLines()) {
            Items.push_back(Run.Item(false));
        }
    };
    TCopyOutcome Outcome = TCopyOutcome::Copied;
    try {
        Outcome = Run.Execute();
    } catch (...) {
        KeepPart();
        throw;
    }
    if (Outcome != TCopyOutcome::Copied) {
        KeepPart();
        return Outcome;
    }
    Items.push_back(Run.Item(true));
    Reveal(Run.Target());
    // Modified, and so CanSave, follow from the step this press makes.
    Copyables = 0;
    Step.MadeCopy = true;
    if (Run.Head().Tag() == Tags::Record) {
        NewRecords->SetState(Run.Head().XRef(), ftNewRecord);
    }
    // Nested runs never start a walk of their own: the one walk reaches every type
    // they add, since it reads the count again before each step.
    if (Outermost) {
        DestinationTypes->CopyIncluded([this](const std::string& Name) { CopyNamedElement(Name); });
    }
    return TCopyOutcome::Copied;
}

} // namespace Orvinder
