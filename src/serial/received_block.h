#pragma once

#include <cstdint>
#include <string>

namespace rovan {

// One received block: the bytes read in one go and the driver's receive-error bits
// (comm::CE_*) as they stood when the block was made.
class ReceivedBlock {
public:
    ReceivedBlock(std::string data, uint32_t error) : FData(std::move(data)), FError(error) {}

    int32_t Size() const { return static_cast<int32_t>(FData.size()); }
    uint32_t Error() const { return FError; }
    // Every byte, zero bytes included.
    const std::string& AsString() const { return FData; }
    std::string TakeData() { return std::move(FData); }

private:
    std::string FData;
    uint32_t FError = 0;
};

} // namespace rovan
