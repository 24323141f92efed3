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
    if (Tag == Tags::Choice) {
        return TCopyKind::Choice;
    }
    return TCopyKind::None;
}

bool IsElementKind(TCopyKind Kind) {
    return Kind == TCopyKind::Group || Kind == TCopyKind::Record || Kind == TCopyKind::Choice;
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
    case TCopyKind::Choice:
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
    case TCopyKind::Choice:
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

TItemPlace FindFittingDestItem(TDestLookup& Dest, const TGedLine& Head) {
    // The rule looks for a chart script's owner among records and charts, the
    // search among all elements: a group of the name is found by the search only.
    // For the other kinds an owner that the search finds is one the rule finds too.
    if (CopyKindOf(Head.Tag()) == TCopyKind::ChartScript &&
        Dest.FindElement(Head.Owner(), false) == NoNode) {
        return {};
    }
    return FindDestItem(Dest, Head);
}

TTreeNode FindDestElementOf(const TDestLookup& Dest, const TGedLine& Head) {
    return Dest.FindElement(Head.XRef(), true);
}

TCounterpart FindCounterpart(TDestLookup& Dest, const TGedLine& Head, TCopyKind Kind) {
    if (IsElementKind(Kind)) {
        return {true, FindDestElementOf(Dest, Head)};
    }
    const TItemPlace Place = FindFittingDestItem(Dest, Head);
    return {Place.Owner != NoNode, Place.Existing};
}

} // namespace Orvinder
