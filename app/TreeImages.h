// TTreeImages: the three node images of both trees; ProgramIcon, the program's icon.
#pragma once

#include <QIcon>
#include <array>

namespace Orvinder {

// The images of tree nodes, drawn for this program as SVG and rendered by the build
// as PNGs at the sizes a 16 x 16 image needs on ordinary and high-density screens
// (1x, 2x and 3x): 0 a closed book, 1 an open book, 2 a page. Which node shows
// which is TreeImageIndex's rule. A missing picture throws std::runtime_error.
class TTreeImages {
public:
    static constexpr int ClosedBook = 0;
    static constexpr int OpenBook = 1;
    static constexpr int Page = 2;
    static constexpr int Size = 16;

    TTreeImages();

    // Throws std::out_of_range for an index other than 0, 1 or 2.
    const QIcon& Image(int Index) const { return Images.at(static_cast<std::size_t>(Index)); }

private:
    std::array<QIcon, 3> Images;
};

// The program's icon for its windows, in every size the build drew it.
QIcon ProgramIcon();

} // namespace Orvinder
