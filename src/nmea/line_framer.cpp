/*
 * Splits received bytes into numbered lines and keeps any unfinished text until the next block.
 */
#include "nmea/line_framer.h"

namespace rovan {

void LineFramer::append(std::string_view block) {
    buffer_.append(block);
}

std::optional<FramedLine> LineFramer::nextLine() {
    while (true) {
        const std::size_t lineEnd = buffer_.find('\n', consumed_);
        if (lineEnd == std::string::npos) {
            return std::nullopt;
        }
        std::string_view text(buffer_.data() + consumed_, lineEnd - consumed_);
        // consumed_ only moves forward here; text already cut stays in buffer_, so the returned
        // views remain valid until endBlock erases it.
        consumed_ = lineEnd + 1;
        ++linesSeen_;
        while (!text.empty() && text.back() == '\r') {
            text.remove_suffix(1);
        }
        if (text.size() >= kShortestLine) {
            return FramedLine{text, linesSeen_};
        }
    }
}

void LineFramer::endBlock() {
    buffer_.erase(0, consumed_);
    consumed_ = 0;
    if (buffer_.size() > kMaxBuffered) {
        // After erasing, only kKeptAfterOverflow characters remain: 5000 waiting characters are
        // cut down to the last 82.
        buffer_.erase(0, buffer_.size() - kKeptAfterOverflow);
    }
}

void LineFramer::clear() {
    buffer_.clear();
    consumed_ = 0;
}

} // namespace rovan
