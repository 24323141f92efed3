// The category that a copy reveals, and the message of an owner that is missing.
#include "copying/DestCategory.h"
#include "support/GedBuilder.h"
#include "support/HostFiles.h"
#include "support/ScriptedDialogs.h"
#include "support/TreeText.h"
#include "trees/FieldType.h"
#include "trees/TreeBuilder.h"

#include <gtest/gtest.h>
#include <vector>

namespace Orvinder {
namespace {

using Testing::NodeAt;

class DestCategory : public testing::Test {
protected:
    void SetUp() override { BuildTree(Tree, Testing::HostPath("/d/control.ged"), List, Types); }

    TObjectList List =
        Testing::Lines({"0 @Shared@ GROUP", "1 @Pic@ PICTURE", "0 @OnlyGroup@ GROUP",
                        "0 @Person@ RECORD", "1 @Ph@ PICTURE", "0 @SHARED@ RECORD", "0 DCHART"});
    TTree Tree;
    TFieldType Types;
    Testing::TScriptedDialogs Dialogs;
};

TEST_F(DestCategory, ComparesTheCategoryExactly) {
    EXPECT_EQ(FindDestCategory(TDestLookup(Tree), "PERSON", "Pictures", true, Dialogs),
              NodeAt(Tree, "Records/Person/Pictures"));
    EXPECT_EQ(FindDestCategory(TDestLookup(Tree), "Person", "pictures", true, Dialogs), NoNode);
    EXPECT_EQ(FindDestCategory(TDestLookup(Tree), "Person", "Reports", false, Dialogs), NoNode);
    EXPECT_TRUE(Dialogs.Shown().empty());
}

TEST_F(DestCategory, OfAMissingElementShowsTheErrorOnce) {
    EXPECT_EQ(FindDestCategory(TDestLookup(Tree), "Nobody", "Pictures", true, Dialogs), NoNode);
    EXPECT_EQ(FindDestCategory(TDestLookup(Tree), "OnlyGroup", "Pictures", false, Dialogs), NoNode);
    const Testing::TShownMessage Error{"Internal Error - no such record-type", TMessageType::Error,
                                       TButtons::Ok, 120};
    EXPECT_EQ(Dialogs.Shown(), (std::vector<Testing::TShownMessage>{Error, Error}));
}

} // namespace
} // namespace Orvinder
