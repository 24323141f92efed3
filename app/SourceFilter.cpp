// The source tree's filter: the find text and the status toggles, through one proxy.
#include "SourceFilter.h"

#include <algorithm>

namespace Orvinder {

namespace {

bool IsAscii(std::string_view Text) {
    return std::all_of(Text.begin(), Text.end(),
                       [](char Byte) { return static_cast<unsigned char>(Byte) < 0x80; });
}

// ASCII letters only, without the locale: the text is known to be ASCII.
char Lower(char Byte) {
    return Byte >= 'A' && Byte <= 'Z' ? static_cast<char>(Byte - 'A' + 'a') : Byte;
}

} // namespace

TSourceFilter::TSourceFilter(const TTree& Tree, QObject* Parent)
    : QSortFilterProxyModel(Parent), Tree(Tree) {
    setRecursiveFilteringEnabled(true);
    // The children of a node that passes are not shown for that alone: a record
    // that contains the text does not bring all its pictures along.
    setAutoAcceptChildRows(false);
}

void TSourceFilter::SetFindText(const QString& Text) {
    if (Text == Find) {
        return;
    }
    Find = Text;
    const QByteArray Utf8 = Text.toUtf8();
    AsciiFind.reset();
    if (IsAscii(std::string_view(Utf8.constData(), static_cast<std::size_t>(Utf8.size())))) {
        AsciiFind = Text.toLower().toStdString();
    }
    invalidateRowsFilter();
}

void TSourceFilter::SetShown(TCompareStatus Status, bool Show) {
    bool& Flag = Shown[static_cast<std::size_t>(Status)];
    if (Flag == Show) {
        return;
    }
    Flag = Show;
    invalidateRowsFilter();
}

void TSourceFilter::ShowEveryStatus() {
    if (!StatusesFilter()) {
        return;
    }
    Shown.fill(true);
    invalidateRowsFilter();
}

bool TSourceFilter::StatusesFilter() const {
    return std::find(Shown.begin(), Shown.end(), false) != Shown.end();
}

void TSourceFilter::StatusesChanged() {
    if (StatusesFilter()) {
        invalidateRowsFilter();
    }
}

bool TSourceFilter::Contains(std::string_view Text) const {
    if (AsciiFind && IsAscii(Text)) {
        return std::search(Text.begin(), Text.end(), AsciiFind->begin(), AsciiFind->end(),
                           [](char Stored, char Found) { return Lower(Stored) == Found; }) !=
               Text.end();
    }
    return QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()))
        .contains(Find, Qt::CaseInsensitive);
}

bool TSourceFilter::filterAcceptsRow(int SourceRow, const QModelIndex& SourceParent) const {
    // The source model is the tree's own model, whose indexes hold their nodes: the
    // row's node straight from the tree, without an index made for it.
    const TTreeNode Parent =
        SourceParent.isValid() ? static_cast<TTreeNode>(SourceParent.internalId()) : NoNode;
    if (SourceRow < 0 || SourceRow >= Tree.ChildCount(Parent)) {
        return false;
    }
    const TTreeNode Node = Tree.ChildAt(Parent, SourceRow);
    if (!Find.isEmpty() && !Contains(Tree.Text(Node))) {
        return false;
    }
    if (!StatusesFilter()) {
        return true;
    }
    const std::optional<TCompareStatus> Status = StatusOf ? StatusOf(Node) : std::nullopt;
    // No status: shown only for a node below it, which recursive filtering sees to.
    return Status && Shows(*Status);
}

} // namespace Orvinder
