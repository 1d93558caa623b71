#include "hud/CashDisplay.h"

#include "game/ProgressKeys.h"
#include "platform/core/Engine.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Text.h"

#include <cstdio>
#include <cstdlib>

namespace cs {

std::string CashDisplay::shortCash(int cash) {
    if (cash <= 10000) {
        return std::to_string(cash);
    }
    // Thousands in single precision, taken to 7 significant digits, then cut to one decimal
    // with the next digit rounding half up.
    const float thousands = static_cast<float>(cash) / 1000.0f;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6e", static_cast<double>(thousands));
    // buf is "d.dddddde+XX": seven digits and a decimal exponent.
    std::string digits;
    digits += buf[0];
    digits.append(buf + 2, 6);
    const int exponent = std::atoi(buf + 9);
    const int whole = exponent + 1; // digits before the decimal point (q > 10 here)
    while (static_cast<int>(digits.size()) < whole + 2) {
        digits += '0';
    }
    long long tenths = 0;
    for (int i = 0; i < whole + 1; ++i) {
        tenths = tenths * 10 + (digits[static_cast<size_t>(i)] - '0');
    }
    if (digits[static_cast<size_t>(whole + 1)] >= '5') {
        ++tenths;
    }
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "K";
}

void CashDisplay::refresh() {
    Text* label = cashText.get();
    const KeyValueStore* store = engine().services().store;
    if (label != nullptr) {
        label->text = shortCash(store != nullptr ? store->getInt(ProgressKeys::Cash) : 0);
    }
}

} // namespace cs
