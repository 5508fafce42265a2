#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace rovan {

// One line cut out of the received text.
struct FramedLine {
    std::string_view text; // without its line end; valid until the next append() or endBlock()
    long lineNumber = 0;   // 1-based; every LF of the input counts as one line
};

// Cuts received text into lines. A line ends at LF; every CR directly before the LF is dropped,
// so receivers that end lines with LF alone or with CR CR LF work as well as CR LF. Takes any
// bytes, NUL included, and never throws.
//
// Usage per received block: append(block), take lines with nextLine() until it gives
// nothing, then endBlock().
class LineFramer {
public:
    // Shortest line that can carry a sentence ("$GPGGA" has six characters); shorter lines
    // are removed without being handed out, so the lines behind them are not held up.
    static constexpr std::size_t kShortestLine = 5;
    // Received text without a line end is cut once more than this much of it waits after a
    // block (noise, a wrong baud rate or a device that never sends LF would otherwise grow the
    // buffer without limit)...
    static constexpr std::size_t kMaxBuffered = 4096;
    // ...to this many characters from its end, the length of the longest NMEA sentence. The
    // line they belong to is rejected when its end arrives; the lines behind it decode.
    static constexpr std::size_t kKeptAfterOverflow = 82;

    void append(std::string_view block);
    std::optional<FramedLine> nextLine();
    // Frees what was cut and bounds the unfinished rest.
    void endBlock();

    // Forgets everything received but not yet cut.
    void clear();

    long linesSeen() const { return linesSeen_; }
    std::size_t buffered() const { return buffer_.size() - consumed_; }

private:
    std::string buffer_;
    std::size_t consumed_ = 0; // cut lines stay at the front until endBlock()
    long linesSeen_ = 0;
};

} // namespace rovan
