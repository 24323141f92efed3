// TDatabaseDrops: a database dropped from a file manager on either tree, and which side it chose.
#pragma once

#include <QObject>
#include <optional>
#include <string>

class QMimeData;
class QWidget;

namespace Orvinder {

// An event filter on the viewports of the two trees. A drag of one local folder that
// holds a database, or of its "control.ged" (in any case), is accepted; its drop says
// with Dropped which tree it fell on and the definition file it names. Anything else is
// refused and says nothing. The views' own dragging stays off; what a drop chooses is
// the window's business.
class TDatabaseDrops final : public QObject {
    Q_OBJECT
public:
    TDatabaseDrops(QWidget& SourceViewport, QWidget& DestViewport, QObject* Parent);

    // The definition file of the database in Data, or none.
    static std::optional<std::string> DroppedDatabase(const QMimeData* Data);

signals:
    void Dropped(bool OnSource, const std::string& FileName);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QWidget& SourceViewport;
    QWidget& DestViewport;
};

} // namespace Orvinder
