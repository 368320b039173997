#pragma once

#include <QString>

namespace qv {

// Every message box and confirmation goes through this, so tests answer from
// a script instead of blocking on a modal box.
class Messenger {
public:
    virtual ~Messenger() = default;
    virtual void inform(const QString& title, const QString& text) = 0;
    virtual void warn(const QString& title, const QString& text) = 0;
    virtual void critical(const QString& title, const QString& text) = 0;
    // True for yes.
    virtual bool ask(const QString& title, const QString& text) = 0;
};

} // namespace qv
