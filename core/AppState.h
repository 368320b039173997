#pragma once

#include "core/DateText.h"

#include <QString>
#include <QVariant>
#include <array>

namespace qv {

// The shop-wide row of the settings table, loaded by the main window.
struct ShopSettings {
    QString receiptName;
    QString receiptAddress;
    QString taxName;
    QString taxAddress;
    QString taxId;
    QString billCash;
    QString billCredit;
    bool stockControl = false;
    bool realShow = false;
    bool realPrint = false;
    bool autoSwitch = false;
    bool posCredit = false;
};

// Program-wide state: set once at start or by the window that needs it, read
// by every window. Handed around by reference; there are no other globals.
struct AppState {
    // Connection settings and start-up values.
    QString serverHost;
    int serverPort = 3306;
    QString dbName;
    QString dbUser;
    QString dbPassword;
    // The settings' time-outs in seconds, which every connection carries
    // (the prints' own too).
    int connectTimeout = 5;
    int readTimeout = 30;
    int writeTimeout = 30;
    QString connectionString;
    bool serverFound = false;
    int cashDrawerSetting = -1;
    QString appTitle;
    int lookupFontSize = 11;
    DateText dateText; // writes every date text, with the settings' pattern

    // The logged-in user and this computer.
    QString currentUserCode;
    QString currentUserName;
    bool isAdmin = false;
    QString localHostName;
    QString localIpAddress;
    QString machineId;
    QString terminalCode;

    // Shop-wide settings.
    ShopSettings shopSettings;
    QString shopDisplayName;
    QString shopDisplayAddress;

    // Dialog protocols, mode flags and scratch values.
    QVariant lookupKind;
    std::array<QString, 31> lookupResult{}; // indexed 1 to 30
    QVariant codeWidth;
    bool receiptBillMode = false;
    bool salesFormOpen = false;
    QVariant cashReceived;
    double changeDue = 0.0;
    std::array<QVariant, 9> scratchValue{}; // indexed 1 to 8
};

} // namespace qv
