#pragma once

#include "platform/base/Object.h"

#include <string>

namespace app {

// One row of the my-envelopes list: the day the envelope was won ("yyyy-MM-dd"), its expiry line
// ("yyyy.MM.dd过期"), its amount in yuan and its state.
struct QNMyFendraItem : base::Object {
    BASE_CLASS(QNMyFendraItem)
public:
    static constexpr int useTypeUsed = 222;
    static constexpr int useTypeNotUsed = 223;
    static constexpr int useTypeInUse = 224;
    static constexpr int overdueTypeNotExpired = 333;
    static constexpr int overdueTypeExpired = 0;

    std::string startTimeString;
    std::string overdueTimeString;
    std::string scoreAdd;
    // 222 used, 223 not used, 224 in use; 0 when the reply said something else.
    int fendraUseType = 0;
    // 333 not expired, 0 expired (also when the reply said something else).
    int fendraOverdueType = 0;
};

// A price category of the envelopes. Nothing in the app makes or reads one.
struct QNFendraCategoryVo : base::Object {
    BASE_CLASS(QNFendraCategoryVo)
public:
    float price = 0;
};

} // namespace app
