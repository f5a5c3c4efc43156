#pragma once

#include <optional>

// The arithmetic of a price row: the price from a margin over the cost with
// VAT, the margins back from a price, and the proposed minimum. Amounts are
// with VAT except the cost; margins in percent; VAT in percent.
namespace qinv::price {

// 1 + vat / 100.
double VatFactor(double vatPercent);
// The price a markup on the cost gives: cost × (1 + margin / 100) × VAT factor.
double PriceFromMargin(double cost, double marginPercent, double vatPercent);
// The margin of a price on its net sale price: (price/V − cost) / (price/V) × 100.
// None without a cost above zero or with a price of zero, where the window
// shows a zero margin.
std::optional<double> MarginOfPrice(double cost, double price, double vatPercent);
// The margin of a minimum price, on the net regular price:
// (minimum/V − cost) / (price/V) × 100; none as for MarginOfPrice.
std::optional<double> MarginOfMinimum(double cost, double minimum, double price, double vatPercent);
// The minimum proposed for a price: price / 1.02 to two decimals, halves to
// the even digit.
double ProposedMinimum(double price);

} // namespace qinv::price
