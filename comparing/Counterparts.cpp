// The kinds a copy takes, the eligibility rule and the destination counterparts of source lines.
#include "Counterparts.h"

#include "definitions/Elements.h"

namespace Orvinder {

TCopyKind CopyKindOf(std::string_view Tag) {
    if (Tag == Tags::Group) {
        return TCopyKind::Group;
    }
    if (Tag == Tags::Record) {
        return TCopyKind::Record;
    }
    if (Tag == Tags::Picture) {
        return TCopyKind::Picture;
    }
    if (Tag == Tags::PlanPicture) {
        return TCopyKind::PlanPicture;
    }
    if (IsChartScriptTag(Tag)) {
        return TCopyKind::ChartScript;
    }
    if (Tag == Tags::Report) {
        return TCopyKind::Report;
    }
    if (Tag == Tags::Table) {
        return TCopyKind::Table;
    }
    return TCopyKind::None;
}

bool IsElementKind(TCopyKind Kind) {
    return Kind == TCopyKind::Group || Kind == TCopyKind::Record;
}

bool IsPictureKind(TCopyKind Kind) {
    return Kind == TCopyKind::Picture || Kind == TCopyKind::PlanPicture ||
           Kind == TCopyKind::ChartScript;
}

std::string_view CategoryOf(TCopyKind Kind) {
    switch (Kind) {
    case TCopyKind::Picture:
    case TCopyKind::ChartScript:
        return NodeTexts::Pictures;
    case TCopyKind::PlanPicture:
        return NodeTexts::PlanPictures;
    case TCopyKind::Report:
        return NodeTexts::Reports;
    case TCopyKind::Table:
        return NodeTexts::Tables;
    case TCopyKind::None:
    case TCopyKind::Group:
    case TCopyKind::Record:
        break;
    }
    return {};
}

bool FitsDestination(const TDestLookup& Dest, const TGedLine& Line) {
    switch (CopyKindOf(Line.Tag())) {
    case TCopyKind::Group:
    case TCopyKind::Record:
        return Dest.FindElement(Line.XRef(), true) == NoNode;
    case TCopyKind::Picture:
    case TCopyKind::PlanPicture:
        return Dest.FindElement(Line.Owner(), true) != NoNode;
    case TCopyKind::ChartScript:
    case TCopyKind::Report:
    case TCopyKind::Table:
        return Dest.FindElement(Line.Owner(), false) != NoNode;
    case TCopyKind::None:
        break;
    }
    return false;
}

TItemPlace FindDestItem(TDestLookup& Dest, const TGedLine& Head) {
    const TCopyKind Kind = CopyKindOf(Head.Tag());
    const std::string_view Category = CategoryOf(Kind);
    TItemPlace Place;
    Place.Owner = Dest.FindElement(Head.Owner(), Category == NodeTexts::Pictures);
    Place.Category = Dest.FindCategory(Place.Owner, Category);
    const bool MatchByTag = Kind == TCopyKind::ChartScript;
    Place.Existing =
        Dest.FindItem(Place.Category, MatchByTag ? Head.Tag() : Head.XRef(), MatchByTag);
    return Place;
}

TTreeNode FindDestElementOf(const TDestLookup& Dest, const TGedLine& Head) {
    return Dest.FindElement(Head.XRef(), true);
}

bool CopyTakes(const TGedLine& Line, TCopyKind Kind) {
    return IsPictureKind(Kind) ? Line.Tag() == Tags::Continuation : Line.Level() != 0;
}

bool ReplaceRemoves(const TGedLine& Line, TCopyKind Kind) {
    return Line.Level() != 0 && (!IsPictureKind(Kind) || Line.Tag() == Tags::Continuation);
}

} // namespace Orvinder
