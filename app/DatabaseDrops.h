// TDatabaseDrops: a file or folder dropped from a file manager on either tree, and which side.
#pragma once

#include <QObject>
#include <optional>
#include <string>

class QMimeData;
class QWidget;

namespace Orvinder {

// An event filter on the viewports of the two trees. A drag of one local file or
// folder is accepted; its drop says with Dropped which tree it fell on and the path
// dropped, database or not. A drag of anything else (many files, a web address, text)
// is refused and says nothing. The views' own dragging stays off; whether the path
// is a database, and what a drop chooses, is the window's business.
class TDatabaseDrops final : public QObject {
    Q_OBJECT
public:
    TDatabaseDrops(QWidget& SourceViewport, QWidget& DestViewport, QObject* Parent);

    // The one local file or folder in Data, or none.
    static std::optional<std::string> DroppedPath(const QMimeData* Data);

signals:
    void Dropped(bool OnSource, const std::string& Path);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QWidget& SourceViewport;
    QWidget& DestViewport;
};

} // namespace Orvinder
