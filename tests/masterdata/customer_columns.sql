-- The customer columns that the login-time schema upgrade adds to the base schema.
ALTER TABLE `customer` ADD COLUMN IF NOT EXISTS `price` VARCHAR(1) DEFAULT 'A';
ALTER TABLE `customer` ADD COLUMN IF NOT EXISTS `creditlimit` DOUBLE(10,2) DEFAULT '0';
ALTER TABLE `customer` ADD COLUMN IF NOT EXISTS `retail` INT(1) DEFAULT '1';
ALTER TABLE `customer` ADD COLUMN IF NOT EXISTS `wholesale` INT(1) DEFAULT '0';
ALTER TABLE `customer` ADD COLUMN IF NOT EXISTS `days` INT(3) DEFAULT '0';
ALTER TABLE `customer` ADD COLUMN IF NOT EXISTS `defaultpos` INT(1) DEFAULT '0';
