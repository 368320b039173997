/*
 * Keeps the lines of one bill and two running totals, split by whether a line's vatMark is "N".
 * add() lets check() decide first, then prices the line and adds its amount through count(). Each
 * line carries the prices of all four levels, so reprice() can rebuild amounts and totals without
 * the product.
 */
#include "pos/Bill.h"

namespace qv {

std::optional<int> priceLevelIndex(const QString& letter)
{
    if (letter.size() != 1)
        return std::nullopt;
    const char16_t c = letter.at(0).unicode();
    if (c < u'A' || c > u'D')
        return std::nullopt;
    // "C" gives 2, the third entry of a price array.
    return int(c - u'A');
}

QString BillLine::priceText() const
{
    if (!price)
        return QString();
    return pricePlain ? plainNumber(price->satang()) : price->toText();
}

Bill::AddResult Bill::check(const BillProduct& product, Quantity quantity, const QString& level) const
{
    // Level A is tested whatever the level asked for: with A at 0 the product is refused even if B
    // has a price.
    if (product.prices[0].isZero())
        return AddResult::NoBasePrice;
    const auto index = priceLevelIndex(level);
    if (!index)
        return AddResult::NoLevel;
    if (!lineAmount(product.prices[size_t(*index)], quantity))
        return AddResult::AmountTooLarge;
    return AddResult::Added;
}

Bill::AddResult Bill::add(const BillProduct& product, Quantity quantity, const QString& level)
{
    const AddResult result = check(product, quantity, level);
    if (result != AddResult::Added)
        return result;
    // Both optionals are known to hold a value here, because check() has just computed them from
    // the same arguments.
    const Money price = product.prices[size_t(*priceLevelIndex(level))];
    const auto amount = lineAmount(price, quantity);

    BillLine line;
    line.number = nextNumber();
    line.quantity = quantity;
    line.code = product.code;
    line.name = product.name;
    line.unit = product.unit;
    line.price = price;
    line.amount = *amount;
    line.cost = product.cost;
    line.binLocation = product.binLocation;
    line.noStock = product.noStock;
    line.levelPrices = product.prices;
    // The line must be counted before it is moved into lines_.
    count(line);
    lastLineAmount_ = line.amount;
    lines_.push_back(std::move(line));
    return AddResult::Added;
}

void Bill::reprice(const QString& level)
{
    const auto index = priceLevelIndex(level);
    vatGoods_ = Money();
    noVatGoods_ = Money();
    for (BillLine& line : lines_) {
        line.pricePlain = true;
        std::optional<Money> amount;
        if (index) {
            line.price = line.levelPrices[size_t(*index)];
            amount = lineAmount(*line.price, line.quantity);
        }
        // An unknown level and an amount that does not fit end alike: no price and amount 0.
        if (!amount)
            line.price.reset();
        line.amount = amount.value_or(Money());
        count(line);
    }
}

void Bill::clear()
{
    lines_.clear();
    vatGoods_ = Money();
    noVatGoods_ = Money();
    lastLineAmount_ = Money();
}

void Bill::count(const BillLine& line)
{
    if (line.vatMark == QLatin1String("N"))
        noVatGoods_ += line.amount;
    else
        vatGoods_ += line.amount;
}

} // namespace qv
