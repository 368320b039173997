-- Demo shop data, loaded after base.sql:
--   mariadb --default-character-set=utf8mb4 <dbname> < demo.sql
--
-- The demo rows fill some columns that the login's schema upgrade normally
-- adds, so those columns are added here first, with exactly the definitions
-- the upgrade uses. Each upgrade step is guarded by a probe of its first
-- column, so whenever a probed column is added here, the other columns of
-- the same step are added too (product.price4 brings binlocation; retail
-- brings wholesale; clientmac brings clientname; realshow brings realprint;
-- autoswitch brings poscredit). The upgrade then skips these steps and adds
-- everything else (last-movement dates, no-stock/no-price switches, sales
-- and voucher columns, stockcard, costhistory, cashregister) at first login.

-- ---------------------------------------------------------------------------
-- Upgrade columns that the demo rows fill
-- ---------------------------------------------------------------------------

ALTER TABLE `product` ADD COLUMN IF NOT EXISTS `price2` DOUBLE DEFAULT '0' AFTER `price`;
ALTER TABLE `product` ADD COLUMN IF NOT EXISTS `price3` DOUBLE DEFAULT '0' AFTER `price2`;
ALTER TABLE `product` ADD COLUMN IF NOT EXISTS `price4` DOUBLE DEFAULT '0' AFTER `price3`;
ALTER TABLE `product` ADD COLUMN IF NOT EXISTS `binlocation` VARCHAR(50) DEFAULT '-' AFTER `maxqty`;
ALTER TABLE `product` ADD COLUMN IF NOT EXISTS `plu` VARCHAR(20) DEFAULT '-';

ALTER TABLE `customer` ADD COLUMN IF NOT EXISTS `price` VARCHAR(1) DEFAULT 'A';
ALTER TABLE `customer` ADD COLUMN IF NOT EXISTS `creditlimit` DOUBLE(10,2) DEFAULT '0';
ALTER TABLE `customer` ADD COLUMN IF NOT EXISTS `retail` INT(1) DEFAULT '1';
ALTER TABLE `customer` ADD COLUMN IF NOT EXISTS `wholesale` INT(1) DEFAULT '0';
ALTER TABLE `customer` ADD COLUMN IF NOT EXISTS `days` INT(3) DEFAULT '0';
ALTER TABLE `customer` ADD COLUMN IF NOT EXISTS `defaultpos` INT(1) DEFAULT '0';

ALTER TABLE `digitset` ADD COLUMN IF NOT EXISTS `billcash` VARCHAR(50) DEFAULT 'ใบเสร็จรับเงิน';
ALTER TABLE `digitset` ADD COLUMN IF NOT EXISTS `billcredit` VARCHAR(50) DEFAULT 'ใบส่งของชั่วคราว';
ALTER TABLE `digitset` ADD COLUMN IF NOT EXISTS `stockcontrol` INT(1) DEFAULT '0';
ALTER TABLE `digitset` ADD COLUMN IF NOT EXISTS `clientmac` VARCHAR(20) DEFAULT '-' AFTER `clientip`;
ALTER TABLE `digitset` ADD COLUMN IF NOT EXISTS `clientname` VARCHAR(50) DEFAULT '-' AFTER `clientmac`;
ALTER TABLE `digitset` ADD COLUMN IF NOT EXISTS `realshow` INT(1) DEFAULT '0';
ALTER TABLE `digitset` ADD COLUMN IF NOT EXISTS `realprint` INT(1) DEFAULT '0';
ALTER TABLE `digitset` ADD COLUMN IF NOT EXISTS `autoswitch` INT(1) DEFAULT '0';
ALTER TABLE `digitset` ADD COLUMN IF NOT EXISTS `poscredit` INT(1) DEFAULT '0';

-- ---------------------------------------------------------------------------
-- Settings: the shop row and one terminal
-- ---------------------------------------------------------------------------

-- Code widths: groups 3 digits, products 6, vendors 4, customers 4.
INSERT INTO `digitset`
  (`ClientPos`, `ClientIP`, `ClientMac`, `ClientName`,
   `GroupCode`, `ProductCode`, `VenderCode`, `CustoCode`,
   `BillNumber`, `NoteNumber`, `DiscVender`, `DiscCustomer`, `PaidDocNo`, `ReceiveDocNo`,
   `ReceiptName`, `ReceiptAddress`, `TaxName`, `TaxAddress`, `TaxID`,
   `BillCash`, `BillCredit`,
   `StockControl`, `RealShow`, `RealPrint`, `AutoSwitch`, `PosCredit`)
VALUES
  ('-', 'localhost', 'localhost', 'SERVER',
   '3', '6', '4', '4',
   '0000000', '0000000', '0000000', '0000000', '0000000', '0000000',
   'ร้านสุขใจมินิมาร์ท', '88/8 หมู่ 3 ถนนพหลโยธิน ตำบลบ้านใหม่ อำเภอเมือง จังหวัดปทุมธานี 12000',
   'ร้านสุขใจมินิมาร์ท', '88/8 หมู่ 3 ถนนพหลโยธิน ตำบลบ้านใหม่ อำเภอเมือง จังหวัดปทุมธานี 12000', '-',
   'ใบเสร็จรับเงิน', 'ใบส่งของชั่วคราว',
   0, 0, 0, 0, 1);

-- The demo workstation binds to this row with machine id DEMO-MACHINE-01.
INSERT INTO `digitset`
  (`ClientPos`, `ClientIP`, `ClientMac`, `ClientName`,
   `BillNumber`, `NoteNumber`, `DiscVender`, `DiscCustomer`, `PaidDocNo`, `ReceiveDocNo`)
VALUES
  ('P01', '127.0.0.1', 'DEMO-MACHINE-01', 'demo',
   '0000000', '0000000', '0000000', '0000000', '0000000', '0000000');

-- ---------------------------------------------------------------------------
-- Users and rights
-- ---------------------------------------------------------------------------

-- Passwords are stored plain here; the first successful login of each user
-- replaces them with their Argon2id hash.
INSERT INTO `userfile` (`Code`, `Name`, `Depart`, `Position`, `Password`, `AdminFlg`) VALUES
  ('admin',   'ผู้ดูแลระบบ', 'สำนักงาน',    'ผู้จัดการร้าน',   'admin', 1),
  ('cashier', 'สมศรี ใจดี',  'หน้าร้าน',     'พนักงานเก็บเงิน', '1234',  0);

-- The cashier may use the point of sale and the product card.
INSERT INTO `userauthorize` (`UserCode`, `MenuCode`, `AllowFlg`) VALUES
  ('cashier', '02.02.01', 1),
  ('cashier', '01.02',    1);

-- ---------------------------------------------------------------------------
-- Menu catalogue (the rows the upgrade adds are left to it)
-- ---------------------------------------------------------------------------

INSERT INTO `menudesc` (`Code`, `Name`, `Major`) VALUES
  ('01',    'ข้อมูลหลัก', 1),
  ('01.01', 'ข้อมูลหลักกลุ่มสินค้า', 0),
  ('01.02', 'ข้อมูลหลักสินค้า', 0),
  ('01.03', 'ข้อมูลหลักผู้ขายสินค้า', 0),
  ('01.04', 'ข้อมูลหลักลูกค้า', 0),
  ('02',    'รายการประจำวัน', 1),
  ('02.01', 'รายการซื้อสินค้า', 0),
  ('02.02', 'รายการส่งคืนสินค้า (ใบลดหนี้เจ้าหนี้)', 0),
  ('02.03', 'รายการขายสินค้า-Back Office', 0),
  ('02.04', 'รายการรับคืนสินค้า (ใบลดหนี้ลูกหนี้)', 0),
  ('02.05', 'รายการใบวางบิล', 0),
  ('02.06', 'รายการชำระหนี้ให้เจ้าหนี้', 0),
  ('02.07', 'รายการรับชำระหนี้จากลูกหนี้', 0),
  ('02.08', 'จัดทำใบเสนอราคาลูกค้า', 0),
  ('02.09', 'สอบถามยอดขายลูกค้า', 0),
  ('03',    'รายงาน', 1),
  ('03.01', 'พิมพ์สติ๊กเกอร์บาร์โค๊ด', 0),
  ('03.02', 'Catalog สินค้า', 0),
  ('03.03', 'รายงานสรุปยอดขาย-แยกตามสินค้า', 0),
  ('03.04', 'รายงานสรุปยอดขาย-แยกตามลูกค้า', 0),
  ('03.05', 'รายงานสรุปยอดขาย-อันดับยอดขายสินค้า', 0),
  ('03.06', 'รายงานสรุปยอดซื้อ-แยกตามสินค้า', 0),
  ('03.07', 'รายงานสรุปยอดซื้อ-แยกตามร้านค้า', 0),
  ('03.08', 'รายงานสรุปการชำระหนี้เจ้าหนี้', 0),
  ('03.09', 'รายงานสรุปการรับชำระหนี้ลูกหนี้', 0),
  ('03.10', 'รายงานสรุปยอดคงเหลือเจ้าหนี้', 0),
  ('03.11', 'รายงานสรุปยอดคงเหลือลูกหนี้', 0),
  ('03.12', 'รายงานสรุปยอดกำไร/ขาดทุน-แยกตามสินค้า', 0),
  ('03.13', 'รายงานสรุปยอดกำไร/ขาดทุน-แยกตามบิลขาย', 0),
  ('03.14', 'รายงานยอดคงเหลือสินค้า-เรียงตามรหัส', 0),
  ('03.15', 'รายงานยอดคงเหลือสินค้า-เรียงตามชื่อ', 0),
  ('03.16', 'รายงานยอดคงเหลือสินค้า-แยกกลุ่มสินค้า', 0),
  ('04',    'อรรถประโยชน์', 1),
  ('04.04', 'สอบถามราคาสินค้า', 0),
  ('04.05', 'ตารางราคาซื้อสินค้าจากผู้จำหน่าย', 0);

-- ---------------------------------------------------------------------------
-- Product groups and products
-- ---------------------------------------------------------------------------

INSERT INTO `productgroup` (`Code`, `Name`) VALUES
  ('001', 'เครื่องดื่ม'),
  ('002', 'ขนมขบเคี้ยว'),
  ('003', 'อาหารแห้ง'),
  ('004', 'ของใช้ในบ้าน'),
  ('005', 'ของใช้ส่วนตัว');

-- 000001 is sold by the bottle; 000002 is the pack of 12 that the point of sale
-- breaks into bottles when the shelf runs short. Qty at or below MinQty on
-- 000008 and 000012 puts them on the reorder report.
INSERT INTO `product`
  (`GCode`, `Code`, `Name`, `Unit`, `UCost`,
   `Price`, `Price2`, `Price3`, `Price4`,
   `Qty`, `MinQty`, `MaxQty`, `BinLocation`,
   `BigUnit`, `SmallUnit`, `Plu`, `RelationCode`, `RelationQty`)
VALUES
  ('001', '000001', 'น้ำดื่ม 600 มล.',                'ขวด',    5.50,   7.00,   6.75,   6.50,   6.25, 120, 48, 480, 'A-01',  0, -1, '8850001000019', '-',      0),
  ('001', '000002', 'น้ำดื่ม 600 มล. แพ็ค 12 ขวด',     'แพ็ค',   66.00,  80.00,  78.00,  76.00,  74.00,  30, 10, 100, 'A-01', -1,  0, '8850001000026', '000001', 12),
  ('001', '000003', 'น้ำอัดลม กระป๋อง 325 มล.',        'กระป๋อง', 10.50, 15.00,  14.50,  14.00,  13.50,  96, 24, 240, 'A-02', -1,  0, '8850001000033', '-',      0),
  ('001', '000004', 'ชาเขียวพร้อมดื่ม 500 มล.',        'ขวด',    13.00,  20.00,  19.00,  18.00,  17.00,  48, 12, 120, 'A-02', -1,  0, '8850001000040', '-',      0),
  ('001', '000005', 'กาแฟกระป๋อง 180 มล.',            'กระป๋อง', 9.00,  13.00,  12.50,  12.00,  11.50,  60, 24, 144, 'A-03', -1,  0, '-',             '-',      0),
  ('002', '000006', 'มันฝรั่งทอดกรอบ 50 กรัม',         'ห่อ',    14.00,  20.00,  19.00,  18.50,  18.00,  40, 10, 100, 'B-01', -1,  0, '8850002000018', '-',      0),
  ('002', '000007', 'ข้าวเกรียบกุ้ง 60 กรัม',          'ห่อ',     7.00,  10.00,   9.50,   9.25,   9.00,  50, 12, 120, 'B-01', -1,  0, '8850002000025', '-',      0),
  ('002', '000008', 'ถั่วลิสงอบเกลือ 40 กรัม',         'ซอง',     6.00,  10.00,   9.00,   8.75,   8.50,   5, 10,  80, 'B-02', -1,  0, '-',             '-',      0),
  ('003', '000009', 'บะหมี่กึ่งสำเร็จรูป รสต้มยำ',       'ซอง',     4.50,   6.00,   5.80,   5.60,   5.50, 200, 60, 600, 'C-01', -1,  0, '8850003000017', '-',      0),
  ('003', '000010', 'ข้าวหอมมะลิ 5 กก.',              'ถุง',   165.00, 210.00, 205.00, 200.00, 195.00,  15,  5,  40, 'C-02', -1,  0, '8850003000024', '-',      0),
  ('003', '000011', 'น้ำปลาแท้ 700 มล.',              'ขวด',    22.00,  30.00,  29.00,  28.00,  27.00,  24,  6,  60, 'C-03', -1,  0, '-',             '-',      0),
  ('004', '000012', 'น้ำยาล้างจาน 500 มล.',           'ขวด',    19.00,  27.00,  26.00,  25.00,  24.00,   6,  6,  48, 'D-01', -1,  0, '8850004000016', '-',      0),
  ('004', '000013', 'ผงซักฟอก 900 กรัม',             'ถุง',    45.00,  59.00,  57.00,  55.00,  53.00,  18,  6,  48, 'D-01', -1,  0, '8850004000023', '-',      0),
  ('004', '000014', 'กระดาษทิชชู แพ็ค 6 ม้วน',        'แพ็ค',   52.00,  69.00,  67.00,  65.00,  63.00,  12,  4,  36, 'D-02', -1,  0, '-',             '-',      0),
  ('005', '000015', 'ยาสีฟันสมุนไพร 150 กรัม',         'หลอด',   38.00,  52.00,  50.00,  48.00,  46.00,  20,  6,  48, 'E-01', -1,  0, '8850005000015', '-',      0);

-- ---------------------------------------------------------------------------
-- Customers and vendors
-- ---------------------------------------------------------------------------

-- 0000 is the point of sale's walk-in customer.
INSERT INTO `customer`
  (`Code`, `Name`, `Address`, `Telephone`, `Price`, `CreditLimit`, `Retail`, `WholeSale`, `Days`, `DefaultPos`)
VALUES
  ('0000', 'ลูกค้าทั่วไป', '-', '-', 'A', 0, 1, 0, 0, 1),
  ('0001', 'คุณสมชาย รักดี', '12 ซอยวัดกลาง ตำบลบ้านใหม่ อำเภอเมือง จังหวัดปทุมธานี 12000', '081-234-5678', 'A', 5000, 1, 0, 15, 0),
  ('0002', 'ร้านป้าแดงของชำ', '45/2 หมู่ 5 ตำบลบางพูด อำเภอปากเกร็ด จังหวัดนนทบุรี 11120', '02-583-1122', 'B', 20000, 0, 1, 30, 0),
  ('0003', 'บริษัท ครัวสยาม จำกัด', '99 ถนนรังสิต-นครนายก ตำบลประชาธิปัตย์ อำเภอธัญบุรี จังหวัดปทุมธานี 12130', '02-996-4455', 'C', 50000, 0, 1, 45, 0),
  ('0004', 'ร้านค้าส่งเจริญพร', '7 ตลาดสี่มุมเมือง ถนนพหลโยธิน อำเภอลำลูกกา จังหวัดปทุมธานี 12130', '02-536-7788', 'D', 100000, 0, 1, 60, 0);

INSERT INTO `vender` (`Code`, `Name`, `Address`, `Telephone`) VALUES
  ('0001', 'บริษัท น้ำดื่มใสสะอาด จำกัด', '200 หมู่ 1 ถนนเลียบคลองสอง ตำบลบางชัน เขตคลองสามวา กรุงเทพฯ 10510', '02-548-1000'),
  ('0002', 'ห้างหุ้นส่วนจำกัด ขนมกรุบกรอบ', '15/7 ถนนสุขาภิบาล 2 แขวงประเวศ เขตประเวศ กรุงเทพฯ 10250', '02-721-3300'),
  ('0003', 'บริษัท ของใช้ดีทุกบ้าน จำกัด', '333 ถนนบางนา-ตราด ตำบลบางพลีใหญ่ อำเภอบางพลี จังหวัดสมุทรปราการ 10540', '02-312-4567'),
  ('0004', 'โรงสีข้าวทองเจริญ', '9 หมู่ 4 ตำบลคลองหนึ่ง อำเภอคลองหลวง จังหวัดปทุมธานี 12120', '02-529-0099');
