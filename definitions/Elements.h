// The vocabulary of definition files: tags, node texts, names and the record a header names.
#pragma once

#include "ObjectList.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Orvinder {

// The definition file's name in a database's folder.
inline constexpr std::string_view DefinitionFileName = "control.ged";

// Tags, compared exactly (upper case as written here).
namespace Tags {
inline constexpr std::string_view Group = "GROUP";
inline constexpr std::string_view Record = "RECORD";
inline constexpr std::string_view Choice = "CHOICE";
inline constexpr std::string_view Report = "REPORT";
inline constexpr std::string_view Table = "TABLE";
inline constexpr std::string_view AncestorChart = "ACHART";
inline constexpr std::string_view DescendantChart = "DCHART";
inline constexpr std::string_view TreeChart = "TREE";
inline constexpr std::string_view Picture = "PICTURE";
inline constexpr std::string_view PlanPicture = "PLANPIC";
inline constexpr std::string_view Brief = "BRIEF";
inline constexpr std::string_view Normal = "NORMAL";
inline constexpr std::string_view Detailed = "DETAILED";
inline constexpr std::string_view Field = "FIELD";
inline constexpr std::string_view EditPanel = "EDITPANEL";
inline constexpr std::string_view Continuation = "CONT";
} // namespace Tags

// Texts of category and chart nodes, compared exactly.
namespace NodeTexts {
inline constexpr std::string_view Groups = "Groups";
inline constexpr std::string_view Records = "Records";
inline constexpr std::string_view Charts = "Charts";
inline constexpr std::string_view AncestorChart = "Ancestor Chart";
inline constexpr std::string_view DescendantChart = "Descendant Chart";
inline constexpr std::string_view Trees = "Trees";
inline constexpr std::string_view Pictures = "Pictures";
inline constexpr std::string_view PlanPictures = "Plan Pictures";
inline constexpr std::string_view Reports = "Reports";
inline constexpr std::string_view Tables = "Tables";
} // namespace NodeTexts

// The built-in field types, present in every registry.
namespace BuiltInTypes {
inline constexpr std::string_view Date = "date";
inline constexpr std::string_view Text = "text";
inline constexpr std::string_view LongText = "longtext";
} // namespace BuiltInTypes

// Equal when of the same length and equal after folding a to z to A to Z; no
// other byte is folded and no locale is used.
bool SameName(std::string_view Left, std::string_view Right);

// A hash of Name that names equal by SameName share, for lookups without a copy.
std::size_t NameHash(std::string_view Name);

// BRIEF, NORMAL or DETAILED.
bool IsChartScriptTag(std::string_view Tag);

// The chart node text of an ACHART, DCHART or TREE tag; empty for any other tag.
std::string_view ChartNodeText(std::string_view Tag);

// The record name a REPORT or TABLE header at Header belongs to: the value of the
// line after it; none when the header is the last line.
std::optional<std::string_view> RecordOfReportOrTable(const TObjectList& Lines, int Header);

} // namespace Orvinder
