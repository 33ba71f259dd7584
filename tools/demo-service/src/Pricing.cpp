/*
 * Computes rouble prices from the device count, the plan length and the time left in a paid
 * period.
 */
#include "Pricing.h"

#include <algorithm>
#include <cmath>

namespace zorvan::demo {

// Counts outside 1..kMaxDevices are clamped first; e.g. 5 devices give 297 + 69 * 2 = 435.
int Pricing::monthly(int devices) {
    devices = std::clamp(devices, 1, kMaxDevices);
    return devices <= 3 ? 99 * devices : 297 + 69 * (devices - 3);
}

Json Pricing::devicePrices() {
    Json out = Json::object();
    for (int months : {1, 3, 12}) {
        Json row = Json::object();
        for (int devices = 1; devices <= kMaxDevices; ++devices)
            row[std::to_string(devices)] = price(months, devices);
        out[std::to_string(months)] = std::move(row);
    }
    return out;
}

// Charges the monthly difference for the fraction of 30-day months left, rounded up. For example,
// going from 2 to 4 devices with 15 days left costs (366 - 198) * 0.5 = 84. Negative time counts
// as zero, which gives the 1-rouble minimum.
int Pricing::upgradeAmount(int fromDevices, int toDevices, qint64 secondsLeft) {
    const double perMonth = monthly(toDevices) - monthly(fromDevices);
    const double months = double(std::max<qint64>(secondsLeft, 0)) / (30.0 * 86400.0);
    return std::max(1, int(std::ceil(perMonth * months)));
}

} // namespace zorvan::demo
