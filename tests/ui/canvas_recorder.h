#pragma once

#include "ui/canvas.h"

#include <vector>

namespace rovan::test {

// Keeps every drawing call of a canvas for inspection.
class CanvasRecorder : public CanvasObserver {
public:
    void drawn(const CanvasOp& op) override { ops.push_back(op); }

    std::vector<CanvasOp> ops;
};

} // namespace rovan::test
