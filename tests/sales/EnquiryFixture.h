#pragma once

#include "core/db/Db.h"

namespace qv::test {

// Sales, returns and bill summaries of March 2024 for the enquiry: customer
// 0010 bought S06 and had it all back, bought S10 for 1,234,569.50, had
// more C01 back than it bought, bought N01 at quantity 0, and has S00 back
// that it did not buy in the range; a product that is gone, another
// customer's lines and lines of February stay out of 0010's March.
inline void loadEnquiryFixture(Db& db)
{
    db.exec(QStringLiteral(
        "INSERT INTO sales (TDate, TDateFormat, DocNo, customerCode, productCode, Price, Qty, NetAmount) VALUES"
        " ('05/03/2024', '20240305', 'P010000001', '0010', 'S06', 40, 2, 80),"
        " ('06/03/2024', '20240306', 'P010000002', '0010', 'S10', 411523.17, 1, 411523.17),"
        " ('07/03/2024', '20240307', '*P01000003', '0010', 'S10', 411523.17, 2, 823046.33),"
        " ('08/03/2024', '20240308', 'P010000004', '0010', 'C01', 1, 1, 1),"
        " ('09/03/2024', '20240309', 'P010000005', '0010', 'N01', 50, 0, 0),"
        " ('10/03/2024', '20240310', 'P010000006', '0010', 'ZZ9', 10, 5, 50),"
        " ('10/03/2024', '20240310', 'P010000007', '0011', 'S06', 40, 7, 280),"
        " ('29/02/2024', '20240229', 'P010000008', '0010', 'S06', 40, 9, 360)"));
    db.exec(QStringLiteral(
        "INSERT INTO salesreturn (TDate, TDateFormat, DocNo, customerCode, productCode, Price, Qty, NetAmount) VALUES"
        " ('11/03/2024', '20240311', 'P010000041', '0010', 'S06', 40, 2, 80),"
        " ('11/03/2024', '20240311', 'P010000041', '0010', 'C01', 1, 3, 3),"
        " ('12/03/2024', '20240312', 'P010000042', '0010', 'S00', 110, 1, 110),"
        " ('12/03/2024', '20240312', 'P010000043', '0011', 'S06', 40, 1, 40),"
        " ('01/04/2024', '20240401', 'P010000044', '0010', 'S10', 100, 1, 100)"));
    db.exec(QStringLiteral(
        "INSERT INTO salesummary (TDate, TDateFormat, DocNo, customerCode, Amount, Discount, NetAmount) VALUES"
        " ('05/03/2024', '20240305', 'P010000001', '0010', 80, 1000, 80),"
        " ('10/03/2024', '20240310', 'P010000007', '0011', 280, 500, 280),"
        " ('01/04/2024', '20240401', 'P010000009', '0010', 0, 70, 0)"));
}

} // namespace qv::test
