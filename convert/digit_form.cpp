// The plain number text rounds at the 16th significant digit, so the digits it
// is given must be those of the exact value, not of the value scaled by a
// rounded power of ten. A value significand * 2^e is exactly the integer
// significand * 2^e when e >= 0, and the integer significand * 5^-e with the
// point -e places from its right end when e < 0; that integer is built in
// base-10^9 limbs, whose decimal text is then read off directly. Integers
// below 2^64, the common case, skip the limbs.
#include "convert/digit_form.h"

#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "convert/power_of_ten.h"

namespace {
// A big number in base 10^9, least significant limb first.
using DecimalLimbs = std::vector<std::uint32_t>;
constexpr std::uint32_t limbBase = 1000000000;
constexpr int limbDigits = 9;

// The largest power of two in 32 bits whose product with a limb, plus the
// carry, fits in 64 bits; powers of five step by fiveToTheStep (power_of_ten.h).
constexpr int twoStepBits = 31;

// Position 18 is the first digit past the digit form; rounding looks at it and
// the rest: above half, or exactly half with an odd 18th digit, rounds up.
constexpr std::size_t formDigits = 18;

void multiplyLimbs(DecimalLimbs& limbs, std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs) {
        std::uint64_t product = std::uint64_t{limb} * factor + carry;
        limb = static_cast<std::uint32_t>(product % limbBase);
        carry = product / limbBase;
    }
    for (; carry != 0; carry /= limbBase)
        limbs.push_back(static_cast<std::uint32_t>(carry % limbBase));
}

void multiplyByPowerOfTwo(DecimalLimbs& limbs, int power) {
    for (; power >= twoStepBits; power -= twoStepBits)
        multiplyLimbs(limbs, std::uint32_t{1} << twoStepBits);
    if (power > 0)
        multiplyLimbs(limbs, std::uint32_t{1} << power);
}

void multiplyByPowerOfFive(DecimalLimbs& limbs, int power) {
    for (; power >= fiveStepPower; power -= fiveStepPower)
        multiplyLimbs(limbs, fiveToTheStep);
    multiplyLimbs(limbs, smallPowerOfFive(power));
}

DecimalLimbs limbsOf(std::uint64_t number) {
    DecimalLimbs limbs;
    for (; number != 0; number /= limbBase)
        limbs.push_back(static_cast<std::uint32_t>(number % limbBase));
    return limbs;
}

// The decimal text of a non-zero number, without leading zeros.
std::string decimalText(const DecimalLimbs& limbs) {
    std::string text(limbs.size() * limbDigits, '0');
    char* end = std::to_chars(text.data(), text.data() + limbDigits, limbs.back()).ptr;
    for (std::size_t i = limbs.size() - 1; i-- > 0; end += limbDigits) {
        std::uint32_t limb = limbs[i];
        for (int place = limbDigits; place-- > 0; limb /= 10)
            end[place] = static_cast<char>('0' + limb % 10);
    }
    text.resize(static_cast<std::size_t>(end - text.data()));
    return text;
}

bool roundsUp(std::string_view beyond, bool lastKeptIsOdd) {
    if (beyond[0] != '5')
        return beyond[0] > '5';
    bool aboveHalf = beyond.find_first_not_of('0', 1) != std::string_view::npos;
    return aboveHalf || lastKeptIsOdd;
}

// The digit form of 0.<decimal> * 10^position, decimal starting with a non-zero digit.
DigitForm roundToDigitForm(std::string_view decimal, int position) {
    std::uint64_t digits = 0;
    for (std::size_t i = 0; i < formDigits; ++i)
        digits = digits * 10 + (i < decimal.size() ? static_cast<unsigned>(decimal[i] - '0') : 0);
    if (decimal.size() > formDigits && roundsUp(decimal.substr(formDigits), digits % 2 != 0)) {
        if (++digits == digitFormLimit) {
            digits = digitFormLow;
            ++position;
        }
    }
    return DigitForm{digits, position};
}

DigitForm integerDigitForm(std::uint64_t number) {
    char text[20];
    char* end = std::to_chars(text, text + sizeof text, number).ptr;
    std::string_view decimal(text, static_cast<std::size_t>(end - text));
    return roundToDigitForm(decimal, static_cast<int>(decimal.size()));
}
}  // namespace

DigitForm digitFormOf(std::uint64_t significand, int exponent) {
    int trailingZeros = __builtin_ctzll(significand);
    significand >>= trailingZeros;
    exponent += trailingZeros;
    if (exponent >= 0 && exponent <= __builtin_clzll(significand))
        return integerDigitForm(significand << exponent);
    DecimalLimbs limbs = limbsOf(significand);
    int pointShift = 0;
    if (exponent >= 0) {
        multiplyByPowerOfTwo(limbs, exponent);
    } else {
        multiplyByPowerOfFive(limbs, -exponent);
        pointShift = -exponent;
    }
    std::string decimal = decimalText(limbs);
    return roundToDigitForm(decimal, static_cast<int>(decimal.size()) - pointShift);
}
