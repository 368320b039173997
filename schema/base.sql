-- Base schema of the shop database.
--
-- Load into an empty (or partly built) database:
--   mariadb --default-character-set=utf8mb4 <dbname> < base.sql
--
-- Every table is InnoDB with TIS-620 as its character set: the program talks
-- UTF-8 to the server and the server stores Thai text as TIS-620 bytes.
--
-- Only the base columns are created here. The schema upgrade that runs at every
-- login adds the later columns (further price levels, PLU, bin location, the
-- last-movement dates, customer terms, collection marks, bill titles, shop
-- switches, machine identity) and the tables stockcard, costhistory and
-- cashregister; a column it adds must not exist here, or its step would be
-- skipped together with the rest of that step.
--
-- Conventions:
--   * amounts, prices, costs and quantities: DECIMAL(15,2), default 0;
--   * cash/credit marks are -1/0 integers, other switches 1/0 integers;
--   * texts default to '-' (the "no value" mark); document dates are stored twice,
--     as shown (VARCHAR(10)) and as yyyymmdd (VARCHAR(10));
--   * every column has a default, so an insert may leave out what it does not
--     know; the one exception is userfile.Password, which an insert must name.

-- ---------------------------------------------------------------------------
-- Master data
-- ---------------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS `productgroup` (
  `Code` VARCHAR(20) NOT NULL DEFAULT '',
  `Name` VARCHAR(100) DEFAULT '-',
  UNIQUE KEY `uk_productgroup_code` (`Code`)
) ENGINE=InnoDB DEFAULT CHARSET=tis620;

CREATE TABLE IF NOT EXISTS `product` (
  `GCode` VARCHAR(20) DEFAULT '-',
  `Code` VARCHAR(20) NOT NULL DEFAULT '',
  `Name` VARCHAR(100) DEFAULT '-',
  `Unit` VARCHAR(20) DEFAULT '-',
  `UCost` DECIMAL(15,2) DEFAULT 0,
  `Price` DECIMAL(15,2) DEFAULT 0,
  `Qty` DECIMAL(15,2) DEFAULT 0,
  `MinQty` DECIMAL(15,2) DEFAULT 0,
  `MaxQty` DECIMAL(15,2) DEFAULT 0,
  -- A new product is a big-unit product unless marked otherwise.
  `BigUnit` INT DEFAULT -1,
  `SmallUnit` INT DEFAULT 0,
  -- A pack product names the smaller-unit product it breaks into, and how many.
  `RelationCode` VARCHAR(20) DEFAULT '-',
  `RelationQty` DECIMAL(15,2) DEFAULT 0,
  UNIQUE KEY `uk_product_code` (`Code`),
  KEY `ix_product_gcode` (`GCode`),
  KEY `ix_product_name` (`Name`),
  KEY `ix_product_relationcode` (`RelationCode`)
) ENGINE=InnoDB DEFAULT CHARSET=tis620;

CREATE TABLE IF NOT EXISTS `customer` (
  `Code` VARCHAR(20) NOT NULL DEFAULT '',
  `Name` VARCHAR(100) DEFAULT '-',
  `Address` VARCHAR(255) DEFAULT '-',
  `Telephone` VARCHAR(50) DEFAULT '-',
  UNIQUE KEY `uk_customer_code` (`Code`),
  KEY `ix_customer_name` (`Name`)
) ENGINE=InnoDB DEFAULT CHARSET=tis620;

CREATE TABLE IF NOT EXISTS `vender` (
  `Code` VARCHAR(20) NOT NULL DEFAULT '',
  `Name` VARCHAR(100) DEFAULT '-',
  `Address` VARCHAR(255) DEFAULT '-',
  `Telephone` VARCHAR(50) DEFAULT '-',
  UNIQUE KEY `uk_vender_code` (`Code`),
  KEY `ix_vender_name` (`Name`)
) ENGINE=InnoDB DEFAULT CHARSET=tis620;

-- Price quoted to one customer for one product (one row per pair).
CREATE TABLE IF NOT EXISTS `cuscosthistory` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `CusCode` VARCHAR(20) DEFAULT '-',
  `productCode` VARCHAR(20) DEFAULT '-',
  `Price` DECIMAL(15,2) DEFAULT 0,
  `StdPrice` DECIMAL(15,2) DEFAULT 0,
  `Result` DECIMAL(15,2) DEFAULT 0,
  PRIMARY KEY (`id`),
  KEY `ix_cuscosthistory_pair` (`CusCode`, `productCode`),
  KEY `ix_cuscosthistory_product` (`productCode`)
) ENGINE=InnoDB DEFAULT CHARSET=tis620;

-- Purchase price of one product from one vendor (one row per pair).
CREATE TABLE IF NOT EXISTS `vndcosthistory` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `venderCode` VARCHAR(20) DEFAULT '-',
  `productCode` VARCHAR(20) DEFAULT '-',
  `Price` DECIMAL(15,2) DEFAULT 0,
  PRIMARY KEY (`id`),
  KEY `ix_vndcosthistory_pair` (`venderCode`, `productCode`),
  KEY `ix_vndcosthistory_product` (`productCode`)
) ENGINE=InnoDB DEFAULT CHARSET=tis620;

-- ---------------------------------------------------------------------------
-- Settings: one shop row (ClientIP 'localhost') and one row per terminal
-- ---------------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS `digitset` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `ClientPos` VARCHAR(10) DEFAULT '-',
  -- A row inserted without an address is the shop row.
  `ClientIP` VARCHAR(50) DEFAULT 'localhost',
  -- Digit counts of the master codes, held as text.
  `GroupCode` VARCHAR(10) DEFAULT '3',
  `ProductCode` VARCHAR(10) DEFAULT '6',
  `VenderCode` VARCHAR(10) DEFAULT '6',
  `CustoCode` VARCHAR(10) DEFAULT '6',
  -- Document counters: the last number issued; their length is the width of
  -- the numbers, so the leading zeros matter.
  `BillNumber` VARCHAR(20) DEFAULT '0000000',
  `NoteNumber` VARCHAR(20) DEFAULT '0000000',
  `DiscVender` VARCHAR(20) DEFAULT '0000000',
  `DiscCustomer` VARCHAR(20) DEFAULT '0000000',
  `PaidDocNo` VARCHAR(20) DEFAULT '0000000',
  `ReceiveDocNo` VARCHAR(20) DEFAULT '0000000',
  `ReceiptName` VARCHAR(150) DEFAULT '-',
  `ReceiptAddress` VARCHAR(255) DEFAULT '-',
  `TaxName` VARCHAR(150) DEFAULT '-',
  `TaxAddress` VARCHAR(255) DEFAULT '-',
  `TaxID` VARCHAR(30) DEFAULT '-',
  PRIMARY KEY (`id`),
  KEY `ix_digitset_clientpos` (`ClientPos`),
  KEY `ix_digitset_clientip` (`ClientIP`)
) ENGINE=InnoDB DEFAULT CHARSET=tis620;

-- ---------------------------------------------------------------------------
-- Users, rights and the menu catalogue
-- ---------------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS `userfile` (
  `Code` VARCHAR(20) NOT NULL DEFAULT '',
  `Name` VARCHAR(100) DEFAULT '-',
  `Depart` VARCHAR(50) DEFAULT '-',
  `Position` VARCHAR(50) DEFAULT '-',
  -- Argon2id hash string (or, until its first login, the plain password).
  -- No default: a user row is never created without a password.
  `Password` VARCHAR(255) NOT NULL,
  `AdminFlg` INT DEFAULT 0,
  UNIQUE KEY `uk_userfile_code` (`Code`)
) ENGINE=InnoDB DEFAULT CHARSET=tis620;

CREATE TABLE IF NOT EXISTS `userauthorize` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `UserCode` VARCHAR(20) DEFAULT '-',
  `MenuCode` VARCHAR(10) DEFAULT '-',
  `AllowFlg` INT DEFAULT 0,
  PRIMARY KEY (`id`),
  KEY `ix_userauthorize_user` (`UserCode`, `MenuCode`),
  KEY `ix_userauthorize_menu` (`MenuCode`)
) ENGINE=InnoDB DEFAULT CHARSET=tis620;

-- Menu codes with their captions; Major 1 = group heading, 0 = item.
-- The upgrade inserts items without Major, so they must default to items.
CREATE TABLE IF NOT EXISTS `menudesc` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `Code` VARCHAR(10) DEFAULT '-',
  `Name` VARCHAR(100) DEFAULT '-',
  `Major` INT DEFAULT 0,
  PRIMARY KEY (`id`),
  KEY `ix_menudesc_code` (`Code`)
) ENGINE=InnoDB DEFAULT CHARSET=tis620;

-- Scratch rows of the sticker print (emptied and refilled at every print).
CREATE TABLE IF NOT EXISTS `barcode` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `code` VARCHAR(20) DEFAULT '-',
  `name` VARCHAR(100) DEFAULT '-',
  `barcode` VARCHAR(30) DEFAULT '-',
  `price` DECIMAL(15,2) DEFAULT 0,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=tis620;

-- ---------------------------------------------------------------------------
-- Document line tables: one row per line, the header repeated on every row.
-- New lines leave PaidFlg, PaidDocNo and DebitNoteCode out: '-' marks the
-- document open and on no billing note. A cash line leaves out CreditFlg and
-- the terms, a credit line leaves out CashFlg.
-- ---------------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS `sales` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `TDate` VARCHAR(10) DEFAULT '-',
  `TDateFormat` VARCHAR(10) DEFAULT '-',
  `DocNo` VARCHAR(20) DEFAULT '-',
  `customerCode` VARCHAR(20) DEFAULT '-',
  `productCode` VARCHAR(20) DEFAULT '-',
  `Price` DECIMAL(15,2) DEFAULT 0,
  `Qty` DECIMAL(15,2) DEFAULT 0,
  `NetAmount` DECIMAL(15,2) DEFAULT 0,
  `CashFlg` INT DEFAULT 0,
  `CreditFlg` INT DEFAULT 0,
  `PaidFlg` VARCHAR(2) DEFAULT '-',
  `PaidDocNo` VARCHAR(20) DEFAULT '-',
  `TermDay` INT DEFAULT 0,
  `DuePaid` VARCHAR(10) DEFAULT '-',
  `DuePaidFormat` VARCHAR(10) DEFAULT '-',
  `uCost` DECIMAL(15,2) DEFAULT 0,
  `DebitNoteCode` VARCHAR(20) DEFAULT '-',
  PRIMARY KEY (`id`),
  KEY `ix_sales_docno` (`DocNo`, `customerCode`),
  KEY `ix_sales_tdateformat` (`TDateFormat`),
  KEY `ix_sales_open` (`customerCode`, `CreditFlg`, `PaidFlg`),
  KEY `ix_sales_product` (`productCode`),
  KEY `ix_sales_customer_date` (`customerCode`, `TDateFormat`, `productCode`, `Qty`, `NetAmount`)
) ENGINE=InnoDB DEFAULT CHARSET=tis620;

CREATE TABLE IF NOT EXISTS `salesreturn` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `TDate` VARCHAR(10) DEFAULT '-',
  `TDateFormat` VARCHAR(10) DEFAULT '-',
  `DocNo` VARCHAR(20) DEFAULT '-',
  `customerCode` VARCHAR(20) DEFAULT '-',
  `productCode` VARCHAR(20) DEFAULT '-',
  `Price` DECIMAL(15,2) DEFAULT 0,
  `Qty` DECIMAL(15,2) DEFAULT 0,
  `NetAmount` DECIMAL(15,2) DEFAULT 0,
  `uCost` DECIMAL(15,2) DEFAULT 0,
  `CashFlg` INT DEFAULT 0,
  `CreditFlg` INT DEFAULT 0,
  `PaidFlg` VARCHAR(2) DEFAULT '-',
  `PaidDocNo` VARCHAR(20) DEFAULT '-',
  `DebitNoteCode` VARCHAR(20) DEFAULT '-',
  PRIMARY KEY (`id`),
  KEY `ix_salesreturn_docno` (`DocNo`, `customerCode`),
  KEY `ix_salesreturn_tdateformat` (`TDateFormat`),
  KEY `ix_salesreturn_open` (`customerCode`, `CreditFlg`, `PaidFlg`),
  KEY `ix_salesreturn_product` (`productCode`)
) ENGINE=InnoDB DEFAULT CHARSET=tis620;

-- DocNo of a purchase is the vendor's own invoice number.
CREATE TABLE IF NOT EXISTS `purchase` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `TDate` VARCHAR(10) DEFAULT '-',
  `TDateFormat` VARCHAR(10) DEFAULT '-',
  `DocNo` VARCHAR(20) DEFAULT '-',
  `venderCode` VARCHAR(20) DEFAULT '-',
  `productCode` VARCHAR(20) DEFAULT '-',
  `Price` DECIMAL(15,2) DEFAULT 0,
  `Qty` DECIMAL(15,2) DEFAULT 0,
  `NetAmount` DECIMAL(15,2) DEFAULT 0,
  `CashFlg` INT DEFAULT 0,
  `CreditFlg` INT DEFAULT 0,
  `TermDay` INT DEFAULT 0,
  `DuePaid` VARCHAR(10) DEFAULT '-',
  `PaidFlg` VARCHAR(2) DEFAULT '-',
  `PaidDocNo` VARCHAR(20) DEFAULT '-',
  PRIMARY KEY (`id`),
  KEY `ix_purchase_docno` (`DocNo`, `venderCode`),
  KEY `ix_purchase_tdateformat` (`TDateFormat`),
  KEY `ix_purchase_open` (`venderCode`, `CreditFlg`, `PaidFlg`),
  KEY `ix_purchase_product` (`productCode`)
) ENGINE=InnoDB DEFAULT CHARSET=tis620;

CREATE TABLE IF NOT EXISTS `purchaseback` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `TDate` VARCHAR(10) DEFAULT '-',
  `TDateFormat` VARCHAR(10) DEFAULT '-',
  `DocNo` VARCHAR(20) DEFAULT '-',
  `venderCode` VARCHAR(20) DEFAULT '-',
  `productCode` VARCHAR(20) DEFAULT '-',
  `Price` DECIMAL(15,2) DEFAULT 0,
  `Qty` DECIMAL(15,2) DEFAULT 0,
  `NetAmount` DECIMAL(15,2) DEFAULT 0,
  `CashFlg` INT DEFAULT 0,
  `CreditFlg` INT DEFAULT 0,
  `PaidFlg` VARCHAR(2) DEFAULT '-',
  `PaidDocNo` VARCHAR(20) DEFAULT '-',
  PRIMARY KEY (`id`),
  KEY `ix_purchaseback_docno` (`DocNo`, `venderCode`),
  KEY `ix_purchaseback_tdateformat` (`TDateFormat`),
  KEY `ix_purchaseback_open` (`venderCode`, `CreditFlg`, `PaidFlg`),
  KEY `ix_purchaseback_product` (`productCode`)
) ENGINE=InnoDB DEFAULT CHARSET=tis620;

-- ---------------------------------------------------------------------------
-- Document summaries
-- ---------------------------------------------------------------------------

-- One row per printed back-office sales bill.
CREATE TABLE IF NOT EXISTS `salesummary` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `TDate` VARCHAR(10) DEFAULT '-',
  `TDateFormat` VARCHAR(10) DEFAULT '-',
  `DocNo` VARCHAR(20) DEFAULT '-',
  `customerCode` VARCHAR(20) DEFAULT '-',
  `Amount` DECIMAL(15,2) DEFAULT 0,
  `Discount` DECIMAL(15,2) DEFAULT 0,
  `NetAmount` DECIMAL(15,2) DEFAULT 0,
  `Remark` VARCHAR(255) DEFAULT '-',
  `TaxNo` VARCHAR(20) DEFAULT '-',
  PRIMARY KEY (`id`),
  KEY `ix_salesummary_docno` (`DocNo`),
  KEY `ix_salesummary_tdateformat` (`TDateFormat`)
) ENGINE=InnoDB DEFAULT CHARSET=tis620;

-- Summaries of purchases, returns to vendors and customer returns: only looked
-- up by DocNo (a row marks a tax document); kept in the same shape as salesummary.
CREATE TABLE IF NOT EXISTS `purcsummary` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `TDate` VARCHAR(10) DEFAULT '-',
  `TDateFormat` VARCHAR(10) DEFAULT '-',
  `DocNo` VARCHAR(20) DEFAULT '-',
  `venderCode` VARCHAR(20) DEFAULT '-',
  `Amount` DECIMAL(15,2) DEFAULT 0,
  `Discount` DECIMAL(15,2) DEFAULT 0,
  `NetAmount` DECIMAL(15,2) DEFAULT 0,
  `Remark` VARCHAR(255) DEFAULT '-',
  `TaxNo` VARCHAR(20) DEFAULT '-',
  PRIMARY KEY (`id`),
  KEY `ix_purcsummary_docno` (`DocNo`),
  KEY `ix_purcsummary_tdateformat` (`TDateFormat`)
) ENGINE=InnoDB DEFAULT CHARSET=tis620;

CREATE TABLE IF NOT EXISTS `backsummary` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `TDate` VARCHAR(10) DEFAULT '-',
  `TDateFormat` VARCHAR(10) DEFAULT '-',
  `DocNo` VARCHAR(20) DEFAULT '-',
  `venderCode` VARCHAR(20) DEFAULT '-',
  `Amount` DECIMAL(15,2) DEFAULT 0,
  `Discount` DECIMAL(15,2) DEFAULT 0,
  `NetAmount` DECIMAL(15,2) DEFAULT 0,
  `Remark` VARCHAR(255) DEFAULT '-',
  `TaxNo` VARCHAR(20) DEFAULT '-',
  PRIMARY KEY (`id`),
  KEY `ix_backsummary_docno` (`DocNo`),
  KEY `ix_backsummary_tdateformat` (`TDateFormat`)
) ENGINE=InnoDB DEFAULT CHARSET=tis620;

CREATE TABLE IF NOT EXISTS `returnsummary` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `TDate` VARCHAR(10) DEFAULT '-',
  `TDateFormat` VARCHAR(10) DEFAULT '-',
  `DocNo` VARCHAR(20) DEFAULT '-',
  `customerCode` VARCHAR(20) DEFAULT '-',
  `Amount` DECIMAL(15,2) DEFAULT 0,
  `Discount` DECIMAL(15,2) DEFAULT 0,
  `NetAmount` DECIMAL(15,2) DEFAULT 0,
  `Remark` VARCHAR(255) DEFAULT '-',
  `TaxNo` VARCHAR(20) DEFAULT '-',
  PRIMARY KEY (`id`),
  KEY `ix_returnsummary_docno` (`DocNo`),
  KEY `ix_returnsummary_tdateformat` (`TDateFormat`)
) ENGINE=InnoDB DEFAULT CHARSET=tis620;

-- ---------------------------------------------------------------------------
-- Vouchers and billing notes: one row per settled or listed document.
-- BillType / DocType: '+' credit bill, '-' credit note.
-- ---------------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS `paidvender` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `TDate` VARCHAR(10) DEFAULT '-',
  `TDateFormat` VARCHAR(10) DEFAULT '-',
  `DocNo` VARCHAR(20) DEFAULT '-',
  `venderCode` VARCHAR(20) DEFAULT '-',
  `BillNumber` VARCHAR(20) DEFAULT '-',
  `BillDate` VARCHAR(10) DEFAULT '-',
  `BillAmount` DECIMAL(15,2) DEFAULT 0,
  `BillDuePaid` VARCHAR(10) DEFAULT '-',
  `BillType` VARCHAR(2) DEFAULT '+',
  `CashFlg` INT DEFAULT 0,
  `ChqFlg` INT DEFAULT 0,
  `BankName` VARCHAR(100) DEFAULT '-',
  `BankAccNo` VARCHAR(30) DEFAULT '-',
  `ChqNo` VARCHAR(30) DEFAULT '-',
  `ChqDate` VARCHAR(10) DEFAULT '-',
  PRIMARY KEY (`id`),
  KEY `ix_paidvender_docno` (`DocNo`, `venderCode`),
  KEY `ix_paidvender_billnumber` (`BillNumber`),
  KEY `ix_paidvender_tdateformat` (`TDateFormat`),
  KEY `ix_paidvender_vender` (`venderCode`)
) ENGINE=InnoDB DEFAULT CHARSET=tis620;

CREATE TABLE IF NOT EXISTS `paidcustomer` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `TDate` VARCHAR(10) DEFAULT '-',
  `TDateFormat` VARCHAR(10) DEFAULT '-',
  `DocNo` VARCHAR(20) DEFAULT '-',
  `customerCode` VARCHAR(20) DEFAULT '-',
  `BillNumber` VARCHAR(20) DEFAULT '-',
  `BillDate` VARCHAR(10) DEFAULT '-',
  `BillAmount` DECIMAL(15,2) DEFAULT 0,
  `BillDuePaid` VARCHAR(10) DEFAULT '-',
  `BillType` VARCHAR(2) DEFAULT '+',
  `CashFlg` INT DEFAULT 0,
  `ChqFlg` INT DEFAULT 0,
  `BankName` VARCHAR(100) DEFAULT '-',
  `BankAccNo` VARCHAR(30) DEFAULT '-',
  `ChqNo` VARCHAR(30) DEFAULT '-',
  `ChqDate` VARCHAR(10) DEFAULT '-',
  PRIMARY KEY (`id`),
  KEY `ix_paidcustomer_docno` (`DocNo`, `customerCode`),
  KEY `ix_paidcustomer_billnumber` (`BillNumber`),
  KEY `ix_paidcustomer_tdateformat` (`TDateFormat`),
  KEY `ix_paidcustomer_customer` (`customerCode`)
) ENGINE=InnoDB DEFAULT CHARSET=tis620;

CREATE TABLE IF NOT EXISTS `debitnote` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `TDate` VARCHAR(10) DEFAULT '-',
  `TDateFormat` VARCHAR(10) DEFAULT '-',
  `DocNo` VARCHAR(20) DEFAULT '-',
  `customerCode` VARCHAR(20) DEFAULT '-',
  `BillNumber` VARCHAR(20) DEFAULT '-',
  `BillDate` VARCHAR(10) DEFAULT '-',
  `BillDateFormat` VARCHAR(10) DEFAULT '-',
  `BillAmount` DECIMAL(15,2) DEFAULT 0,
  `BillDuePaid` VARCHAR(10) DEFAULT '-',
  `DocType` VARCHAR(2) DEFAULT '+',
  PRIMARY KEY (`id`),
  KEY `ix_debitnote_docno` (`DocNo`, `customerCode`),
  KEY `ix_debitnote_billnumber` (`BillNumber`),
  KEY `ix_debitnote_tdateformat` (`TDateFormat`),
  KEY `ix_debitnote_customer` (`customerCode`)
) ENGINE=InnoDB DEFAULT CHARSET=tis620;
