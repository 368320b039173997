#pragma once

namespace qv {

class Db;

// A list read page by page must not show a row twice or miss one when
// another terminal writes between two pages. A read snapshot (a read-only
// transaction on the window's own connection) makes every page see the
// database as it was at the fill: begin one at each fill; it ends when the
// list has been read to its end, at the next fill, before a write or a
// look-up on the same connection, or when the connection closes. (While it
// is open, the server holds back changes to the definitions of the tables
// read, such as the login's schema upgrade, until the list closes.)
void beginReadSnapshot(Db& db);
void endReadSnapshot(Db& db);

} // namespace qv
