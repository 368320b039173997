-- Products and customers of the sales invoice tests, loaded after base.sql
-- and demo.sql and before the schema upgrade (which gives each product an
-- opening stock-card row ending at its quantity).
ALTER TABLE `product` ADD COLUMN IF NOT EXISTS `nocut` INT(1) DEFAULT '0';
ALTER TABLE `product` ADD COLUMN IF NOT EXISTS `noprice` INT(1) DEFAULT '0';

INSERT INTO `product`
  (`GCode`, `Code`, `Name`, `Unit`, `UCost`, `Price`, `Price2`, `Price3`, `Price4`,
   `Qty`, `BinLocation`, `Plu`, `NoCut`, `NoPrice`)
VALUES
  ('001', 'S06', 'น้ำดื่มขวดใหญ่', 'ขวด', 8.00, 100.00, 40.00, 35.00, 0, 6, 'A-01', '8850006', 0, 0),
  ('001', 'S10', 'ข้าวสารถุง 5 กก.', 'ถุง', 120.00, 150.00, 145.00, 0, 140.00, 1000, 'A-02', '-', 0, 0),
  ('001', 'S00', 'ไข่ไก่แผง', 'แผง', 90.00, 110.00, 105.00, 100.00, 95.00, 0, 'A-03', '-', 0, 0),
  ('001', 'N01', 'ค่าขนส่ง', 'ครั้ง', 0, 50.00, 50.00, 50.00, 50.00, 0, '-', '-', 1, 0),
  ('001', 'V01', 'ผักชั่งขาย', 'กก.', 0, 0, 0, 0, 0, 100, '-', '-', 0, 1),
  ('001', 'C01', 'ถุงพลาสติก', 'ใบ', 0.50, 1.00, 1.00, 1.00, 1.00, 100, '-', '-', 0, 0);

INSERT INTO `customer`
  (`Code`, `Name`, `Address`, `Telephone`, `Price`, `CreditLimit`, `Retail`, `WholeSale`, `Days`, `DefaultPos`)
VALUES
  ('0010', 'ร้านวงเงินหมื่น', '1 ถนนสุขุมวิท', '02-111-1111', 'A', 10000, 1, 0, 15, 0),
  ('0011', 'ลูกค้าไม่มีวงเงิน', '-', '-', 'c', 0, 0, 1, 0, 0);

UPDATE `digitset` SET `BillNumber` = '0000124' WHERE `ClientPos` = 'P01';
