#pragma once

#include <QString>
#include <QStringList>

namespace qv {

// The services the service manager knows, by kind and state. On this
// platform the manager is systemd: the listing is
//   systemctl list-units --type=service --all --plain --no-legend
// run through QProcess ("systemctl" as found on PATH).
//
// kind 0 (services) lists service units; kind 1 (drivers) and any other kind
// list nothing. state 0 lists every unit, 1 the active ones, 2 the inactive
// ones ("inactive" or "failed"); any other state lists nothing. With
// byDisplayName the unit's description is appended, else its unit name as
// systemctl prints it ("mariadb.service"). Names are appended after what the
// list already holds; the result is the list's size afterwards, or 0 (the
// list unchanged) when systemctl cannot run, fails, or nothing matches. A
// named machine (any machine text) is not asked: 0.
int enumServices(QStringList& list, bool byDisplayName, int kind = 0, int state = 1,
                 const QString& machine = QString());

// The text up to, not including, its first NUL; a text without NUL whole.
QString cutAtNul(const QString& text);

// The systemd unit of a service setting: "mariadb" gives "mariadb.service",
// a name that already ends in ".service" is kept.
QString serviceUnitName(const QString& service);

} // namespace qv
