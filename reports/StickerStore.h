#pragma once

#include "core/report/Barcode.h"
#include "core/report/ReportRequest.h"

#include <QString>
#include <QVector>
#include <functional>
#include <optional>

namespace qv {

class Db;
struct AppState;

// The barcode stickers' data: the product look-up of the code box, the
// checks of a new line, and the print that fills the shared table `barcode`
// with one row per sticker and runs "_BarCode.Rpt" over it.
class StickerStore {
public:
    explicit StickerStore(Db& db) : db_(db) {}

    struct Product {
        QString name;
        QString unit;
        double price = 0; // the stored selling price
    };
    // The product whose Code is `code` (bound); nothing when there is none.
    std::optional<Product> product(const QString& code);

    // One line of the sticker list as the grid holds it: the code as typed,
    // the name, the price as plain number text and the count as typed.
    struct Line {
        QString code;
        QString name;
        QString price;
        QString count;
    };

    // The largest number of stickers one line may ask for.
    static constexpr int kMaxCount = 32767;
    // A line's count: the typed number taken to the nearest whole number,
    // halves to the even neighbour (2.5 gives 2, 0.4 gives 0).
    static double roundedCount(const QString& typed);
    // What the bars of the sticker template in `programFolder` make of
    // `code`: drawn, or why the sticker prints the code as text only.
    // Nothing when the template cannot be read or draws no bars (the print
    // then says what is wrong with it).
    static std::optional<report::BarcodeFit> stickerBars(const QString& code, const QString& programFolder);

    using Runner = std::function<void(const report::ReportRequest&)>;
    // Empties `barcode` and fills it from the whole list in list order, each
    // line's copies by one statement, in one transaction; then hands the
    // request to `run`. The table's server lock is held from the delete until
    // the engine has read the rows, so two terminals never print each
    // other's stickers. A count above kMaxCount is refused before the table
    // is touched; a failing fill leaves the table as the last print left it.
    // Throws ReportError (or DbError).
    void print(const AppState& state, const QVector<Line>& lines, const QString& programFolder, const Runner& run);

    static constexpr const char* kTable = "barcode";
    static constexpr const char* kTemplate = "_BarCode.Rpt";
    static QString reportTitle() { return QStringLiteral("พิมพ์สติ๊กเกอร์สินค้าขนาดเล็ก [1*77]"); }

private:
    Db& db_;
};

} // namespace qv
