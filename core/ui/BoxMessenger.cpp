/*
 * Shows each message in a modal box over parent_ and returns to the caller once the user has
 * closed it.
 */
#include "core/ui/BoxMessenger.h"

#include <QMessageBox>

namespace qv {

void BoxMessenger::inform(const QString& title, const QString& text)
{
    QMessageBox::information(parent_, title, text);
}

void BoxMessenger::warn(const QString& title, const QString& text)
{
    QMessageBox::warning(parent_, title, text);
}

void BoxMessenger::critical(const QString& title, const QString& text)
{
    QMessageBox::critical(parent_, title, text);
}

bool BoxMessenger::ask(const QString& title, const QString& text)
{
    // Only Yes gives true; closing the box with Esc counts as No.
    return QMessageBox::question(parent_, title, text, QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes;
}

} // namespace qv
