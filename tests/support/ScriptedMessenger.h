/*
 * Stands in for the user at message boxes. Calls of all four kinds go into one list in call order,
 * so a test can check kinds and order together, and ask() takes its replies from a list the test
 * fills beforehand.
 */
#pragma once

#include "core/Messenger.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace qv::test {

// Records every message and answers questions from a list (yes when empty).
class ScriptedMessenger : public Messenger {
public:
    struct Shown {
        QString kind; // "inform", "warn", "critical", "ask"
        QString title;
        QString text;
    };

    void inform(const QString& title, const QString& text) override { shown << Shown{"inform", title, text}; }
    void warn(const QString& title, const QString& text) override { shown << Shown{"warn", title, text}; }
    void critical(const QString& title, const QString& text) override { shown << Shown{"critical", title, text}; }
    bool ask(const QString& title, const QString& text) override
    {
        shown << Shown{"ask", title, text};
        // Answers are used up from the front: with {false}, the first question gets no and the
        // second yes.
        return answers.isEmpty() ? true : answers.takeFirst();
    }

    QStringList texts() const
    {
        QStringList t;
        for (const auto& s : shown)
            t << s.text;
        return t;
    }

    QList<Shown> shown;
    QList<bool> answers;
};

} // namespace qv::test
