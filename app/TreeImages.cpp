// Rendering the node images from their SVG sources.
#include "TreeImages.h"

#include <QPainter>
#include <QPixmap>
#include <QString>
#include <QSvgRenderer>
#include <stdexcept>

namespace Orvinder {

namespace {

QIcon RenderIcon(const QString& ResourcePath) {
    QSvgRenderer Renderer(ResourcePath);
    if (!Renderer.isValid()) {
        throw std::runtime_error("Missing tree image " + ResourcePath.toStdString());
    }
    QIcon Icon;
    // One pixmap per device pixel ratio up to 3, so no screen gets a scaled image.
    for (const int Scale : {1, 2, 3}) {
        QPixmap Pixmap(TTreeImages::Size * Scale, TTreeImages::Size * Scale);
        Pixmap.fill(Qt::transparent);
        QPainter Painter(&Pixmap);
        Painter.setRenderHint(QPainter::Antialiasing);
        Renderer.render(&Painter);
        Painter.end();
        Icon.addPixmap(Pixmap);
    }
    return Icon;
}

} // namespace

TTreeImages::TTreeImages()
    : Images{RenderIcon(QStringLiteral(":/orvinder/images/ClosedBook.svg")),
             RenderIcon(QStringLiteral(":/orvinder/images/OpenBook.svg")),
             RenderIcon(QStringLiteral(":/orvinder/images/Page.svg"))} {}

} // namespace Orvinder
