#pragma once

#include <QString>

namespace qv {

// This user's default printer is the CUPS default destination: `lpoptions -d`
// writes it to ~/.cups/lpoptions, which every later print of this user (and
// QPrinterInfo::defaultPrinter) reads. The queue name goes to the command as
// one argument, never through a shell.

// Makes the queue this user's default; false when lpoptions could not be run
// or refused the name.
bool setDefaultPrinter(const QString& queueName);

// The queue's device URI as the scheduler reports it ("file:///...",
// "usb://..."); empty when it cannot be had.
QString printerDeviceUri(const QString& queueName);

} // namespace qv
