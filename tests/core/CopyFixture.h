// A copy session on a source and a destination written by the test.
#pragma once

#include "copying/CopySession.h"
#include "support/GedBuilder.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"
#include "support/TreeText.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Orvinder::Testing {

using Strings = std::vector<std::string>;

class CopyFixture : public testing::Test {
protected:
    // Writes both databases and chooses them, source first.
    void Load(const Strings& SourceText, const Strings& DestText) {
        SourcePath = Folder.WriteFile("Source/control.ged", FileBytes(SourceText));
        DestPath = Folder.WriteFile("Dest/control.ged", FileBytes(DestText));
        Session.SourceChosen(SourcePath);
        ASSERT_TRUE(Session.MayChooseDestination());
        Session.DestinationChosen(DestPath);
        ASSERT_TRUE(Dialogs.Shown().empty());
    }

    // Selects the source node at Path ("Records/PERSON/Pictures/Photo") and clicks it.
    bool Click(const std::string& Path) {
        const TTreeNode Node = NodeAt(Session.SourceTree(), Path);
        EXPECT_NE(Node, NoNode) << "no source node " << Path;
        return Click(Node);
    }
    // The same for a node; whether "Copy >>" is enabled then.
    bool Click(TTreeNode Node) {
        Session.SourceTree().Select(Node);
        Session.SourceSelected();
        return Session.CanCopy();
    }

    // Clicks the node, checks that "Copy >>" is enabled and presses it.
    void Copy(const std::string& Path) {
        ASSERT_TRUE(Click(Path)) << "Copy >> disabled for " << Path;
        Session.Copy();
    }

    Strings Dest() const { return Dump(Session.DestLines()); }

    TTempFolder Folder;
    TScriptedDialogs Dialogs;
    TCopySession Session{Dialogs};
    std::string SourcePath;
    std::string DestPath;
};

inline TShownMessage Shown(const std::string& Text, TMessageType Type, TButtons Buttons,
                           int Context) {
    return {Text, Type, Buttons, Context};
}

} // namespace Orvinder::Testing
