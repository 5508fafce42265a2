#include "ui/face_mirror.h"

#include <cstring>

namespace rovan {

namespace {

// A plain indexed loop, which the compiler turns into vector shuffles; std::reverse_copy
// stays a pixel at a time and costs half as much again as a copy.
void reverseRow(const quint32* __restrict from, quint32* __restrict to, int width) {
    for (int x = 0; x < width; ++x)
        to[x] = from[width - 1 - x];
}

} // namespace

FaceMirror faceMirror(int stored) {
    switch (stored) {
    case 1:
        return FaceMirror::LeftRight;
    case 2:
        return FaceMirror::TopBottom;
    default:
        return FaceMirror::None;
    }
}

void mirrorImage(const QImage& source, FaceMirror mirror, QImage& target) {
    if (source.depth() != 32) {
        // Not the face's format; Qt's own flip, at the cost of a new image.
        target = source.mirrored(mirror == FaceMirror::LeftRight, mirror == FaceMirror::TopBottom);
        return;
    }
    if (target.size() != source.size() || target.format() != source.format())
        target = QImage(source.size(), source.format());
    const int width = source.width();
    const int height = source.height();
    const auto rowBytes = static_cast<std::size_t>(width) * sizeof(quint32);
    const uchar* in = source.constBits();
    uchar* out = target.bits();
    const qsizetype inStride = source.bytesPerLine();
    const qsizetype outStride = target.bytesPerLine();
    for (int y = 0; y < height; ++y) {
        const auto* from = reinterpret_cast<const quint32*>(in + y * inStride);
        const int row = mirror == FaceMirror::TopBottom ? height - 1 - y : y;
        auto* to = reinterpret_cast<quint32*>(out + row * outStride);
        if (mirror == FaceMirror::LeftRight)
            reverseRow(from, to, width);
        else
            std::memcpy(to, from, rowBytes);
    }
}

QPoint unmirroredPoint(QPoint shown, FaceMirror mirror, QSize size) {
    switch (mirror) {
    case FaceMirror::LeftRight:
        return {size.width() - 1 - shown.x(), shown.y()};
    case FaceMirror::TopBottom:
        return {shown.x(), size.height() - 1 - shown.y()};
    case FaceMirror::None:
        break;
    }
    return shown;
}

} // namespace rovan
