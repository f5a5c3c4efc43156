/*
 * Computes a price from a cost, a margin and VAT; works the margin back from a price or a minimum;
 * and proposes a minimum. Every amount except the cost includes VAT.
 */
#include "pricing/PriceMath.h"

#include <cfenv>
#include <cmath>

namespace qinv::price {

double VatFactor(double vatPercent)
{
    return 1 + vatPercent / 100;
}

double PriceFromMargin(double cost, double marginPercent, double vatPercent)
{
    return cost * (1 + marginPercent / 100) * VatFactor(vatPercent);
}

std::optional<double> MarginOfPrice(double cost, double price, double vatPercent)
{
    return MarginOfMinimum(cost, price, price, vatPercent);
}

std::optional<double> MarginOfMinimum(double cost, double minimum, double price, double vatPercent)
{
    if (cost <= 0 || price == 0)
        return std::nullopt;
    const double v = VatFactor(vatPercent);
    const double net = price / v;
    // With cost 50, price and minimum 113 and VAT 13: v is 1.13, net is 100, and (100 − 50) / 100
    // × 100 gives a margin of 50.
    return (minimum / v - cost) / net * 100;
}

double ProposedMinimum(double price)
{
    // nearbyint rounds halves to the even neighbour in the default mode.
    return std::nearbyint(price / 1.02 * 100) / 100;
}

} // namespace qinv::price
