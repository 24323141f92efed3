// TTreeImages: the three node images of both trees.
#pragma once

#include <QIcon>
#include <array>

namespace Orvinder {

// The images of tree nodes, drawn for this program as SVG and rendered at the
// sizes a 16 x 16 image needs on ordinary and high-density screens: 0 a closed
// book, 1 an open book, 2 a page. Which node shows which is TreeImageIndex's rule.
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

} // namespace Orvinder
