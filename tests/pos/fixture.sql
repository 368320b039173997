-- The cashier screen's test shop, loaded after the demo shop and the schema
-- upgrade: a few products and customers for the edge cases of bill entry.

INSERT INTO `product`
  (`GCode`, `Code`, `Name`, `Unit`, `UCost`, `Price`, `Price2`, `Price3`, `Price4`,
   `Qty`, `BinLocation`, `Plu`, `NoCut`, `NoPrice`)
VALUES
  -- no base price, but prices at the other levels
  ('003', '900001', 'ถุงผ้าลดโลกร้อน', 'ใบ', 5.00, 0, 9.00, 8.50, 8.00, 0, '-', '-', 1, 1),
  -- its PLU is another product's code; no level-B price
  ('003', '900002', 'ข้าวสารตักขาย', 'กก.', 20.00, 25.00, 0, 24.00, 23.00, 100, 'C-09', '000003', 0, 0),
  -- prices past a thousand
  ('003', '900003', 'ชุดของขวัญปีใหม่', 'ชุด', 800.00, 1250.00, 1200.00, 1150.00, 1100.00, 5, 'G-01', '-', 0, 0),
  -- codes with an apostrophe and in Thai
  ('003', 'A''01', 'สินค้ารหัสมีอัญประกาศ', 'ชิ้น', 1.00, 10.00, 10.00, 10.00, 10.00, 1, '-', '-', 0, 0),
  ('003', 'ข้าว01', 'ข้าวเหนียวเขี้ยวงู', 'กก.', 30.00, 40.00, 38.00, 36.00, 35.00, 10, '-', '-', 0, 0),
  -- keeps no stock
  ('003', '900004', 'ค่าบริการห่อของขวัญ', 'ครั้ง', 0, 10.00, 10.00, 10.00, 10.00, 0, '-', '-', 1, 0);

INSERT INTO `customer`
  (`Code`, `Name`, `Address`, `Telephone`, `Price`, `CreditLimit`, `Retail`, `WholeSale`, `Days`, `DefaultPos`)
VALUES
  ('0005', 'ร้านระดับราคาตัวเล็ก', '-', '-', 'b', 1000, 1, 0, 0, 0),
  ('0006', 'ร้านระดับราคาอื่น', '-', '-', 'E', 1000, 1, 1, 0, 0),
  ('0007', 'ลูกค้าไม่มีวงเงิน', '1 ถนนสายหนึ่ง', '-', 'C', 0, 0, 0, 7, 0);
