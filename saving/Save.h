// Saving the destination: back-up, the definition file, and the data files of new record types.
#pragma once

#include "copying/CopySession.h"
#include "saving/FileSystem.h"
#include "trees/TreeBuilder.h"

#include <string>
#include <string_view>

namespace Orvinder {

// "Save Changes": writes DestLines to DestFile (making the back-up on the first
// save after a destination was chosen), then creates the data files of every
// record type copied since the last save. Throws TInputOutputError when a file
// cannot be written.
void SaveButClick(TCopySession& Session, TFileSystem& Files);

// Creates Name's ".ind", ".dat" and ".spc" files in the destination's folder.
void CreateRecordTypeFiles(TCopySession& Session, TFileSystem& Files, const std::string& Name);

// Whether Name can be used as a file name in the destination's folder as it stands.
bool IsPlainFileName(std::string_view Name, TPathStyle Style = HostPathStyle);

} // namespace Orvinder
