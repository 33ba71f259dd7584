#pragma once

#include "JsonUtil.h"

namespace zorvan::demo {

// Prices in roubles: 99 / 198 / 297 a month for 1 / 2 / 3 devices, 69 more for the 4th and the 5th;
// longer plans cost the monthly price times the months.
class Pricing {
public:
    static constexpr int kMaxDevices = 5;

    static bool isPlanLength(int months) { return months == 1 || months == 3 || months == 12; }
    static int monthly(int devices);
    static int price(int months, int devices) { return monthly(devices) * months; }
    // {"1": {"1": 99, ...}, "3": {...}, "12": {...}}
    static Json devicePrices();
    // Extra payment for raising the limit for the rest of the paid period (at least 1 rouble).
    static int upgradeAmount(int fromDevices, int toDevices, qint64 secondsLeft);
};

} // namespace zorvan::demo
