// Stand-ins for the window's services, and helpers for modal windows in Qt tests.
#pragma once

#include "ChooseDBase.h"
#include "ErrorReport.h"
#include "HelpSystem.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Orvinder::Testing {

// Records the text of every error report instead of showing a box.
class TRecordedErrors final : public TErrorReport {
public:
    void ShowError(const std::string& Text) override { Texts.push_back(Text); }
    std::vector<std::string> Texts;
};

// Choosers that return scripted results: a file name for OK, nothing for Cancel.
class TScriptedChoosers final : public TChooserFactory {
public:
    struct TRequest {
        std::string Role;
        QWidget* Owner;
        bool operator==(const TRequest&) const = default;
    };

    void Result(std::optional<std::string> FileName) { Results.push_back(std::move(FileName)); }

    std::unique_ptr<TDatabaseChooser> CreateChooser(QWidget* Owner, const std::string& Role,
                                                    TSettings& Settings) override;

    std::vector<TRequest> Requests;
    // Choosers made and not yet released.
    int Alive = 0;
    bool AllResultsUsed() const { return Results.empty(); }

private:
    class TChooser;
    std::deque<std::optional<std::string>> Results;
};

// Counts what the window asks of help.
class TRecordingHelp final : public THelpSystem {
public:
    void ShowDefaultTopic() override { ++DefaultTopics; }
    void ShowContext(int HelpContext) override { Contexts.push_back(HelpContext); }
    void CloseAll() override { ++CloseAlls; }
    int DefaultTopics = 0;
    int CloseAlls = 0;
    std::vector<int> Contexts;
};

// Runs Action on the next modal window that opens (a message box or a dialog),
// from inside its own event loop; fails the test when none opens within a second.
void WhenModalOpens(std::function<void(QWidget& Modal)> Action);

// The widgets named in Names in the order of Window's focus chain, from the first of them.
QStringList TabOrder(QWidget& Window, const QStringList& Names);

QString ToQ(const std::string& Text);
std::string FromQ(const QString& Text);

} // namespace Orvinder::Testing
