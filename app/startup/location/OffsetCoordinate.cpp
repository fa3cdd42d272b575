/*
 * Moves a position in degrees by an offset built from polynomial and sine terms of its distance
 * from the point (105, 35). The input is first cut to whole units of 1/3686400 of a degree.
 * Positions outside a fixed longitude and latitude box get no result. The helpers in the unnamed
 * namespace supply the sine and a stepped term, and the public function is the only entry point.
 */
#include "app/startup/location/OffsetCoordinate.h"

#include <cmath>
#include <cstdint>

namespace app {

namespace {

constexpr double unitsPerDegree = 3686400.0;

// The sine by its Taylor series to the eleventh power, after reducing the angle to [0, pi].
double seriesSine(double v)
{
    double a = std::fabs(v);
    double sign = v < 0 ? -1.0 : 1.0;
    // Reduces the magnitude modulo 2π, and above π uses sin(a) = −sin(a − π). For example, v = −4
    // gives a = 4, then a ≈ 0.858 with sign +1, which yields about 0.757, the value of sin(−4).
    a -= std::floor(a / 6.28318530717959) * 6.28318530717959;
    if (a > 3.141592653589793) {
        a -= 3.141592653589793;
        sign = -sign;
    }
    double const a2 = a * a;
    double const a3 = a2 * a;
    double const a5 = a3 * a2;
    double const a7 = a5 * a2;
    double const a9 = a7 * a2;
    double const a11 = a9 * a2;
    double const s = a - 0.166666666666667 * a3 + 0.00833333333333333 * a5 - 0.000198412698412698 * a7
        + 2.75573192239859e-6 * a9 - 2.50521083854417e-8 * a11;
    return sign * s;
}

// The offset's pseudo-random term: each draw steps the seed.
double randomYj(double& seed)
{
    // With seed 0 the first draw is 0.5, because 453806245 is odd and its remainder over 2,
    // halved, is 0.5. The second draw is 0.75. For a non-negative seed each result lies in [0, 1).
    seed = 314159269.0 * seed + 453806245.0;
    seed = (seed - 2.0 * std::trunc(seed / 2.0)) / 2.0;
    return seed;
}

} // namespace

std::optional<Coordinate2D> offsetCoordinate(Coordinate2D position)
{
    // The cast truncates toward zero, so 116.4 becomes 429096960 units and x is the degree value
    // of that whole count. The box's largest longitude stays well inside int32.
    auto const l = static_cast<std::int32_t>(position.longitude * unitsPerDegree);
    auto const b = static_cast<std::int32_t>(position.latitude * unitsPerDegree);
    double const x = l / unitsPerDegree;
    double const y = b / unitsPerDegree;
    double const height = 0;
    double const time = 0;
    // height and time are fixed at 0, so the height check never fails and the later height and
    // time terms add nothing.
    if (height > 5000 || x < 72.004 || x > 137.8347 || y < 0.8293 || y > 55.8271)
        return std::nullopt;

    double const a = x - 105.0;
    double const c = y - 35.0;
    // The fourth root of a², that is, the square root of |a|.
    double const root = std::sqrt(std::sqrt(a * a));
    double const waves = 0.6667 * (20.0 * seriesSine(18.849555921538762 * a) + 20.0 * seriesSine(6.283185307179588 * a));
    double dx = 300.0 + a + 2.0 * c + 0.1 * a * a + 0.1 * a * c + 0.1 * root + waves
        + 0.6667 * (20.0 * seriesSine(3.141592653589794 * a) + 40.0 * seriesSine(1.047197551196598 * a))
        + 0.6667 * (150.0 * seriesSine(0.2617993877991495 * a) + 300.0 * seriesSine(0.1047197551196598 * a));
    double dy = -100.0 + 2.0 * a + 3.0 * c + 0.2 * c * c + 0.1 * a * c + 0.2 * root + waves
        + 0.6667 * (20.0 * seriesSine(3.141592653589794 * c) + 40.0 * seriesSine(1.047197551196598 * c))
        + 0.6667 * (160.0 * seriesSine(0.2617993877991495 * c) + 320.0 * seriesSine(0.1047197551196598 * c));

    // The seed starts at 0 on every call, so the two draws always add 0.5 to dx and 0.75 to dy.
    double seed = 0;
    double const timeTerm = seriesSine(time * 0.0174532925199433);
    dx += height * 0.001 + timeTerm + randomYj(seed);
    dy += height * 0.001 + timeTerm + randomYj(seed);

    // Converts degrees to radians. q and n follow from the sine of the latitude and scale both
    // offsets.
    double const p = y * 0.0174532925199433;
    double const sine = seriesSine(p);
    double const q = 1.0 - 0.00669342 * sine * sine;
    double const n = std::sqrt(q);
    // Because cos(p) is in the divisor, the same dx gives a larger longitude shift at higher
    // latitudes.
    double const deltaX = dx * 180.0 / ((6378245.0 / n) * std::cos(p) * 3.1415926);
    double const deltaY = dy * 180.0 / ((6335552.7273521 / (n * q)) * 3.1415926);
    return Coordinate2D { y + deltaY, x + deltaX };
}

} // namespace app
