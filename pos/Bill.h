#pragma once

#include "core/Money.h"
#include "core/Quantity.h"

#include <QDate>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace qv {

// The four price levels A to D; the letter must be exactly one of these.
// Gives 0 to 3, or nothing for any other text (lower case and empty included).
std::optional<int> priceLevelIndex(const QString& letter);

// What a bill line takes from the product row.
struct BillProduct {
    QString code;
    QString name;
    QString unit;
    Money cost;                    // the product's moving-average cost
    QString binLocation;
    bool noStock = false;          // NoCut 1: the product keeps no stock
    std::array<Money, 4> prices{}; // levels A to D
};

// One line of a point-of-sale bill, as the bill grid shows it.
struct BillLine {
    int number = 0;       // 1 for the first line of the bill
    Quantity quantity;
    QString code;         // the product's code, also when found by its PLU
    QString name;
    QString unit;
    // The unit price at the bill's level; nothing while the bill has no valid
    // level (the customer choice was cancelled).
    std::optional<Money> price;
    // The price is shown as a plain number ("1250") once the bill was repriced,
    // and with separators and two decimals ("1,250.00") as added.
    bool pricePlain = false;
    Money amount;         // quantity times price; 0 without a price
    QString vatMark;      // "N" marks goods without VAT; always empty here
    Money cost;
    QString binLocation;
    bool noStock = false;
    std::array<Money, 4> levelPrices{};

    QString priceText() const;
    QString amountText() const { return amount.toText(); }
};

// The bill's customer, terms and switches, as the cashier screen shows them.
struct BillHeader {
    QString terminalCode;
    QString billNumber;        // empty when the terminal has no counter
    QString customerCode;
    QString customerName;
    QString customerAddress;
    QString priceLevel;        // the customer's level letter as stored
    bool credit = false;       // payment mode CREDIT (else CASH)
    // The customer's remaining credit; nothing for the default customer,
    // whose figures are never computed.
    std::optional<Money> creditBalance;
    Money overdue;
    std::optional<int> termDays;  // credit term of the chosen customer
    std::optional<QDate> dueDate; // today plus the term
    bool retail = false;          // the customer's type marks
    bool wholesale = false;
    bool printSlip = true;        // print the slip or delivery note at closing
};

// The lines of one bill with their totals, kept exactly. Lines are held in
// the order they were entered; the screen shows them newest first.
class Bill {
public:
    enum class AddResult {
        Added,
        NoBasePrice,    // the product's level-A price is 0: it has no selling price
        NoLevel,        // the bill's level is not A to D: no price can be chosen
        AmountTooLarge, // the line amount would not fit an amount column
    };

    // Adds a line of the product at the bill's level; on refusal nothing changes.
    AddResult add(const BillProduct& product, Quantity quantity, const QString& level);
    // What add() would answer, without adding.
    AddResult check(const BillProduct& product, Quantity quantity, const QString& level) const;
    // Prices every line again at this level; with a level that is not A to D
    // every line loses its price and its amount becomes 0.
    void reprice(const QString& level);
    void clear();

    const std::vector<BillLine>& lines() const { return lines_; }
    bool isEmpty() const { return lines_.empty(); }
    // The number the next line gets.
    int nextNumber() const { return int(lines_.size()) + 1; }

    Money total() const { return vatGoods_ + noVatGoods_; }
    Money vatGoods() const { return vatGoods_; }
    Money noVatGoods() const { return noVatGoods_; }
    // The amount of the line added last (a repricing leaves it).
    Money lastLineAmount() const { return lastLineAmount_; }

private:
    void count(const BillLine& line);

    std::vector<BillLine> lines_;
    Money vatGoods_;
    Money noVatGoods_;
    Money lastLineAmount_;
};

// What the closing receives when the cashier presses Enter on the empty code
// box: the header, the lines in entry order and the totals.
struct BillSnapshot {
    BillHeader header;
    std::vector<BillLine> lines;
    Money total;
    Money vatGoods;
    Money noVatGoods;
};

} // namespace qv
