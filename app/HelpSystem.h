// THelpSystem: what the window asks of help.
#pragma once

namespace Orvinder {

// The window shows help through this interface: the default topic for the Help
// button, a topic by help context for F1, and closing every help window at exit.
// Each window and message box keeps its help context in the Qt property named by
// HelpContextProperty, where F1 routing finds it.
class THelpSystem {
public:
    virtual ~THelpSystem() = default;
    virtual void ShowDefaultTopic() = 0;
    virtual void ShowContext(int HelpContext) = 0;
    virtual void CloseAll() = 0;
};

inline constexpr const char* HelpContextProperty = "orvinderHelpContext";

} // namespace Orvinder
