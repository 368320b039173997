/*
 * Puts the messages of the Messenger interface on screen as message boxes over an optional parent
 * widget.
 */
#pragma once

#include "core/Messenger.h"

class QWidget;

namespace qv {

// Message boxes on screen.
class BoxMessenger : public Messenger {
public:
    explicit BoxMessenger(QWidget* parent = nullptr) : parent_(parent) {}
    void inform(const QString& title, const QString& text) override;
    void warn(const QString& title, const QString& text) override;
    void critical(const QString& title, const QString& text) override;
    bool ask(const QString& title, const QString& text) override;

private:
    // Not owned; it must stay alive while messages can be shown.
    QWidget* parent_;
};

} // namespace qv
