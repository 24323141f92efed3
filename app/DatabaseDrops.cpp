// Files and folders dropped on the trees: what is accepted, and which side it was dropped on.
#include "DatabaseDrops.h"

#include "Text.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace Orvinder {

TDatabaseDrops::TDatabaseDrops(QWidget& SourceViewport, QWidget& DestViewport, QObject* Parent)
    : QObject(Parent), SourceViewport(SourceViewport), DestViewport(DestViewport) {
    for (QWidget* Viewport : {&SourceViewport, &DestViewport}) {
        Viewport->setAcceptDrops(true);
        Viewport->installEventFilter(this);
    }
}

std::optional<std::string> TDatabaseDrops::DroppedPath(const QMimeData* Data) {
    if (Data == nullptr || !Data->hasUrls() || Data->urls().size() != 1 ||
        !Data->urls().front().isLocalFile()) {
        return std::nullopt;
    }
    return PathFromQString(Data->urls().front().toLocalFile());
}

bool TDatabaseDrops::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched != &SourceViewport && Watched != &DestViewport) {
        return QObject::eventFilter(Watched, Event);
    }
    switch (Event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* Drag = static_cast<QDragMoveEvent*>(Event);
        if (DroppedPath(Drag->mimeData())) {
            Drag->acceptProposedAction();
        } else {
            Drag->ignore();
        }
        return true;
    }
    case QEvent::Drop: {
        auto* Drop = static_cast<QDropEvent*>(Event);
        if (const std::optional<std::string> Path = DroppedPath(Drop->mimeData())) {
            Drop->acceptProposedAction();
            emit Dropped(Watched == &SourceViewport, *Path);
        } else {
            Drop->ignore();
        }
        return true;
    }
    default:
        return QObject::eventFilter(Watched, Event);
    }
}

} // namespace Orvinder
