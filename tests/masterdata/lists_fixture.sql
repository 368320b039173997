-- Documents, prices and odd names for the pick-list, finder and price-list
-- tests; loaded after base.sql and demo.sql.

INSERT INTO `product` (`GCode`, `Code`, `Name`, `Unit`, `Price`, `Price2`, `Price3`, `Price4`, `Qty`, `BinLocation`) VALUES
  ('003', '000016', 'ซอสพริก ''ตราช้าง''', 'ขวด', 25, 24, 23, 22, 0, '-'),
  ('004', '000017', 'ข้องอ PVC 1/2\\ หนา', 'ตัว', 12.5, 12, 11.5, 11, -2, '-'),
  ('004', '000018', 'ถุงขยะ ลดราคา!', 'แพ็ค', 1234.5, 1200, 1100, 1000, 1234.6, NULL),
  ('002', '000019', 'ขนม 100% ธรรมชาติ', 'ห่อ', 15, 15, 15, 15, 3, '-');

-- Returns to vendors: R001 has two lines; X999 has no vendor row.
INSERT INTO `purchaseback` (`TDate`, `TDateFormat`, `DocNo`, `venderCode`, `productCode`, `Qty`, `Price`, `NetAmount`) VALUES
  ('05/01/2024', '20240105', 'R002', '0002', '000006', 1, 30, 30),
  ('05/01/2024', '20240105', 'R001', '0001', '000001', 10, 10, 100),
  ('05/01/2024', '20240105', 'R001', '0001', '000002', 1, 50, 50),
  ('01/01/2024', '20240101', 'R000', '0001', '000001', 1, 7, 7),
  ('06/01/2024', '20240106', 'R003', 'X999', '000001', 1, 7, 7);

-- Sales bills: *S007 is never listed; S008 has no customer row.
INSERT INTO `sales` (`TDate`, `TDateFormat`, `DocNo`, `customerCode`, `productCode`, `Qty`, `Price`, `NetAmount`) VALUES
  ('10/01/2024', '20240110', 'S005', '0001', '000001', 2, 7, 14),
  ('10/01/2024', '20240110', 'S005', '0001', '000003', 1, 15, 15),
  ('10/01/2024', '20240110', 'S006', '0002', '000010', 10, 205, 2050),
  ('09/01/2024', '20240109', 'S004', '0003', '000011', 1, 30, 30),
  ('11/01/2024', '20240111', '*S007', '0001', '000001', 1, 7, 7),
  ('11/01/2024', '20240111', 'S008', 'C999', '000001', 1, 7, 7);

INSERT INTO `salesreturn` (`TDate`, `TDateFormat`, `DocNo`, `customerCode`, `productCode`, `Qty`, `Price`, `NetAmount`) VALUES
  ('12/01/2024', '20240112', 'C001', '0002', '000001', 1, 7, 7),
  ('12/01/2024', '20240112', 'C002', '0004', '000001', 2, 7, 14),
  ('02/01/2024', '20240102', 'C000', '0001', '000001', 1, 7, 7);

-- Purchases: P-100 holds the same product on two lines.
INSERT INTO `purchase` (`id`, `TDate`, `TDateFormat`, `DocNo`, `venderCode`, `productCode`, `Qty`, `Price`, `NetAmount`) VALUES
  (1, '03/01/2024', '20240103', 'P-100', '0001', '000001', 24, 5.5, 132),
  (2, '03/01/2024', '20240103', 'P-100', '0001', '000001', 12, 5.25, 63),
  (3, '03/01/2024', '20240103', 'P-099', '0002', '000006', 10, 14, 140),
  (4, '01/02/2024', '20240201', 'P-101', '0001', '000001', 1, 1250, 1250),
  (5, '01/02/2024', '20240201', 'P-102', '0003', '000012', 1, 19, 19);
