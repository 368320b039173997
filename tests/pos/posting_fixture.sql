-- Products for the posting of point-of-sale bills, loaded after base.sql and
-- demo.sql and before the schema upgrade (which gives each an opening
-- stock-card row ending at its quantity). Names follow the cases of pack
-- breaking: Uxx are unit products, Kxx the packs that hold them.
ALTER TABLE `product` ADD COLUMN IF NOT EXISTS `nocut` INT(1) DEFAULT '0';

INSERT INTO `product`
  (`GCode`, `Code`, `Name`, `Unit`, `UCost`, `Price`, `Price2`, `Price3`, `Price4`,
   `Qty`, `BinLocation`, `Plu`, `NoCut`, `RelationCode`, `RelationQty`)
VALUES
  ('001', 'U10', 'สบู่ก้อน', 'ก้อน', 8.00, 12.00, 11.00, 10.50, 10.00, 10, 'S-01', '-', 0, '-', 0),
  -- shelf 5; a pack of 6, three in stock
  ('001', 'U05', 'ยาสระผมซอง', 'ซอง', 4.00, 6.00, 6.00, 6.00, 6.00, 5, 'S-02', '-', 0, '-', 0),
  ('001', 'K05', 'ยาสระผมซอง แผง 6 ซอง', 'แผง', 24.00, 33.00, 33.00, 33.00, 33.00, 3, 'S-02', '-', 0, 'U05', 6),
  -- shelf 5; a pack of 6, one in stock (does not cover 7)
  ('001', 'U06', 'ผงชูรสซอง', 'ซอง', 3.00, 5.00, 5.00, 5.00, 5.00, 5, 'S-03', '-', 0, '-', 0),
  ('001', 'K06', 'ผงชูรสซอง แผง 6 ซอง', 'แผง', 18.00, 28.00, 28.00, 28.00, 28.00, 1, 'S-03', '-', 0, 'U06', 6),
  -- shelf 5; no pack
  ('001', 'U07', 'ไม้ขีดไฟกลัก', 'กลัก', 1.00, 2.00, 2.00, 2.00, 2.00, 5, 'S-04', '-', 0, '-', 0),
  -- shelf 5; a pack of 6, two in stock (exactly covers 12)
  ('001', 'U08', 'เทียนไข', 'เล่ม', 2.00, 4.00, 4.00, 4.00, 4.00, 5, 'S-05', '-', 0, '-', 0),
  ('001', 'K08', 'เทียนไข แพ็ค 6 เล่ม', 'แพ็ค', 12.00, 20.00, 20.00, 20.00, 20.00, 2, 'S-05', '-', 0, 'U08', 6),
  -- shelf 4
  ('001', 'U09', 'ถ่านไฟฉาย', 'ก้อน', 6.00, 10.00, 10.00, 10.00, 10.00, 4, 'S-06', '-', 0, '-', 0),
  -- keeps no stock
  ('001', 'N01', 'ค่าบริการส่งของ', 'ครั้ง', 0, 50.00, 50.00, 50.00, 50.00, 0, '-', '-', 1, '-', 0),
  -- without a stock card (its opening row is removed after the upgrade)
  ('001', 'C01', 'ถุงพลาสติก', 'ใบ', 0.50, 1.00, 1.00, 1.00, 1.00, 100, '-', '-', 0, '-', 0),
  -- shelf below zero; a pack that names a content of 0
  ('001', 'U11', 'หนังยาง', 'ถุง', 5.00, 8.00, 8.00, 8.00, 8.00, -3, '-', '-', 0, '-', 0),
  ('001', 'K11', 'หนังยาง ลัง', 'ลัง', 50.00, 70.00, 70.00, 70.00, 70.00, 5, '-', '-', 0, 'U11', 0),
  -- a pack that is also sold on its own
  ('001', 'U12', 'น้ำแข็งถุงเล็ก', 'ถุง', 3.00, 5.00, 5.00, 5.00, 5.00, 2, '-', '-', 0, '-', 0),
  ('001', 'K12', 'น้ำแข็งกระสอบ 10 ถุง', 'กระสอบ', 25.00, 40.00, 40.00, 40.00, 40.00, 1, '-', '-', 0, 'U12', 10),
  -- a fraction of a unit
  ('001', 'W01', 'น้ำตาลทรายชั่งขาย', 'กก.', 20.00, 26.00, 26.00, 26.00, 26.00, 3, '-', '-', 0, '-', 0);
