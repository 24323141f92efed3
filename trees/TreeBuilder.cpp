// The tree builder.
#include "TreeBuilder.h"

#include "NameSlot.h"
#include "definitions/Elements.h"
#include "paths/PathRules.h"
#include "platform/Parallel.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Orvinder {

namespace {

// A file is cut into a piece for every SmallestWalkPiece lines, so one of fewer
// than twice as many is built in one piece, on the calling thread: a thread's
// start costs about as much as walking some ten thousand lines, and a small build
// is over before threads could share it out. A bigger one is cut into up to
// PiecesPerWorker pieces a thread, so that the threads share uneven pieces out (a
// run of reports takes another time than a run of records).
constexpr std::size_t SmallestWalkPiece = 65536;
constexpr int PiecesPerWorker = 4;
// Fewer names than this are registered after the reports and tables are listed,
// on the same thread.
constexpr std::size_t SmallestSharedRegistration = 16384;

// The categories under the root, in no particular order: each is made just before
// the first element under it, so their order in the tree is that of their first
// elements.
enum TCategory { GroupsCategory, RecordsCategory, ChartsCategory, CategoryCount };
constexpr std::array<std::string_view, CategoryCount> CategoryTexts = {
    NodeTexts::Groups, NodeTexts::Records, NodeTexts::Charts};
using TCategoryNodes = std::array<TTreeNode, CategoryCount>;

enum THeaderKind : std::uint8_t { ReportHeader, TableHeader };

// A record as the walk finds it; its name, the owner of what it lists, is a view
// of its header's cross-reference in the list's bytes.
struct TRecord {
    TTreeNode Node;
    int Header;
    std::string_view Owner;
    // Of the name, for the index of report and table headers.
    std::uint32_t Hash;
};

// What a record lists after it: the reports and tables that name it, from the
// first one after its header, and the first of its nodes for them.
struct TListing {
    std::span<const int> Reports;
    std::span<const int> Tables;
    TTreeNode First = NoNode;
    // The record sets the owner of the headers before this line only: a header
    // after the next record of the same name belongs to that record last, as it
    // does when the records list theirs one after the other.
    int OwnerLimit = INT_MAX;
};

// A REPORT or TABLE header: its line and the record name it names, the value of
// the line after it (at most 255 bytes, as every value), with the name's hash:
// found in the walk, while the line is at hand, so that the index need not read
// the lines again.
struct THeader {
    const char* NameText;
    std::uint32_t Hash;
    int Index;
    std::uint8_t NameLength;
    THeaderKind Kind;
    std::string_view Name() const { return {NameText, NameLength}; }
};

// The part of the index of headers that holds a name of this hash (see
// THeaderIndex), from the hash's high bits: the slots of a part go by its low bits.
int PartOf(std::uint32_t Hash, int PartCount) {
    return static_cast<int>(
        (static_cast<std::uint64_t>(Hash) * static_cast<std::uint64_t>(PartCount)) >> 32);
}

// The record name the header at Index names.
std::string_view NamedRecord(const TObjectList& Lines, int Index) {
    return Lines[Index + 1].Value();
}

// One piece of the walk: the lines from Begin to End, cut just before a level-0
// line, so that every element lies in one piece. It is walked twice: once to
// count the nodes it makes, and once, from the handle that the counts of all
// pieces give it (see TTreeBuild::Walk), to place them, to set the owners of its
// items and to list what the rest of the build needs. Elements and their pictures come as they are
// met, plan pictures when their element ends (their category follows "Pictures"). Placing touches
// only the piece's own lines and nodes; the elements are linked to their categories afterwards,
// since those are shared among the pieces.
class TWalkPiece {
public:
    TWalkPiece(TTree& Tree, TObjectList& Lines, int Begin, int End)
        : Tree(Tree), Lines(Lines), Begin(Begin), End(End) {}

    // What counting finds: the nodes the piece makes besides categories under the
    // root, and for each category how many of them come before the first element
    // under it (-1 when none is).
    int NodeCount = 0;
    std::array<int, CategoryCount> FirstNeeds = {-1, -1, -1};

    // What placing needs: the handle of the piece's first node, every category's
    // node and which of them the piece makes itself.
    TTreeNode First = NoNode;
    TTreeNode Root = NoNode;
    TCategoryNodes CategoryNodes = {NoNode, NoNode, NoNode};
    std::array<bool, CategoryCount> MakesCategory = {};

    // How many parts the index of headers has.
    int PartCount = 1;

    // What placing lists, in list order.
    std::vector<TRecord> Records;
    // What each record lists, filled in by the index of headers.
    std::vector<TListing> Listings;
    // For each part of the index: the headers whose names fall into it, and the
    // records (their places in Records) whose names do.
    std::vector<std::vector<THeader>> PartHeaders;
    std::vector<std::vector<int>> PartRecords;
    // The names of groups, records and choices (when Registers), and their hashes.
    std::vector<std::string_view> Registered;
    std::vector<std::uint32_t> RegisteredHashes;
    // The elements, not yet linked to their categories.
    std::vector<TTreeNode> Elements;

    void Count() { Walk<false>(false); }

    void Place(bool Registers) {
        const std::size_t Room = static_cast<std::size_t>(End - Begin) / 8 + 16;
        Records.reserve(Room);
        PartHeaders.resize(static_cast<std::size_t>(PartCount));
        PartRecords.resize(static_cast<std::size_t>(PartCount));
        Elements.reserve(Room);
        if (Registers) {
            Registered.reserve(Room);
            RegisteredHashes.reserve(Room);
        }
        Walk<true>(Registers);
        if (NextNode != First + NodeCount + MadeCategories()) {
            throw std::logic_error("A piece of the tree build placed other nodes than it counted");
        }
        Listings.resize(Records.size());
    }

private:
    struct TElement {
        TTreeNode Node = NoNode;
        // A view of the header's cross-reference in the list's bytes, or of a chart
        // node's fixed text: nothing is copied per line or per node.
        std::string_view Owner;
        bool IsRecord = false;
        TTreeNode Pictures = NoNode;
    };

    int MadeCategories() const {
        return static_cast<int>(std::count(MakesCategory.begin(), MakesCategory.end(), true));
    }

    template <bool Placing>
    void Walk(bool Registers) {
        IsRegistering = Registers;
        NextNode = Placing ? First : 0;
        Element = TElement();
        for (int Index = Begin; Index < End;) {
            std::span<TGedLine> Run = Lines.LinesFrom(Index);
            Run = Run.first(std::min(Run.size(), static_cast<std::size_t>(End - Index)));
            for (TGedLine& Line : Run) {
                if (Line.Level() == 0) {
                    EndElement<Placing>();
                    StartElement<Placing>(Index, Line);
                } else if (Element.Node != NoNode && Line.Level() == 1) {
                    AddItem<Placing>(Index, Line);
                }
                ++Index;
            }
        }
        EndElement<Placing>();
        if (!Placing) {
            NodeCount = NextNode;
        }
    }

    // The cross-reference is found only where it names something, and only when
    // placing: most headers of a big file are reports and tables.
    template <bool Placing>
    void StartElement(int Index, const TGedLine& Header) {
        Element = TElement();
        const std::string_view Tag = Header.Tag();
        if (Tag == Tags::Group) {
            const std::string_view Name = Placing ? Header.XRef() : std::string_view();
            Element.Owner = Name;
            Element.Node = AddElement<Placing>(GroupsCategory, Name, Index);
            Register(Name);
        } else if (Tag == Tags::Record) {
            const std::string_view Name = Placing ? Header.XRef() : std::string_view();
            Element.Owner = Name;
            Element.IsRecord = true;
            Element.Node = AddElement<Placing>(RecordsCategory, Name, Index);
            if (Placing) {
                const auto Hash = static_cast<std::uint32_t>(NameHash(Name));
                PartRecords[static_cast<std::size_t>(PartOf(Hash, PartCount))].push_back(
                    static_cast<int>(Records.size()));
                Records.push_back({Element.Node, Index, Name, Hash});
                RegisterHashed(Name, Hash);
            }
        } else if (const std::string_view ChartText = ChartNodeText(Tag); !ChartText.empty()) {
            Element.Owner = ChartText;
            Element.Node = AddElement<Placing>(ChartsCategory, ChartText, Index);
        } else if (Tag == Tags::Choice) {
            if (Placing) {
                Register(Header.XRef());
            }
        } else if (Placing && (Tag == Tags::Report || Tag == Tags::Table)) {
            if (Index + 1 < Lines.Count()) {
                const std::string_view Name = NamedRecord(Lines, Index);
                const auto Hash = static_cast<std::uint32_t>(NameHash(Name));
                PartHeaders[static_cast<std::size_t>(PartOf(Hash, PartCount))].push_back(
                    {Name.data(), Hash, Index, static_cast<std::uint8_t>(Name.size()),
                     Tag == Tags::Report ? ReportHeader : TableHeader});
            }
        }
    }

    template <bool Placing>
    void AddItem(int Index, TGedLine& Line) {
        const std::string_view Tag = Line.Tag();
        if (Tag == Tags::Picture || IsChartScriptTag(Tag)) {
            std::string_view Text;
            if (Placing) {
                Line.SetOwner(Element.Owner);
                Text = Tag == Tags::Picture ? Line.XRef() : Tag;
            }
            AddChild<Placing>(ItemCategory<Placing>(Element.Pictures, NodeTexts::Pictures), Text,
                              Index);
        } else if (Element.IsRecord && Tag == Tags::PlanPicture) {
            PlanPictures.push_back(Index);
        }
    }

    template <bool Placing>
    void EndElement() {
        TTreeNode PlanPicturesNode = NoNode;
        for (const int Index : PlanPictures) {
            std::string_view Text;
            if (Placing) {
                TGedLine& Line = Lines[Index];
                Line.SetOwner(Element.Owner);
                Text = Line.XRef();
            }
            AddChild<Placing>(ItemCategory<Placing>(PlanPicturesNode, NodeTexts::PlanPictures),
                              Text, Index);
        }
        PlanPictures.clear();
        Element.Node = NoNode;
    }

    // An element under its category, made first if the piece makes it.
    template <bool Placing>
    TTreeNode AddElement(TCategory Category, std::string_view Text, int Data) {
        if (!Placing) {
            if (FirstNeeds[Category] < 0) {
                FirstNeeds[Category] = NextNode;
            }
            return NextNode++;
        }
        if (MakesCategory[Category] && !IsMade[Category]) {
            if (NextNode != CategoryNodes[Category]) {
                throw std::logic_error("A category of the tree build is not where it was counted");
            }
            Tree.PlaceNode(NextNode++, Root, CategoryTexts[Category], 0);
            IsMade[Category] = true;
        }
        const TTreeNode Node = NextNode++;
        Tree.PlaceNode(Node, CategoryNodes[Category], Text, Data);
        Elements.push_back(Node);
        return Node;
    }

    template <bool Placing>
    TTreeNode AddChild(TTreeNode Parent, std::string_view Text, int Data) {
        const TTreeNode Node = NextNode++;
        if (Placing) {
            Tree.PlaceNode(Node, Parent, Text, Data);
            Tree.LinkChild(Node);
        }
        return Node;
    }

    template <bool Placing>
    TTreeNode ItemCategory(TTreeNode& Node, std::string_view Text) {
        if (Node == NoNode) {
            Node = AddChild<Placing>(Element.Node, Text, 0);
        }
        return Node;
    }

    // The name is hashed here, on the piece's thread, rather than where it is
    // registered, on one.
    void Register(std::string_view Name) {
        if (IsRegistering) {
            RegisterHashed(Name, static_cast<std::uint32_t>(NameHash(Name)));
        }
    }
    void RegisterHashed(std::string_view Name, std::uint32_t Hash) {
        if (IsRegistering) {
            Registered.push_back(Name);
            RegisteredHashes.push_back(Hash);
        }
    }

    TTree& Tree;
    TObjectList& Lines;
    int Begin;
    int End;
    bool IsRegistering = false;
    TTreeNode NextNode = 0;
    std::array<bool, CategoryCount> IsMade = {};
    TElement Element;
    // The plan pictures of the element being walked, listed when it ends.
    std::vector<int> PlanPictures;
};

// REPORT and TABLE headers by the record name they name, each name's headers of
// each kind in list order, and from them what every record lists. The names are
// cut by their hashes into parts, each made by one thread, which then fills in
// the listings of the records whose names fall into it: no part reads another's.
class THeaderIndex {
public:
    void Build(std::span<TWalkPiece> Pieces, int PartCount) {
        Parts.clear();
        Parts.resize(static_cast<std::size_t>(PartCount));
        RunPieces(PartCount, [&](int Part) {
            TPart& Made = Parts[static_cast<std::size_t>(Part)];
            Made.Build(Pieces, static_cast<std::size_t>(Part));
            Made.List(Pieces, static_cast<std::size_t>(Part));
        });
    }

private:
    // The names of one part, found through a small table of open addressing with
    // each name's hash beside its number, and their headers side by side in one
    // array, each name's and kind's in a run.
    class TPart {
    public:
        void Build(std::span<const TWalkPiece> Pieces, std::size_t Part) {
            std::size_t Count = 0;
            for (const TWalkPiece& Piece : Pieces) {
                Count += Piece.PartHeaders[Part].size();
            }
            // At most half full, so that a probe is short.
            Slots.assign(std::bit_ceil(std::max<std::size_t>(64, 2 * Count)), TSlot());
            Names.reserve(Count);
            Starts.reserve(2 * Count + 1);
            std::vector<std::int32_t> Numbers;
            Numbers.reserve(Count);
            for (const TWalkPiece& Piece : Pieces) {
                for (const THeader& Header : Piece.PartHeaders[Part]) {
                    const std::string_view Name = Header.Name();
                    TSlot& Slot = Slots[Find(Name, Header.Hash)];
                    if (Slot.Number < 0) {
                        Slot = {static_cast<std::int32_t>(Names.size()), Header.Hash};
                        Names.push_back(Name);
                        Starts.insert(Starts.end(), {0, 0});
                    }
                    Numbers.push_back(Slot.Number);
                    ++Starts[RunOf(Slot.Number, Header.Kind)];
                }
            }
            // Each name's and kind's count becomes where its run starts.
            int Start = 0;
            for (int& Size : Starts) {
                Start += std::exchange(Size, Start);
            }
            Starts.push_back(Start);
            std::vector<int> Filled(Starts.begin(), Starts.end() - 1);
            HeaderLines.resize(Count);
            std::size_t Next = 0;
            for (const TWalkPiece& Piece : Pieces) {
                for (const THeader& Header : Piece.PartHeaders[Part]) {
                    const std::size_t Run = RunOf(Numbers[Next++], Header.Kind);
                    HeaderLines[static_cast<std::size_t>(Filled[Run]++)] = Header.Index;
                }
            }
        }

        // Fills in the listings of the records whose names fall into the part,
        // from the last record to the first, so that each knows where the next
        // record of its name starts.
        void List(std::span<TWalkPiece> Pieces, std::size_t Part) const {
            if (Names.empty()) {
                return;
            }
            std::vector<int> NextRecordHeaders(Names.size(), INT_MAX);
            for (std::size_t Piece = Pieces.size(); Piece-- > 0;) {
                const std::vector<int>& Records = Pieces[Piece].PartRecords[Part];
                for (auto Record = Records.rbegin(); Record != Records.rend(); ++Record) {
                    const auto Place = static_cast<std::size_t>(*Record);
                    const TRecord& Listed = Pieces[Piece].Records[Place];
                    const int Number = Slots[Find(Listed.Owner, Listed.Hash)].Number;
                    if (Number < 0) {
                        continue;
                    }
                    TListing& Listing = Pieces[Piece].Listings[Place];
                    Listing.Reports = After(HeadersOf(Number, ReportHeader), Listed.Header);
                    Listing.Tables = After(HeadersOf(Number, TableHeader), Listed.Header);
                    Listing.OwnerLimit = std::exchange(
                        NextRecordHeaders[static_cast<std::size_t>(Number)], Listed.Header);
                }
            }
        }

    private:
        struct TSlot {
            std::int32_t Number = -1;
            std::uint32_t Hash = 0;
        };

        static std::size_t RunOf(int Number, THeaderKind Kind) {
            return 2 * static_cast<std::size_t>(Number) + Kind;
        }

        std::span<const int> HeadersOf(int Number, THeaderKind Kind) const {
            const std::size_t Run = RunOf(Number, Kind);
            return std::span<const int>(HeaderLines)
                .subspan(static_cast<std::size_t>(Starts[Run]),
                         static_cast<std::size_t>(Starts[Run + 1] - Starts[Run]));
        }

        // The headers after the line Header.
        static std::span<const int> After(std::span<const int> Headers, int Header) {
            return Headers.subspan(static_cast<std::size_t>(
                std::upper_bound(Headers.begin(), Headers.end(), Header) - Headers.begin()));
        }

        // The place of the slot that holds the name's number, or of the free slot
        // where it belongs.
        std::size_t Find(std::string_view Name, std::uint32_t Hash) const {
            return NameSlot(
                Slots, Name, Hash, [](const TSlot& Slot) { return Slot.Number < 0; },
                [this](const TSlot& Slot) { return Names[static_cast<std::size_t>(Slot.Number)]; });
        }

        std::vector<std::string_view> Names;
        std::vector<TSlot> Slots;
        // The run of the headers of name N and kind K starts at Starts[2N + K] in
        // HeaderLines and ends where the next run starts.
        std::vector<int> Starts;
        std::vector<int> HeaderLines;
    };

    std::vector<TPart> Parts;
};

// One build: the walk in pieces, then the reports and tables after each record, in
// pieces of records. The nodes, their handles and order, and the owners are those
// of one walk from every record to the end of the list, at a cost linear in the
// lines.
class TTreeBuild {
public:
    TTreeBuild(TTree& Tree, TObjectList& Lines, TFieldType* DestTypes, int Pieces)
        : Tree(Tree), Lines(Lines), DestTypes(DestTypes), Pieces(Pieces) {}

    TDestinationCounts Run(std::string_view FilePath) {
        const TTreeRebuild Rebuild(Tree);
        try {
            return Build(FilePath);
        } catch (...) {
            // Nodes made in bulk hold nothing until placed: a build that stops
            // leaves no tree rather than one whose nodes cannot be read.
            Tree.Clear();
            throw;
        }
    }

private:
    TDestinationCounts Build(std::string_view FilePath) {
        const TTreeNode Root = Tree.AddRoot(RootText(FilePath), 0);
        const int Count = Lines.Count();
        // Most lines make no node and none makes more than a few; a node per line
        // and the categories is room enough for any real file.
        Tree.ReserveNodes(Count + 16);
        Walk(Root);
        // The reports and tables go into the tree and the names into the registry,
        // at the same time for a big file. The two share the lines and the pieces
        // of the walk but touch different parts of them: the registry only reads
        // each piece's names, while the reports and tables write nodes, owners and
        // the pieces' other lists.
        std::size_t Names = 0;
        for (const TWalkPiece& Piece : WalkPieces) {
            Names += Piece.Registered.size();
        }
        if (Names >= SmallestSharedRegistration) {
            RunPieces(2, [&](int Piece) {
                if (Piece == 0) {
                    AddAllReportsAndTables();
                } else {
                    RegisterAll(Names);
                }
            });
        } else {
            AddAllReportsAndTables();
            RegisterAll(Names);
        }
        Tree.Expand(Root);
        for (TTreeNode Child = Tree.FirstChild(Root); Child != NoNode;
             Child = Tree.NextSibling(Child)) {
            Tree.Expand(Child);
        }
        return Counts;
    }

    void Walk(TTreeNode Root) {
        const int Count = Lines.Count();
        // More pieces than threads, so that the threads share uneven pieces out
        // (a run of reports takes another time than a run of records).
        const int WalkPieceCount =
            Pieces > 0 ? Pieces
                       : static_cast<int>(std::clamp<std::size_t>(
                             static_cast<std::size_t>(Count) / SmallestWalkPiece, 1,
                             static_cast<std::size_t>(PiecesPerWorker * ParallelWorkers())));
        WalkPieces.reserve(static_cast<std::size_t>(WalkPieceCount));
        int Begin = 0;
        for (int Piece = 0; Piece < WalkPieceCount; ++Piece) {
            int End = Count;
            if (Piece + 1 < WalkPieceCount) {
                End = std::max(Begin, static_cast<int>(PieceStart(static_cast<std::size_t>(Count),
                                                                  Piece + 1, WalkPieceCount)));
                while (End < Count && Lines[End].Level() != 0) {
                    ++End;
                }
            }
            WalkPieces.emplace_back(Tree, Lines, Begin, End);
            Begin = End;
        }
        RunPieces(WalkPieceCount,
                  [&](int Piece) { WalkPieces[static_cast<std::size_t>(Piece)].Count(); });

        // Each piece's nodes follow the last piece's; a category comes just before
        // the first element under it, in the piece that has that element.
        TCategoryNodes CategoryNodes = {NoNode, NoNode, NoNode};
        TTreeNode Next = Root + 1;
        for (TWalkPiece& Piece : WalkPieces) {
            Piece.First = Next;
            Piece.Root = Root;
            std::vector<TCategory> Made;
            for (int Category = 0; Category < CategoryCount; ++Category) {
                if (Piece.FirstNeeds[Category] >= 0 && CategoryNodes[Category] == NoNode) {
                    Made.push_back(static_cast<TCategory>(Category));
                }
            }
            std::sort(Made.begin(), Made.end(), [&](TCategory Left, TCategory Right) {
                return Piece.FirstNeeds[Left] < Piece.FirstNeeds[Right];
            });
            for (std::size_t Before = 0; Before < Made.size(); ++Before) {
                CategoryNodes[Made[Before]] =
                    Next + Piece.FirstNeeds[Made[Before]] + static_cast<int>(Before);
                Piece.MakesCategory[Made[Before]] = true;
            }
            Next += Piece.NodeCount + static_cast<int>(Made.size());
        }
        // As many parts as threads; as many as pieces when those are given, so
        // that a test shows the parts on any machine.
        PartCount = Pieces > 0 ? Pieces : std::min(WalkPieceCount, ParallelWorkers());
        for (TWalkPiece& Piece : WalkPieces) {
            Piece.CategoryNodes = CategoryNodes;
            Piece.PartCount = PartCount;
        }
        Tree.AddNodes(Next - Tree.NodeCount());
        RunPieces(WalkPieceCount, [&](int Piece) {
            WalkPieces[static_cast<std::size_t>(Piece)].Place(DestTypes != nullptr);
        });

        // The categories under the root in the order they were made, then the
        // elements under them in list order.
        std::sort(CategoryNodes.begin(), CategoryNodes.end());
        for (const TTreeNode Category : CategoryNodes) {
            if (Category != NoNode) {
                Tree.LinkChild(Category);
            }
        }
        for (const TWalkPiece& Piece : WalkPieces) {
            for (const TTreeNode Element : Piece.Elements) {
                Tree.LinkChild(Element);
            }
        }
    }

    void RegisterAll(std::size_t Names) {
        if (DestTypes == nullptr) {
            return;
        }
        // Room for the names listed on top of those there already, unless they
        // are there already: a rebuild registers the same names again.
        const auto Present = static_cast<std::size_t>(DestTypes->EntryCount());
        DestTypes->Reserve(Present >= Names ? Present : Present + Names);
        for (const TWalkPiece& Piece : WalkPieces) {
            DestTypes->SetHashedStates(Piece.Registered, Piece.RegisteredHashes, ftPresent);
        }
    }

    // Lists every report or table after the record that names it: first what each
    // record lists (see THeaderIndex), then where its nodes go, then the nodes, a
    // piece of records at a time (a record's nodes hang under the record alone).
    void AddAllReportsAndTables() {
        const int PieceCount = static_cast<int>(WalkPieces.size());
        Headers.Build(WalkPieces, PartCount);
        for (TWalkPiece& Piece : WalkPieces) {
            std::vector<std::vector<THeader>>().swap(Piece.PartHeaders);
            std::vector<std::vector<int>>().swap(Piece.PartRecords);
        }
        std::size_t Next = static_cast<std::size_t>(Tree.NodeCount());
        for (TWalkPiece& Piece : WalkPieces) {
            for (TListing& Listing : Piece.Listings) {
                Listing.First = static_cast<TTreeNode>(Next);
                Next += NodesFor(Listing.Reports) + NodesFor(Listing.Tables);
                if (DestTypes != nullptr) {
                    Counts.ReportCount += static_cast<int>(Listing.Reports.size());
                    Counts.TableCount += static_cast<int>(Listing.Tables.size());
                }
            }
        }
        // Many records of one name, each listing the same many headers, could ask
        // for more nodes than a handle can tell apart (and the handles above are
        // then never used).
        if (Next > static_cast<std::size_t>(INT_MAX)) {
            throw std::length_error("A tree of more than 2147483647 nodes");
        }
        Tree.AddNodes(static_cast<int>(Next) - Tree.NodeCount());
        RunPieces(PieceCount, [&](int Piece) {
            const TWalkPiece& Walked = WalkPieces[static_cast<std::size_t>(Piece)];
            for (std::size_t Record = 0; Record < Walked.Records.size(); ++Record) {
                const TListing& Listing = Walked.Listings[Record];
                TTreeNode Node = Listing.First;
                PlaceHeaders(Walked.Records[Record], Listing, Listing.Reports, NodeTexts::Reports,
                             Node);
                PlaceHeaders(Walked.Records[Record], Listing, Listing.Tables, NodeTexts::Tables,
                             Node);
            }
        });
    }

    // A category node and a node for each header, or none.
    static std::size_t NodesFor(std::span<const int> Headers) {
        return Headers.empty() ? 0 : 1 + Headers.size();
    }

    void PlaceHeaders(const TRecord& Record, const TListing& Listing,
                      std::span<const int> HeaderLines, std::string_view CategoryText,
                      TTreeNode& Node) {
        if (HeaderLines.empty()) {
            return;
        }
        const TTreeNode Category = Node++;
        Tree.PlaceNode(Category, Record.Node, CategoryText, 0);
        Tree.LinkChild(Category);
        for (const int Header : HeaderLines) {
            TGedLine& Line = Lines[Header];
            if (Header < Listing.OwnerLimit) {
                Line.SetOwner(Record.Owner);
            }
            Tree.PlaceNode(Node, Category, Line.XRef(), Header);
            Tree.LinkChild(Node++);
        }
    }

    TTree& Tree;
    TObjectList& Lines;
    TFieldType* DestTypes;
    int Pieces;
    // How many parts the index of headers is cut into.
    int PartCount = 1;
    TDestinationCounts Counts;
    std::vector<TWalkPiece> WalkPieces;
    THeaderIndex Headers;
};

} // namespace

std::string CountLabel(int Count) {
    return std::to_string(Count) + "/" + std::to_string(ItemLimit);
}

void BuildTree(TTree& Tree, std::string_view FilePath, TObjectList& Lines, int Pieces) {
    TTreeBuild(Tree, Lines, nullptr, Pieces).Run(FilePath);
}

TDestinationCounts BuildTree(TTree& Tree, std::string_view FilePath, TObjectList& Lines,
                             TFieldType& DestTypes, int Pieces) {
    return TTreeBuild(Tree, Lines, &DestTypes, Pieces).Run(FilePath);
}

} // namespace Orvinder
