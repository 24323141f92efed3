// The node images and the program's icon, from the PNGs drawn at build time.
#include "TreeImages.h"

#include <QDir>
#include <QPixmap>
#include <QString>
#include <stdexcept>

namespace Orvinder {

namespace {

// One picture per device pixel ratio up to 3 ("Name.png", "Name@2x.png",
// "Name@3x.png"), so that no screen gets a scaled image.
QIcon LoadImage(const QString& Name) {
    QIcon Icon;
    for (const QString& Suffix :
         {QStringLiteral(".png"), QStringLiteral("@2x.png"), QStringLiteral("@3x.png")}) {
        const QString Path = QStringLiteral(":/orvinder/images/") + Name + Suffix;
        QPixmap Picture(Path);
        if (Picture.isNull()) {
            throw std::runtime_error("Missing tree image " + Path.toStdString());
        }
        // The icon picks among its pictures by their size in pixels, so the ratio
        // that the file's name gives is not kept.
        Picture.setDevicePixelRatio(1.0);
        Icon.addPixmap(Picture);
    }
    return Icon;
}

} // namespace

TTreeImages::TTreeImages()
    : Images{LoadImage(QStringLiteral("ClosedBook")), LoadImage(QStringLiteral("OpenBook")),
             LoadImage(QStringLiteral("Page"))} {}

QIcon ProgramIcon() {
    QIcon Icon;
    const QDir Folder(QStringLiteral(":/orvinder/images/icon"));
    for (const QString& Name : Folder.entryList(QDir::Files)) {
        Icon.addFile(Folder.filePath(Name));
    }
    return Icon;
}

} // namespace Orvinder
